// The game application: the one concrete base_application. It owns the progress record, the
// running play-through with its two screens and every window it opens, and moves the player
// between the start menu, the scenario list and a running game. Its per-frame duties (the remote
// lock, the window pass, the once-only windows, the game's tick, the autosave, the victory) are in
// supervision.cpp. DOES NOT draw a screen or a window itself: they draw themselves.
#pragma once
#include "app/adjustment.hpp"
#include "app/application_data.hpp"
#include "app/base_application.hpp"
#include "app/desktop_settings.hpp"
#include "app/game_screens.hpp"
#include "app/ranks.hpp"
#include "core/localization.hpp"
#include "engine/scene/handle.hpp"
#include "engine/scene/object.hpp"
#include "model/game.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace endfall {

class canvas;
class game_config;
class base_ui;
class start_ui;
class scenarios_ui;
class menu_ui;
class dialog_ui;
class message_ui;
class click_filter_ui;
class locked_ui;
class settings_ui;
class new_game_warning_ui;
class new_game_intro_ui;
class quit_warning_ui;
class tutorial_helper;

namespace serialize {
struct tree_node;
}

class endfall_application : public base_application {
public:
    // The one instance, for windows to reach; null before construction and after destruction.
    static endfall_application* instance;
    // The developer tuning, loaded at construction (defaults when the resource is missing).
    static endfall::adjustment adjustment;

    explicit endfall_application(canvas* shared_canvas);
    ~endfall_application() override;
    endfall_application(const endfall_application&) = delete;
    endfall_application& operator=(const endfall_application&) = delete;

    // ---- the frame driver's calls
    // Menu music (muted when the progress says music is off), then the start menu.
    void start() override;
    void tick(int frame_index, float delta_time) override;
    void render(int frame_index, engine::gfx::render_target* destination, float dt) override;
    // Saves the running game (unless it must not be saved) and the window's place.
    void on_app_quit() override;
    bool use_sounds() override { return m_state.sounds; }
    bool use_music() override { return m_state.music; }

    bool debug() const { return false; }
    bool use_achievements() const { return true; }
    bool empty_app() const { return false; }

    // ---- the flow between the menus and a game
    void show_start_ui();
    void hide_start_ui();
    void hide_scenarios_ui();
    void on_new();
    void show_scenarios_ui();
    void on_scenarios_back();
    void on_new_game_by_index(int scenario_index);
    void new_game_answer(int answer, int scenario_index);
    // Runs a play-through of `data` (new or continued): the game, both screens, the intro.
    void on_new_game(const game_data& data);
    void on_continue();
    void on_how_to_play();
    void on_settings();
    void on_erase();
    void on_resume();
    void on_leaderboard() {}

    // ---- the running game's screens (game_screens.hpp); the screens call these
    void create_game_ui();
    void destroy_game_ui();
    void on_go_evolving(int index);
    void on_go_gathering();
    void on_game_menu(bool need_game_pause);
    void on_game_menu_close();
    void on_game_session_exit(bool save);
    void on_show_world_info();
    void on_show_news();
    // Pauses the game (and with `freeze` the supervision), makes the window with a close that
    // resumes it, shows it and keeps it until it has gone. Nothing happens without a maker or a game.
    void open_pausing_window(const window_maker& make, bool freeze);
    void destroy_game();

    // A window that interrupts play opens: the game pauses, and with `freeze` the supervision and
    // drawing stop too. Every call is matched by one resume_game with the same `freeze` when that
    // window closes; the game goes on only when the last window that paused it has closed.
    void pause_game(bool freeze);
    void resume_game(bool freeze);
    int pausing_windows() const { return m_pausing_windows; }

    // ---- the victory (supervision.cpp)
    void on_game_result_ok();
    // The tree screen calls this after buying a node without children: its branch's closing sound.
    void on_last_node_opened(const serialize::tree_node& node);
    void play_requested_sounds() {}

    // ---- files
    // Writes the running game, unless it is the tutorial's, a practice game, or already won.
    void on_save();
    // Writes the progress record to its file; a failed write is logged and the game goes on.
    void save_state();

    // ---- windows for everyone
    void show_dialog(const std::string& title, const std::string& text);
    void on_close_dialog();
    // A message with a title and a body; closing it runs `on_exit` (may be empty).
    void show_message(const std::string& title, const std::string& body, std::function<void()> on_exit = {});
    void show_click_filter(engine::scene::object* acceptable, std::function<void()> on_clicked);
    void hide_click_filter();
    // The achievements window closed over the scenario list: its completion texts are emptied.
    void on_close_achievement_ui(const std::string& scenario_name);
    // Every scenario of the catalogue can be played.
    bool is_scenario_unlocked(const scenario&) const { return true; }
    // The language chosen in the settings: stored, applied to every text, saved.
    void set_language(localization::language_name name);

    // The sprite configuration of the scene; null when there is none (or it was destroyed).
    static game_config* get_game_config();

    int fps() const;
    float time() const { return m_time; }

    // ---- links
    void open_link(const std::string& url);
    void open_mail_link() { open_link(get_mailus_url()); }
    void visit_facebook();
    void visit_instagram();
    void on_follow_facebook(const std::string& scenario_name);
    void on_follow_instagram(const std::string& scenario_name);
    std::string get_facebook_app_page_url() const;
    std::string get_instagram_app_page_url() const;
    std::string get_facebook_page_url() const;
    std::string get_instagram_page_url() const;
    std::string get_mailus_url() const;
    std::string get_store_url() const;
    std::string get_store_write_review_url() const;

    // ---- desktop
    // Escape: the top window closes, or the game menu opens in a running game, or the start menu
    // asks before quitting.
    void on_escape();
    bool battery_saver() const { return m_desktop.battery_saver; }
    void set_battery_saver(bool on);
    // The frame-rate cap of the command line (0: none); the battery saver caps lower.
    void set_max_fps(int fps);
    // The tutorial driver says whether it is running; while it runs with the tutorial still owed,
    // nothing is saved.
    void set_tutorial_active(bool active) { m_tutorial_active = active; }
    // The settings' "Replay tutorial": the tutorial is owed again and runs in the next new game.
    void replay_tutorial();
    // The scene's tutorial driver, or none.
    static tutorial_helper* find_tutorial();
    bool tutorial_running() const { return m_state.tutorial && m_tutorial_active; }

    // ---- state
    std::array<rank, ranks::count> m_ranks{};
    application_data m_state;
    std::unique_ptr<game> m_game;
    bool m_paused = true;
    std::unique_ptr<tree_screen> m_story_ui;
    std::unique_ptr<planet_screen> m_gathering_ui;
    std::unique_ptr<start_ui> m_start_ui;
    std::unique_ptr<scenarios_ui> m_scenarios_ui;
    std::unique_ptr<menu_ui> m_menu_ui;
    std::unique_ptr<dialog_ui> m_dialog_ui;
    std::unique_ptr<click_filter_ui> m_click_filter_ui;
    std::unique_ptr<locked_ui> m_locked_ui;
    canvas* m_canvas = nullptr;
    static constexpr std::int32_t m_frame_time_history_size = 16;
    std::array<float, m_frame_time_history_size> m_frame_time_history{};
    std::int32_t m_frame_index = 0;
    float m_time = 0;
    float m_save_timer = 0;
    std::vector<std::string> m_previous_achievements;
    std::int32_t m_num_played_games = 0;

private:
    void start_new_game_of(int scenario_index);
    // The game becomes the running one with its screens; the menus go.
    void begin_play_through(std::unique_ptr<game> created, bool practice);
    void leave_to_start_menu();
    void once_only_windows();
    void on_victory();
    // The windows that nobody else keeps: made, shown, and dropped once they have gone.
    void keep_window(std::unique_ptr<base_ui> window);
    void forget_closed_windows();
    void apply_frame_rate();
    void tell_moved_files();
    void save_window_place();
    void hide_atmosphere();
    void handle_desktop_keys();

    std::vector<std::unique_ptr<base_ui>> m_other_windows;
    std::unique_ptr<settings_ui> m_settings_ui;
    int m_pausing_windows = 0;
    int m_freezing_windows = 0;
    // A won game is never saved again; a practice game never at all.
    bool m_game_won = false;
    bool m_practice_game = false;
    bool m_tutorial_active = false;
    bool m_lock_engaged = false;
    bool m_atmosphere_searched = false;
    engine::scene::handle<engine::scene::object> m_atmosphere;
    bool m_tree_shown = false;
    bool m_menu_paused = false;
    std::unique_ptr<base_ui> m_completed_ui;
    int m_max_fps = 0;
    desktop_settings m_desktop;
    static engine::scene::handle<game_config> s_game_config;
};

} // namespace endfall

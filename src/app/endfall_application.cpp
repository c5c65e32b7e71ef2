// The controller's construction, its files and the flow between the menus and a running game.
#include "app/endfall_application.hpp"

#include "app/achievements.hpp"
#include "app/game_config.hpp"
#include "app/links.hpp"
#include "app/user_files.hpp"
#include "core/localization.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/device/system_info.hpp"
#include "engine/device/url.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/world.hpp"
#include "model/game_creator.hpp"
#include "model/scenario.hpp"
#include "services/analytics.hpp"
#include "sound/sounds.hpp"
#include "tutorial/tutorial_helper.hpp"
#include "app/application.hpp"
#include "ui/click_filter_ui.hpp"
#include "ui/menus/dialogs.hpp"
#include "ui/menus/menu_ui.hpp"
#include "ui/menus/new_game_intro_ui.hpp"
#include "ui/menus/settings_ui.hpp"
#include "ui/menus/start_ui.hpp"
#include "ui/menus/warning_ui.hpp"
#include "ui/menus/locked_ui.hpp"
#include "ui/menus/window_controls.hpp"
#include "ui/results/completed_ui.hpp"
#include "ui/scenarios/scenarios_ui.hpp"

#include <algorithm>
#include <exception>

namespace endfall {

// Steers the player from the start menu through the scenario list into a running game and back, by
// making and dropping the windows and screens it owns. A new or a continued game goes through
// on_new_game: game_creator makes the play-through, begin_play_through installs it, and the intro
// holds it paused until the player leaves it. Windows that interrupt play share two counters,
// raised by pause_game and lowered by resume_game, so overlapping windows do not restart the game
// too early. The progress record m_state is loaded first in construction, because language, music
// and tutorial follow from it. On the way out the game is saved before it is destroyed, and the
// start menu is made after that.
endfall_application* endfall_application::instance = nullptr;
adjustment endfall_application::adjustment;
engine::scene::handle<game_config> endfall_application::s_game_config;

game_screen_makers& game_screens()
{
    // Made at the first call, so whoever fills in the makers does not depend on the order in which
    // static objects are initialised. A maker left empty is allowed: create_game_ui tests each
    // one.
    static game_screen_makers makers;
    return makers;
}

namespace {

std::string first_scenario_name(const scenarios& catalogue)
{
    // An empty catalogue and a first scenario without a name both give an empty string, which the
    // constructor takes as nothing to unlock.
    return catalogue.m_scenarios.empty() ? std::string() : catalogue.m_scenarios.front().name.value_or("");
}

} // namespace

endfall_application::endfall_application(canvas* shared_canvas) : m_canvas(shared_canvas)
{
    // std::copy does not check the room in m_ranks, so the ladder must not have more than
    // ranks::count entries.
    std::copy(ranks::ladder().begin(), ranks::ladder().end(), m_ranks.begin());
    // Set before the rest of the construction, so code reached from here, such as the tutorial's
    // activate, already finds the instance.
    instance = this;
    try {
        // A missing tuning gives an empty optional and one that cannot be read throws; both end in
        // the same defaults.
        adjustment = endfall::adjustment::load().value_or(endfall::adjustment{});
    } catch (const std::exception& error) {
        engine::log::error(std::string("the developer tuning cannot be read (") + error.what() +
                           "); using its defaults");
        adjustment = endfall::adjustment{};
    }
    // A damaged progress or saved game is moved aside here and the start goes on without it.
    m_state = user_files::start_progress();
    // A record without unlocked scenarios gets the catalogue's first one. This changes the record
    // in memory; the file follows at the next save_state.
    if (m_state.unlocked_scenarios.empty()) {
        const std::string first = first_scenario_name(scenarios::load());
        if (!first.empty()) m_state.unlocked_scenarios.push_back(first);
    }
    if (user_files::has_saved_game()) engine::log::info("a saved game can be continued");
    try {
        localization::set_language(m_state.language);
    } catch (const std::exception& error) {
        engine::log::error(std::string("no texts: ") + error.what());
    }
    try {
        // If this throws, m_desktop keeps the defaults of its members, so the rest of the start
        // can use it as it is.
        m_desktop = desktop_settings::load(desktop_settings::file_name());
    } catch (const std::exception& error) {
        engine::log::warning(std::string("no desktop settings: ") + error.what());
    }
    // Must follow the loading of the desktop settings, because the battery saver's choice is in
    // them.
    apply_frame_rate();
    // The first game is the tutorial's while the progress still owes it.
    if (m_state.tutorial) {
        if (tutorial_helper* tutorial = find_tutorial()) tutorial->activate(*this);
    }
}

tutorial_helper* endfall_application::find_tutorial()
{
    engine::scene::world* world = engine::scene::world::current();
    // Without a current world the answer is null, as it is when the world has no such component,
    // so callers test the one result.
    return world ? world->find_component<tutorial_helper>(true) : nullptr;
}

void endfall_application::replay_tutorial()
{
    // The flag is saved at once, so the tutorial is still owed after a restart even if no driver
    // is found now. The second argument of activate tells the driver whether a play-through exists
    // at this moment.
    m_state.tutorial = true;
    save_state();
    if (tutorial_helper* tutorial = find_tutorial()) tutorial->activate(*this, m_game != nullptr);
}

endfall_application::~endfall_application()
{
    // The windows go before the game they may point at.
    m_other_windows.clear();
    m_menu_ui.reset();
    m_settings_ui.reset();
    m_locked_ui.reset();
    m_click_filter_ui.reset();
    m_dialog_ui.reset();
    m_start_ui.reset();
    m_scenarios_ui.reset();
    m_story_ui.reset();
    m_gathering_ui.reset();
    m_game.reset();
    // A controller made later may have put itself here; its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

void endfall_application::start()
{
    sounds::play_ambient_music(sounds::music_name::menu);
    sounds::enable_music(m_state.music);
    // The frame driver set its own cap after this controller was made.
    apply_frame_rate();
    show_start_ui();
    // Damaged files were moved aside during construction, before there was a menu; the player is
    // told about them here.
    tell_moved_files();
    engine::log::info("game application started");
}

// ---- the start menu and the scenario list

void endfall_application::show_start_ui()
{
    analytics::on_menu();
    // The new menu is made before the assignment destroys the old one. Whether a saved game exists
    // is passed in as the menu is made, so on_continue and on_erase make the menu anew when that
    // answer may have changed.
    m_start_ui = show_window<start_ui>(
        *this, user_files::has_saved_game(), [this] { on_new(); }, [this] { on_continue(); }, [this] { on_settings(); },
        [this] { on_erase(); }, [this] { on_how_to_play(); });
}

void endfall_application::hide_start_ui()
{
    m_start_ui.reset();
}

void endfall_application::hide_scenarios_ui()
{
    m_scenarios_ui.reset();
}

void endfall_application::on_new()
{
    hide_start_ui();
    show_scenarios_ui();
}

void endfall_application::show_scenarios_ui()
{
    m_scenarios_ui = show_window<scenarios_ui>(
        *this, [this](int index) { on_new_game_by_index(index); }, [this] { on_scenarios_back(); },
        [this] { on_leaderboard(); });
}

void endfall_application::on_scenarios_back()
{
    show_start_ui();
    hide_scenarios_ui();
}

void endfall_application::on_new_game_by_index(int scenario_index)
{
    // The question is asked because both games share one file. Starting does not delete the old
    // save: it stays until on_save first writes the new game over it.
    if (!engine::device::file_exists(user_files::game_data_file_name())) {
        start_new_game_of(scenario_index);
        return;
    }
    keep_window(show_window<new_game_warning_ui>(
        [this, scenario_index](bool yes) { new_game_answer(yes ? 1 : 0, scenario_index); }));
}

void endfall_application::new_game_answer(int answer, int scenario_index)
{
    // Any answer but 1 changes nothing, so the scenario list stays open for another choice.
    if (answer == 1) start_new_game_of(scenario_index);
}

void endfall_application::start_new_game_of(int scenario_index)
{
    const scenarios catalogue = scenarios::load();
    // The catalogue is read again here, so the index is checked against this copy: with three
    // scenarios 2 is the last valid index, and 3 or -1 is logged and refused.
    if (scenario_index < 0 || static_cast<std::size_t>(scenario_index) >= catalogue.m_scenarios.size()) {
        engine::log::error("no scenario " + std::to_string(scenario_index) + " in the catalogue");
        return;
    }
    // Every new game is played at difficulty level 1.
    if (auto data = game::new_game_data(catalogue.m_scenarios[scenario_index], 1)) on_new_game(*data);
}

// ---- a running play-through

void endfall_application::on_new_game(const game_data& data)
{
    analytics::on_game();
    analytics::log_event("game_started");
    analytics::log_event(to_lower_case(data.m_scenario_name));
    // The game is made before anything else is touched. If that fails, the menus are still there
    // and the player gets a message instead of a half-started game.
    std::unique_ptr<game> created = game_creator::create(this, data);
    if (!created) {
        show_message(localization::localize("GAME_CANNOT_START_TITLE"), localization::localize("GAME_CANNOT_START"));
        return;
    }
    begin_play_through(std::move(created), false);
    if (m_story_ui) m_story_ui->hide();
    // begin_play_through has just set both counters to 0, so this makes them 1 and 1, and the
    // single resume_game(true) in leave_intro brings them back to 0.
    pause_game(true);
    // A scenario whose localization_id is X has its intro under INTRO_X; one without an id asks
    // for the bare INTRO_.
    const std::string key = "INTRO_" + m_game->m_scenario.localization_id.value_or("");
    // Captures the controller alone and no local variable, because the intro window calls it long
    // after this function has returned.
    const auto leave_intro = [this] {
        if (m_gathering_ui) m_gathering_ui->show();
        resume_game(true);
    };
    std::unique_ptr<new_game_intro_ui> intro = show_window<new_game_intro_ui>(*this, leave_intro, key);
    // Without its window the intro is over at once: the game must not stay paused behind nothing.
    if (!intro) leave_intro();
    keep_window(std::move(intro));
}

void endfall_application::begin_play_through(std::unique_ptr<game> created, bool practice)
{
    m_game = std::move(created);
    m_paused = false;
    m_game_won = false;
    m_practice_game = practice;
    m_save_timer = 0;
    // Pauses left over from an earlier play-through have no window that would still release them,
    // and would hold the new game for good.
    m_pausing_windows = m_freezing_windows = 0;
    // Needs m_game in place, because the screens are made from it.
    create_game_ui();
    hide_start_ui();
    hide_scenarios_ui();
}

void endfall_application::on_continue()
{
    analytics::log_event("continue");
    // The file may have been damaged since the start menu looked: moved aside like any damaged save.
    std::optional<game_data> saved = user_files::load_saved_game(user_files::game_data_file_name(), scenarios::load());
    if (!saved) {
        engine::log::warning("Continue: the saved game cannot be played");
        show_start_ui(); // Continue is disabled now
        tell_moved_files();
        return;
    }
    // Cuts the time after one decimal without rounding: 12.375 becomes the text 12.375000, the
    // point is at position 2, and the first 4 characters give 12.3.
    engine::log::info("continued a saved game of " + saved->m_scenario_name + " at " +
                      std::to_string(saved->m_time).substr(0, std::to_string(saved->m_time).find('.') + 2) + " s");
    on_new_game(*saved);
}

void endfall_application::on_how_to_play()
{
    analytics::on_how_to_play();
    analytics::log_event("how_to_play");
    const scenarios catalogue = scenarios::load();
    if (catalogue.m_scenarios.empty()) return;
    // The practice game takes the first scenario at difficulty level 0, while the games started
    // from the scenario list use 1.
    std::optional<game_data> data = game::new_game_data(catalogue.m_scenarios.front(), 0);
    if (!data) return;
    std::unique_ptr<game> created = game_creator::create(this, *data);
    if (!created) return;
    // A practice game must never replace the player's saved play-through.
    begin_play_through(std::move(created), true);
    if (m_gathering_ui) {
        m_gathering_ui->show();
        m_gathering_ui->tick(0.01f);
    }
    if (m_story_ui) m_story_ui->hide();
    if (m_gathering_ui) m_gathering_ui->hide();
    // Pauses the game directly, not through pause_game, so both counters stay 0 and m_paused stays
    // false. The next window that pauses and then closes therefore sets the game running.
    m_game->pause();
    if (m_gathering_ui) m_gathering_ui->show();
}

void endfall_application::create_game_ui()
{
    // The screens of an earlier game go first, so two sets do not exist side by side.
    destroy_game_ui();
    if (engine::scene::world* w = engine::scene::world::current())
        if (engine::gfx::camera_component* camera = engine::gfx::main_camera(*w)) camera->m_orthographic_size = 20;
    if (!m_game) return;
    // A screen without a maker stays null, which is why the rest of the controller tests both
    // pointers before each use.
    if (game_screens().tree) m_story_ui = game_screens().tree(*this, *m_game);
    if (game_screens().planet) m_gathering_ui = game_screens().planet(*this, *m_game);
    m_tree_shown = false;
}

void endfall_application::destroy_game_ui()
{
    m_story_ui.reset();
    m_gathering_ui.reset();
    // The dialog goes without a resume_game for its pause. That holds because begin_play_through
    // and leave_to_start_menu have the counters at 0 before they get here.
    m_dialog_ui.reset();
}

void endfall_application::on_go_evolving(int index)
{
    if (m_gathering_ui) m_gathering_ui->hide();
    // Index 2 opens the same branch as index 1; other values are passed on unchanged.
    if (m_story_ui) m_story_ui->show_branch(index == 2 ? 1 : index);
    m_tree_shown = true;
    // Without freeze the supervision keeps running behind the tree while the game itself stands
    // still. on_go_gathering releases this pause, with m_tree_shown as its marker.
    pause_game(false);
}

void endfall_application::on_go_gathering()
{
    if (!m_tree_shown) return; // the tree's pause is released once, whatever calls this twice
    m_tree_shown = false;
    resume_game(false);
    if (m_story_ui) m_story_ui->hide();
    if (m_gathering_ui) m_gathering_ui->show();
    // The hidden tree screen still exists and knows the kill speed from when it was opened. Opened
    // at 1000 and now at 1250, the planet screen shows an effect of 250.
    if (m_story_ui && m_gathering_ui && m_game && m_story_ui->kill_speed_added()) {
        const std::int64_t now = m_game->get_full_absolute_kill_speed();
        const std::int64_t before = m_story_ui->kill_speed_when_opened();
        engine::log::info("kill speed " + std::to_string(before) + " -> " + std::to_string(now));
        m_gathering_ui->show_kill_speed_effect(now - before);
    }
}

void endfall_application::on_game_menu(bool need_game_pause)
{
    if (m_menu_ui) return; // one menu at a time: a second would pause without a close to match
    if (need_game_pause) pause_game(true);
    // Kept so that closing releases exactly the pause that was taken: a menu opened without a
    // pause must not use up another window's.
    m_menu_paused = need_game_pause;
    m_menu_ui = make_window<menu_ui>(
        *this,
        [this] {
            if (m_menu_paused)
                on_game_menu_close();
            else
                m_menu_ui.reset();
        },
        [this](bool save) { on_game_session_exit(save); });
    // No menu means no close callback, so the pause taken above is given back here.
    if (!m_menu_ui) {
        if (need_game_pause) resume_game(true);
        return;
    }
    m_menu_ui->show(false);
}

void endfall_application::on_game_menu_close()
{
    // Worked out before the reset, because it asks whether the menu is still there. A second call
    // finds none and releases nothing.
    const bool paused = m_menu_ui && m_menu_paused;
    m_menu_ui.reset();
    if (paused) resume_game(true);
}

void endfall_application::on_game_session_exit(bool)
{
    analytics::log_event("save_and_exit");
    if (m_game) engine::log::info("leaving the game of " + m_game->get_game_data().m_scenario_name);
    // Must come before leave_to_start_menu, which deletes the game and then makes a start menu
    // that looks for the saved file. on_save itself decides whether this game may be written.
    on_save();
    m_menu_ui.reset();
    leave_to_start_menu();
}

void endfall_application::leave_to_start_menu()
{
    // Also sets the pause counters to 0, so the windows dropped below need not report their close.
    destroy_game();
    destroy_game_ui();
    m_other_windows.clear();
    show_start_ui();
    hide_scenarios_ui();
    sounds::play_ambient_music(sounds::music_name::menu);
    sounds::enable_music(m_state.music);
}

void endfall_application::destroy_game()
{
    // Without a game resume_game returns early, so this stays true until begin_play_through clears
    // it.
    m_paused = true;
    m_game.reset();
    m_pausing_windows = m_freezing_windows = 0;
    m_tree_shown = false;
}

void endfall_application::on_resume()
{
    // Runs the game whatever the pause counters say and leaves them untouched, unlike resume_game.
    m_paused = false;
    hide_scenarios_ui();
    hide_start_ui();
    if (m_story_ui) m_story_ui->show_branch(0);
    if (m_game) m_game->resume();
}

void endfall_application::pause_game(bool freeze)
{
    // Two counts, because the tree stops the game alone while the menu stops the supervision too.
    // Tree open gives 1 pausing and 0 freezing; the menu over it gives 2 and 1. Closing the menu
    // gives 1 and 0: the supervision runs again, but the game waits for the tree.
    ++m_pausing_windows;
    if (freeze) {
        ++m_freezing_windows;
        m_paused = true;
    }
    if (m_game) m_game->pause();
}

void endfall_application::resume_game(bool freeze)
{
    // The counts go down even when the game is won or gone, so they stay in step with the windows.
    // They stop at 0, because a window may close after destroy_game has cleared them.
    if (m_pausing_windows > 0) --m_pausing_windows;
    if (freeze && m_freezing_windows > 0) --m_freezing_windows;
    // A won game stays frozen until its results are confirmed; no game means nothing to run.
    if (!m_game || m_game_won) return;
    if (m_freezing_windows == 0) m_paused = false;
    if (m_pausing_windows == 0) m_game->resume();
}

void endfall_application::open_pausing_window(const window_maker& make, bool freeze)
{
    if (!make || !m_game) return;
    pause_game(freeze);
    // Shared, because the close callback outlives this function and may be copied; all copies must
    // see the same flag.
    auto closed = std::make_shared<bool>(false);
    std::unique_ptr<base_ui> window;
    try {
        window = make(*this, *m_game, [this, freeze, closed] {
            // One close, one resume, however often the window reports it.
            if (*closed) return;
            *closed = true;
            resume_game(freeze);
        });
    } catch (const ui_error& error) {
        log_window_error(error);
    }
    // A maker may return nothing or throw ui_error. Either way no window will report a close, so
    // the pause is released here.
    if (!window) {
        resume_game(freeze);
        return;
    }
    window->show(false);
    keep_window(std::move(window));
}

void endfall_application::on_show_world_info()
{
    open_pausing_window(game_screens().world_info, false);
}

void endfall_application::on_show_news()
{
    open_pausing_window(game_screens().news, false);
}

// ---- files

void endfall_application::on_save()
{
    if (!m_game || tutorial_running() || m_practice_game || m_game_won) return;
    user_files::save_game(user_files::game_data_file_name(), m_game->get_game_data());
}

void endfall_application::save_state()
{
    user_files::save_progress(user_files::application_data_file_name(), m_state);
}

void endfall_application::on_app_quit()
{
    // Stars a results or ranks window has not added yet go to the progress now, and are saved:
    // the play-through that earned them is already deleted.
    if (auto* results = dynamic_cast<completed_ui*>(m_completed_ui.get())) results->add_remaining_stars();
    on_save();
    save_window_place();
}

void endfall_application::on_close_achievement_ui(const std::string&)
{
    if (m_scenarios_ui) m_scenarios_ui->refresh_completions(*this);
}

void endfall_application::on_erase()
{
    const scenarios catalogue = scenarios::load();
    // The player's own choices stay; everything earned goes, so the next save cannot bring it back.
    application_data fresh = application_data::fresh(first_scenario_name(catalogue), engine::device::system_language());
    fresh.sounds = m_state.sounds;
    fresh.music = m_state.music;
    fresh.language = m_state.language;
    // Replaced before the file is deleted: if the deletion fails, the next save_state writes the
    // fresh record over the old one.
    m_state = std::move(fresh);
    try {
        engine::device::delete_file(user_files::application_data_file_name());
    } catch (const engine::device::file_error& error) {
        engine::log::error(std::string("erase: ") + error.what());
    }
    if (engine::device::file_exists(user_files::game_data_file_name()))
        user_files::delete_saved_game(user_files::game_data_file_name());
    // Made again, so that Continue follows the saved game that has just been deleted.
    hide_start_ui();
    show_start_ui();
}

void endfall_application::tell_moved_files()
{
    for (const user_files::moved_file& moved : user_files::take_moved_files()) {
        // The file name alone picks the text, so it must match the name the progress record is
        // stored under; anything else is reported as a damaged save.
        const bool progress = moved.original.filename() == "application_data.xml";
        std::string body = localization::localize(progress ? "DAMAGED_PROGRESS_MOVED" : "DAMAGED_SAVE_MOVED");
        const std::string name = moved.moved_to.filename().string();
        // Replaces the first {0}, 3 characters long, with the new file name; a translation without
        // it is shown as it is.
        if (const auto at = body.find("{0}"); at != std::string::npos) body.replace(at, 3, name);
        show_message(localization::localize("DAMAGED_FILE_TITLE"), body);
    }
}

// ---- windows

void endfall_application::keep_window(std::unique_ptr<base_ui> window)
{
    // Null is dropped here, so the result of show_window can be passed straight in and
    // forget_closed_windows can call each entry without a test.
    if (window) m_other_windows.push_back(std::move(window));
}

void endfall_application::forget_closed_windows()
{
    std::erase_if(m_other_windows, [](const std::unique_ptr<base_ui>& w) { return w->destroyed(); });
}

void endfall_application::on_settings()
{
    m_settings_ui = show_window<settings_ui>(*this);
}

void endfall_application::show_dialog(const std::string& title, const std::string& text)
{
    // The old dialog is closed properly, not just overwritten, so its pause is released before the
    // new one takes its own; otherwise one pause would remain for good.
    if (m_dialog_ui) on_close_dialog();
    m_dialog_ui = make_window<dialog_ui>([this] { on_close_dialog(); }, title, text);
    if (m_dialog_ui) pause_game(false);
}

void endfall_application::on_close_dialog()
{
    // A close reported twice finds no dialog and must not release a pause that belongs to another
    // window.
    if (!m_dialog_ui) return;
    m_dialog_ui.reset();
    resume_game(false);
}

void endfall_application::show_message(const std::string& title, const std::string& body, std::function<void()> on_exit)
{
    keep_window(show_window<message_ui>(std::move(on_exit), title, body));
}

void endfall_application::show_click_filter(engine::scene::object* acceptable, std::function<void()> on_clicked)
{
    m_click_filter_ui = show_window<click_filter_ui>(acceptable, std::move(on_clicked));
}

void endfall_application::hide_click_filter()
{
    if (m_click_filter_ui) m_click_filter_ui->request_remove();
}

void endfall_application::set_language(localization::language_name name)
{
    // Stored before it is applied, so the choice is kept and saved even when its texts cannot be
    // loaded.
    m_state.language = static_cast<std::int32_t>(name);
    try {
        localization::set_language(name);
    } catch (const std::exception& error) {
        engine::log::error(std::string("no texts: ") + error.what());
    }
    save_state();
}

game_config* endfall_application::get_game_config()
{
    // A handle, not a pointer: a scene loaded again destroys the old configuration.
    if (!s_game_config) s_game_config = game_config::instance();
    return s_game_config.get();
}

int endfall_application::fps() const
{
    float sum = 0;
    for (float t : m_frame_time_history) sum += t;
    // The inverse of the mean frame time: 16 frames of 0.03125 s add up to 0.5, and the result is
    // 32. The lower bound avoids a division by zero while the history is still all zeros. Slots
    // not filled yet count as 0 and make the first readings too high.
    return static_cast<int>(1.0f / std::max(0.0001f, sum / static_cast<float>(m_frame_time_history_size)));
}

// ---- links

void endfall_application::open_link(const std::string& url)
{
    // A link that is not configured is empty, and a button for it then does nothing.
    if (!url.empty()) engine::device::open_url(url);
}

namespace {

// The app link first; when the platform answers at once (no app took it), the web page too.
void visit(const std::string& app_link, const std::string& page)
{
    // Tells the two cases apart by how long open_url takes, so it works only if the clock moves on
    // during that call: a return after 0.2 opens the page as well, one after 1.5 does not.
    const double noted = engine::host::time();
    engine::device::open_url(app_link);
    if (engine::host::time() - noted <= 1.0) engine::device::open_url(page);
}

} // namespace

void endfall_application::visit_facebook()
{
    visit(get_facebook_app_page_url(), get_facebook_page_url());
}
void endfall_application::visit_instagram()
{
    visit(get_instagram_app_page_url(), get_instagram_page_url());
}

void endfall_application::on_follow_facebook(const std::string&)
{
    // The progress is written before the player is sent off to another app or the browser.
    save_state();
    analytics::log_event("achievement_follow_facebook");
    visit_facebook();
}

void endfall_application::on_follow_instagram(const std::string&)
{
    save_state();
    analytics::log_event("achievement_follow_instagram");
    visit_instagram();
}

// The app link is what visit tries first; the page getter below supplies its fallback.
std::string endfall_application::get_facebook_app_page_url() const
{
    return maker_links().facebook_app;
}
std::string endfall_application::get_instagram_app_page_url() const
{
    return maker_links().instagram_app;
}
std::string endfall_application::get_facebook_page_url() const
{
    return maker_links().facebook_page;
}
std::string endfall_application::get_instagram_page_url() const
{
    return maker_links().instagram_page;
}
// open_mail_link passes this to open_link, so an empty entry means that no mail is opened.
std::string endfall_application::get_mailus_url() const
{
    return maker_links().mail;
}
std::string endfall_application::get_store_url() const
{
    return maker_links().store;
}
std::string endfall_application::get_store_write_review_url() const
{
    return maker_links().store_review;
}

} // namespace endfall

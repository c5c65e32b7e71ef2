// One running play-through: the population dies under the bought disasters while the calendar runs
// at 30 days per second of game time and humanity's escape timer runs. `tick` allocates nothing and
// walks the disasters once. DOES NOT draw, save or open windows: the controller and screens do.
#pragma once
#include "model/game_data.hpp"
#include "model/scenario.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {
struct sprite;
}

namespace endfall {

class endfall_application;

namespace serialize {
struct tree_node;
}

class game {
public:
    // A picture on the planet for a bought node; the planet screen keeps the viewport values current.
    struct news_image {
        glm::vec3 m_local_position{0, 0, 1};
        glm::vec2 m_viewport_position{0, 0};
        glm::vec2 m_viewport_size{1, 1};
        std::shared_ptr<const engine::gfx::sprite> m_sprite;
        std::string m_message_id;

        // Strictly inside the box around m_viewport_position with half-extent m_viewport_size.
        bool is_over(glm::vec2 position) const;
    };

    // A fresh play-through of `s` at this level, its news picked from the current language's keys;
    // absent (and the error logged) when the scenario has no such level.
    static std::optional<game_data> new_game_data(const scenario& s, int difficulty_level_index);

    // Reads the catalogue and builds the game from a copy of `data`. Throws std::invalid_argument when
    // the scenario is not in the catalogue or lacks the level (game_creator::create checks first).
    game(endfall_application* app, const game_data& data);
    game(endfall_application* app, const game_data& data, const scenarios& catalogue);

    game_data& get_game_data() { return m_state; }
    const game_data& get_game_data() const { return m_state; }
    endfall_application* get_application() const { return m_application; }

    game_state tick(float dt);
    // The pause of windows that interrupt play; closing them resumes.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    // Stopped by a window or by the player's own pause.
    bool is_paused() const { return m_paused || m_player_paused; }
    void set_time_multiplier(float mult) { m_time_multiplier = mult; }

    // The player's pause button and speed (1, 2 or 4 times): apart from the windows' pause, so
    // closing a window does not undo the player's pause. Saved with nothing: every game starts
    // running at 1x.
    void set_player_paused(bool value) { m_player_paused = value; }
    bool is_player_paused() const { return m_player_paused; }
    // Any value but 2 and 4 counts as 1.
    void set_speed(int speed) { m_speed = speed == 2 || speed == 4 ? speed : 1; }
    int speed() const { return m_speed; }

    void add_day_portion(float portion);
    void current_date(int& d, int& m, int& y) const;
    void initial_date(int&, int&, int&) const {}
    float time() const { return m_state.m_time; }
    // Gregorian: every 4th year, except centuries, unless divisible by 400.
    static bool is_leap_year(int year);
    // 28..31; a month outside 1..12 counts as 31 days.
    static int days_in_month(int month, int year);

    std::int64_t population() const { return m_state.m_population; }
    std::int64_t initial_population() const { return m_state.m_initial_population; }
    std::int64_t dead() const { return m_state.m_initial_population - m_state.m_population; }
    std::int64_t calc_absolute_kill_speed(float relative, float dt) const;
    std::int64_t get_full_absolute_kill_speed() const;
    float full_dead_speed() const { return m_full_dead_speed; }
    void add_disaster(std::string name, float disaster_kill_speed);

    float escape_start_time() const;
    bool is_escaping() const;
    float get_escaping_progress() const;
    bool is_people_managed_to_escape() const;
    bool is_escape_started() const { return false; }
    float escape() const { return m_state.m_escape; }
    std::string escape_percentage_lable() const;
    void add_obstacle(float percentage_normalized, int type);
    float total_slowdown_percentage() const { return m_state.m_total_percentage; }
    bool is_people_praying() const;

    void increase_points(int num);
    void decrease_points(int num);
    int num_points() const { return m_state.m_num_points; }
    int gathering_limit() const { return m_gathering_limit; }
    void set_gathering_limit(int num) { m_gathering_limit = num; }
    bool can_buy(const serialize::tree_node& node) const;
    state get_node_state(state default_state, std::string_view name) const;
    void set_node_state(std::string_view name, state s);

    float get_horror_level() const;
    int get_current_horror_level() const;
    void add_news_image(std::shared_ptr<const engine::gfx::sprite> picture, std::string message_id);
    const std::vector<news_image>* news_images() const { return m_news_images ? &*m_news_images : nullptr; }
    std::vector<news_image>* news_images() { return m_news_images ? &*m_news_images : nullptr; }

    endfall_application* m_application = nullptr;
    float m_day_speed = 30;
    bool m_paused = false;
    std::int64_t m_population_to_escape = 0;
    float m_full_dead_speed = 0;
    std::int32_t m_gathering_limit = 40;
    scenario m_scenario;
    game_data m_state;
    float m_winning_game_duration_sec = 0;
    std::optional<std::vector<news_image>> m_news_images;
    float m_time_multiplier = 1;
    bool m_player_paused = false;
    int m_speed = 1;

private:
    float dying_speed() const;
    // A report sample when its step has come, or at once with `now`.
    void sample_report(bool now);

    // The running sums behind the save's float clock fields (game time, escape time, days): a float
    // sum of 1/60 s steps drifts by a sixth past 100,000 s, so they add up in double and the fields
    // get the rounded sum.
    double m_time_sum = 0;
    double m_escape_time_sum = 0;
    double m_days_sum = 0;
};

} // namespace endfall

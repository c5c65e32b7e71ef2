// The planet screen of a running game: points spawn on the turning planet, live a few seconds and
// fly to the points button when tapped; the status panels (population, death rate, escape, prayer,
// date), the satellites, the sun's lens flares, the camera drag, the planet's turn, the news timer,
// the ambient sounds and the player's pause and speed controls.
// Sections: gathering_ui.cpp (construction, buttons, tick order, windows), gathering_points.cpp
// (spawning, projection, taps, flights), gathering_draw.cpp (overlay drawing, satellites, flares,
// camera, spin, shader inputs), gathering_panels.cpp (status panels, news timer, ambient sounds).
// DOES NOT advance the simulation or save: the controller does.
#pragma once
#include "app/adjustment.hpp"
#include "app/game_screens.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/scene/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/event_system.hpp"
#include "render/camera_transform.hpp"
#include "screens/planet/window_list.hpp"
#include "ui/base_ui.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace endfall {

class canvas;
class game;

class gathering_ui : public base_ui, public planet_screen {
public:
    // One marker on the planet, or one flying to the points button.
    struct point {
        float m_radius = 0.2f;
        glm::vec3 m_local_position{0, 0, 1};
        glm::vec3 m_world_position{0, 0, 1};
        glm::vec2 m_viewport_position{0};
        glm::vec2 m_saved_viewport_position{0};
        // Full size of the drawn marker, and half-extent of its tap area.
        glm::vec2 m_viewport_size{0};
        std::int32_t m_count = 1;
        // Live: seconds left; gathered: the flight parameter from 1 down to 0.
        float m_lifetime = 0;
        std::shared_ptr<engine::gfx::texture> m_texture;
        // On the side of the planet that faces the camera (drawn and tappable).
        bool m_facing = true;
    };

    // Decoration circling the planet on a great circle.
    struct satellite {
        glm::vec3 m_direction{0, 1, 0};
        glm::vec3 m_position{1.1f, 0, 0};
        float m_time = 0;
        float m_speed = 25;
    };

    // What the screen asks of its owner. Absent callbacks do nothing; without pause_game /
    // resume_game the windows of this screen pause and resume the game directly.
    struct actions {
        std::function<void(int)> on_go_evolving;
        std::function<void(bool)> on_main_menu;
        std::function<void()> on_show_news;
        std::function<void()> on_world_info;
        std::function<void()> pause_game;
        std::function<void()> resume_game;
    };

    static constexpr int num_satellites = 10;
    // The speeds the speed buttons offer.
    static constexpr int speeds[] = {1, 2, 4};

    gathering_ui(game& running, actions callbacks, const adjustment& tuning);
    ~gathering_ui() override;

    // The per-frame step; dt is the controller's scaled frame step.
    void tick_it(float dt);
    // The overlay of one rendered frame; dt is the controller's scaled render step.
    void draw(canvas& target, float dt) override;
    void show(bool recreate) override;
    void hide() override;

    // ---- as the controller drives it
    void show() override { show(false); }
    void tick(float dt) override { tick_it(dt); }
    void show_kill_speed_effect(std::int64_t added) override { show_killspeed_effect(added); }

    void add_point(const point& p);
    void on_select(glm::vec2 viewport_position);
    glm::vec3 get_new_point_position();
    // A draw of three floats as a direction on the unit sphere; none for a draw with no direction.
    static std::optional<glm::vec3> unit_direction(glm::vec3 draw);
    std::shared_ptr<engine::gfx::texture> get_random_sin_texture();
    void tick_points_limit();
    void set_time_multiplier(float mult) { m_time_multiplier = mult; }
    void show_killspeed_effect(std::int64_t num_to_add);
    void tick_news(float dt);
    void tick_ambient_sounds(float dt);

    void draw_satellites(float dt, canvas& target);
    void draw_lens_flares(canvas& target);
    glm::mat4 get_planet_transform() const;
    void set_planet_rotating(bool value) { m_planet_rotating = value; }
    void set_camera_rotating(bool value) { m_camera_rotating = value; }

    // The player's controls: pause (Space on a desktop) and the speed 1, 2, 4 (keys 1, 2, 3).
    void set_player_paused(bool value);
    void toggle_player_paused();
    void set_speed(int speed);

    // ---- what the first-game tutorial drives and reads
    // The live marker spawned first, or none.
    const point* first_live_point() const { return m_points.empty() ? nullptr : &m_points.front(); }
    // Called whenever a marker is gathered.
    std::function<void()> m_on_click_on_point;
    // Off while the tutorial guides the first game: no news window interrupts its steps.
    bool m_timed_news = true;
    // The tutorial's slow mode: planet and camera stand still and the screen's time crawls.
    void set_slow_mode(bool on);

    // Whether a screen position is over a status panel or a button of this screen, where touches
    // neither gather markers nor turn the view.
    bool is_over_panels(glm::vec2 screen_position) const;

    game* m_game = nullptr;
    actions m_actions;
    adjustment m_tuning;
    float m_time = 0;
    float m_spawn_rate = 1;
    std::vector<point> m_points;
    std::vector<point> m_gathered_points;
    engine::ui::text* m_num_points_text = nullptr;
    engine::ui::text* m_population_text = nullptr;
    engine::ui::text* m_dead_speed_text = nullptr;
    engine::ui::text* m_escape_speed_text = nullptr;
    engine::ui::text* m_people_saved_text = nullptr;
    engine::ui::text* m_death_rate_text = nullptr;
    engine::ui::text* m_day_texts[3] = {};
    glm::vec2 m_points_button_position{0.5f, 0.05f};
    engine::scene::handle<engine::scene::object> m_killspeed_effect;
    std::int64_t m_full_absolute_kill_speed = 0;
    std::int64_t m_target_full_absolute_kill_speed = 0;
    float m_kill_speed_lerp = 0;
    std::int32_t m_frame_index = 0;
    engine::scene::handle<engine::scene::object> m_top_panel, m_bottom_panel, m_center_panel, m_day_panel;
    engine::scene::handle<engine::scene::object> m_menu_button_object, m_controls_panel;
    bool m_points_limit_message_showen = false;
    engine::scene::handle<engine::scene::object> m_escape_panel, m_escape_count_panel, m_pray_panel;
    engine::ui::image* m_escape_progress = nullptr;
    engine::ui::button* m_evolving1_button = nullptr;
    engine::scene::handle<engine::scene::animator> m_points_animator;
    std::unique_ptr<camera_transform> m_camera_transform;
    bool m_planet_rotating = true;
    bool m_camera_rotating = true;
    float m_rot_speed = 150;
    float m_rotation_x = 0;
    float m_rotation_y = 0;
    std::vector<satellite> m_satellites;
    std::vector<std::shared_ptr<engine::gfx::texture>> m_sin_textures;
    float m_time_multiplier = 1;
    float m_time_for_next_ambient_sound = 5;
    float m_news_time_counter = 0;
    float m_random_time_step = 1;

    // The pause button's picture and the speed buttons.
    engine::ui::image* m_pause_icon = nullptr;
    engine::ui::button* m_speed_buttons[3] = {};
    // The windows this screen opened (points limit, news, escape, prayer) until they are gone.
    window_list m_windows;

private:
    void find_panels();
    void wire_buttons();
    void place_camera();
    void load_sin_textures();
    void make_satellites();
    void find_scene_materials();
    void open_paused(std::unique_ptr<base_ui> window);
    void pause_for_window();
    void resume_after_window();
    void refresh_controls();
    void handle_keys();

    // Per-frame sections, in the order tick_it runs them.
    void tick_status_panels();
    void tick_death_rate(float s);
    void tick_camera_drag();
    void tick_debug_readouts();
    // Population, points, escape bar, date and the first death rate: every frame, paused or not.
    void tick_readouts();
    void tick_population();
    void tick_spawn();
    void project_points();
    void age_points(float s);
    void fly_points(float s);
    void tick_taps();
    void tick_spin();
    void tick_date();
    void set_shader_inputs();

    // Where a marker of the given radius sits on screen this frame; false when the view has no size.
    bool scaled_resolution(glm::vec2& resolution) const;
    static bool scaled_resolution(const engine::gfx::camera& camera, glm::vec2& resolution);
    bool spawn_position_allowed(const glm::vec3& local_position) const;
    void project(glm::vec3 local, glm::vec2& viewport, bool& facing) const;
    // The same through a camera already found (finding the main camera walks the world).
    void project(const engine::gfx::camera& camera, const glm::mat4& planet, glm::vec3 local, glm::vec2& viewport,
                 bool& facing) const;

    engine::scene::handle<engine::scene::object> m_planet, m_sun, m_stars, m_atmosphere;
    engine::scene::handle<engine::gfx::mesh_renderer> m_planet_renderer, m_stars_renderer, m_atmosphere_renderer;
    // Whether the touch that drags the view began outside the panels (by touch id).
    int m_drag_touch_id = -1;
    bool m_drag_allowed = false;
    // The text a figure was last written as, so unchanged figures cost no layout.
    std::int64_t m_shown_rate = -1, m_shown_population = -1, m_shown_escaped = -1;
    std::int32_t m_shown_points = -1;
    int m_shown_date[3] = {-1, -1, -1};
    std::vector<engine::ui::raycast_hit> m_hits;
    // "sounds/scenario/background/<scenario>_0" ... "_5", made at the first sound.
    std::vector<std::string> m_ambient_sound_paths;
};

} // namespace endfall

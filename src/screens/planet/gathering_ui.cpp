// The planet screen's construction, its buttons and controls, the order of its per-frame step and
// the windows it opens.
#include "screens/planet/gathering_ui.hpp"

#include "core/helpers.hpp"
#include "engine/input/input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/game.hpp"
#include "screens/planet/event_windows.hpp"
#include "sound/sounds.hpp"

#include <string>

namespace endfall {

using engine::scene::object;

namespace {

// Returns a reference and throws ui_error when the component is absent, so callers store the
// address without a null test and a template that lacks a component stops the constructor. The
// window keeps ownership of what is returned.
template <class T>
T& component_of(const base_ui& window, std::string_view path)
{
    T* found = window.find_child(path).get_component<T>();
    if (!found)
        throw ui_error("window template \"" + window.m_template_name + "\": \"" + std::string(path) +
                       "\" lacks a component it needs");
    return *found;
}

// The error names the "gathering" template outright, so this helper suits only objects of this
// screen's own window.
engine::ui::text& first_text_in(object& o)
{
    auto* text = o.get_component_in_children<engine::ui::text>(true);
    if (!text) throw ui_error("window template \"gathering\": \"" + o.name() + "\" has no text");
    return *text;
}

// The main camera's component: "Main Camera" when it has one, else the first camera of the scene.
engine::gfx::camera_component* find_main_camera(engine::scene::world& w)
{
    if (object* o = w.find_including_inactive("Main Camera"))
        if (auto* c = o->get_component<engine::gfx::camera_component>()) return c;
    return w.find_component<engine::gfx::camera_component>(true);
}

// SDL's keycodes of the printable keys are their characters.
constexpr std::int32_t key_space = ' ';
// Runs parallel to gathering_ui::speeds and is read with the same index, so both need the same
// length and order. The key is a position, not a speed: '3' has index 2 and selects speed 4.
constexpr std::int32_t key_speed[] = {'1', '2', '3'};

} // namespace

// Keeps a plain pointer to the game, which must outlive the screen. find_panels has to come before
// wire_buttons and refresh_controls, because they use the button and panel members it fills.
gathering_ui::gathering_ui(game& running, actions callbacks, const adjustment& tuning)
    : base_ui("gathering"), m_game(&running), m_actions(std::move(callbacks)), m_tuning(tuning)
{
    make_satellites();
    m_ui->set_active(true);
    find_panels();
    // Shown and target rates start equal, so the figure has no difference to catch up on until
    // show_killspeed_effect raises the target.
    m_full_absolute_kill_speed = m_target_full_absolute_kill_speed = m_game->get_full_absolute_kill_speed();
    m_kill_speed_lerp = 0;
    wire_buttons();
    place_camera();
    sounds::play_ambient_music(sounds::music_name::game);
    // The points button's centre in viewport units, where gathered points fly to.
    if (auto* rect = m_evolving1_button->owner().get_component<engine::ui::rect_transform>()) {
        // The layout is applied first because the bound below is read from the laid-out rectangle.
        // A button without a rect_transform leaves the member's default target of (0.5, 0.05).
        rect->apply_layout();
        const math::bbox2d box = helpers::rect_transform_viewport_bound(*rect);
        m_points_button_position = (box.min + box.max) * 0.5f;
    }
    load_sin_textures();
    find_scene_materials();
    refresh_controls();
    // The window was activated above for its set-up; it ends hidden, and the owner has to call
    // show before the screen runs its visible steps.
    hide();
}

gathering_ui::~gathering_ui() = default;

void gathering_ui::find_panels()
{
    m_top_panel = find_child("TopPanel");
    m_center_panel = find_child("CenterPanel");
    m_day_panel = find_child("DayPanel");
    m_bottom_panel = find_child("BottomPanel");
    m_menu_button_object = find_child("Menu");
    m_controls_panel = find_child("Controls");

    object& killspeed = find_child("TopPanel/DeathRatePanel/killspeed");
    killspeed.set_active(false);
    m_killspeed_effect = killspeed;
    m_death_rate_text = &component_of<engine::ui::text>(*this, "TopPanel/DeathRatePanel/Rate");
    // Stands in until tick_readouts asks for the first real figure, which it does while
    // m_shown_rate is still negative.
    m_death_rate_text->value.assign(1, '0');
    m_population_text = &component_of<engine::ui::text>(*this, "TopPanel/PopulationPanel/Population");
    object& escape_count = find_child("TopPanel/EscapePanel/Escape");
    escape_count.set_active(false);
    m_escape_count_panel = escape_count;
    m_people_saved_text = &component_of<engine::ui::text>(*this, "TopPanel/EscapePanel/Escape/Count");
    m_escape_progress = &component_of<engine::ui::image>(*this, "TopPanel/EscapePanel/Progress");
    m_escape_panel = find_child("TopPanel/EscapePanel");
    m_pray_panel = find_child("TopPanel/PrayPanel");
    m_dead_speed_text = &component_of<engine::ui::text>(*this, "TopPanel/DeadSpeed");
    m_escape_speed_text = &component_of<engine::ui::text>(*this, "TopPanel/EscapeSpeed");
    m_day_texts[0] = &component_of<engine::ui::text>(*this, "DayPanel/DD");
    m_day_texts[1] = &component_of<engine::ui::text>(*this, "DayPanel/MM");
    m_day_texts[2] = &component_of<engine::ui::text>(*this, "DayPanel/YY");
    object& points_button = find_child("GoEvolving1");
    m_evolving1_button = &component_of<engine::ui::button>(*this, "GoEvolving1");
    m_num_points_text = &first_text_in(points_button);
    m_points_animator = points_button.get_component<engine::scene::animator>();
    m_pause_icon = &component_of<engine::ui::image>(*this, "Controls/Pause/Icon");
    for (std::size_t i = 0; i < std::size(speeds); ++i) {
        // Template objects are named by speed, not by index: i = 2 gives
        // "Controls/SpeedPanel/Speed4" with the label 4×. Changing speeds therefore needs matching
        // objects in the template.
        const std::string path = "Controls/SpeedPanel/Speed" + std::to_string(speeds[i]);
        m_speed_buttons[i] = &component_of<engine::ui::button>(*this, path);
        // The same in every language: the figure and the times sign.
        component_of<engine::ui::text>(*this, path + "/Label").value = std::to_string(speeds[i]) + "\u00d7";
    }
}

void gathering_ui::wire_buttons()
{
    // Which window opens is decided at each press, not when the listener is added, by comparing
    // the game's current escape time with the winning duration.
    component_of<engine::ui::button>(*this, "TopPanel/EscapePanel/Button").add_listener([this] {
        // After the escape has succeeded the panel tells of the people saved.
        if (m_game->m_winning_game_duration_sec < m_game->get_game_data().m_escape_time)
            open_paused(std::make_unique<people_saved_ui>([this] { resume_after_window(); }, m_game));
        else
            open_paused(std::make_unique<start_escape_ui>([this] { resume_after_window(); }, m_game));
    });
    m_escape_panel->set_active(false);
    component_of<engine::ui::button>(*this, "TopPanel/PrayPanel/Button").add_listener([this] {
        open_paused(std::make_unique<pray_ui>([this] { resume_after_window(); }, m_game));
    });
    component_of<engine::ui::button>(*this, "TopPanel/PopulationPanel/ShowInfo").add_listener([this] {
        if (m_actions.on_world_info) m_actions.on_world_info();
    });
    m_evolving1_button->add_listener([this] {
        if (m_actions.on_go_evolving) m_actions.on_go_evolving(0);
    });
    component_of<engine::ui::button>(*this, "Menu").add_listener([this] {
        if (m_actions.on_main_menu) m_actions.on_main_menu(true);
    });
    component_of<engine::ui::button>(*this, "TopPanel/NewsPanel/ShowNews").add_listener([this] {
        if (m_actions.on_show_news) m_actions.on_show_news();
    });
    component_of<engine::ui::button>(*this, "Controls/Pause").add_listener([this] { toggle_player_paused(); });
    // The speed is captured by value, since the loop index is gone by the time a button is
    // pressed.
    for (std::size_t i = 0; i < std::size(speeds); ++i)
        m_speed_buttons[i]->add_listener([this, speed = speeds[i]] { set_speed(speed); });
}

// Without a world or a camera it returns early and m_camera_transform stays null, which show
// allows for.
void gathering_ui::place_camera()
{
    engine::scene::world* w = engine::scene::world::current();
    engine::gfx::camera_component* camera = w ? find_main_camera(*w) : nullptr;
    if (!camera) return;
    m_camera_transform = std::make_unique<camera_transform>(*camera);
    object* pose = m_camera_transform->get_transform();
    if (!pose) return;
    pose->set_position(glm::vec3(0, 0, -2.2f));
    // The identity rotation must be set before the yaw axis is taken, because both axes are read
    // from the current rotation.
    pose->set_rotation(glm::quat(1, 0, 0, 0));
    // About the world origin: -60 degrees around its own up, then 40 around its own right.
    const glm::quat yaw = glm::angleAxis(glm::radians(-60.0f), pose->rotation() * glm::vec3(0, 1, 0));
    // Position and rotation are turned by the same quaternion, so the camera orbits the origin and
    // keeps its distance and its view of it. From (0, 0, -2.2) the yaw gives about (1.91, 0,
    // -1.1), and the pitch below about (1.46, 1.41, -0.84), still 2.2 away.
    pose->set_position(yaw * pose->position());
    pose->set_rotation(glm::normalize(yaw * pose->rotation()));
    // The right axis is read after the yaw, so the tilt follows the direction the camera has just
    // been turned to.
    const glm::quat pitch = glm::angleAxis(glm::radians(40.0f), pose->rotation() * glm::vec3(1, 0, 0));
    pose->set_position(pitch * pose->position());
    pose->set_rotation(glm::normalize(pitch * pose->rotation()));
    m_camera_transform->set_rect({0, 0, 1, 1});
    m_camera_transform->set_orthographic(false);
    m_camera_transform->apply();
}

void gathering_ui::load_sin_textures()
{
    for (int i = 1; i <= 9; ++i) {
        const std::string path = "sprites/sins/sin_" + std::to_string(i);
        // Missing numbers are skipped, so the list may be shorter than nine or empty;
        // get_random_sin_texture then returns null and the point carries no texture.
        if (engine::res::exists(path, {".png"})) m_sin_textures.push_back(engine::gfx::load_texture(path));
    }
}

void gathering_ui::show(bool recreate)
{
    if (m_camera_transform) m_camera_transform->apply();
    base_ui::show(recreate);
}

void gathering_ui::hide()
{
    m_frame_index = 0;
    base_ui::hide();
    // Drops any unfinished count-up: the next show starts from the game's current rate instead of
    // resuming an old difference.
    m_full_absolute_kill_speed = m_target_full_absolute_kill_speed = m_game->get_full_absolute_kill_speed();
    m_kill_speed_lerp = 0;
    if (object* effect = m_killspeed_effect.get()) effect->set_active(false);
}

// Additions pile up on the target, not on the shown figure: with a target of 100, calls with 20
// and then 5 leave 125 even if the first has not been fully shown. Each call restarts the
// interpolation.
void gathering_ui::show_killspeed_effect(std::int64_t num_to_add)
{
    m_target_full_absolute_kill_speed += num_to_add;
    m_kill_speed_lerp = 0;
    if (object* effect = m_killspeed_effect.get()) {
        // Switched off and on again so that an effect still active from an earlier call starts
        // over.
        effect->set_active(false);
        effect->set_active(true);
    }
}

// Works in three tiers: window clean-up and status panels run even while hidden, keys and readouts
// need only a visible screen, and the rest also needs an unpaused game. The scaled step s drives
// ageing, flights and spawning alike: at speed 4 a dt of 0.016 becomes 0.064.
void gathering_ui::tick_it(float dt)
{
    m_windows.prune();
    // The player's speed runs the whole screen faster, as it does the game.
    const float s = dt * m_time_multiplier * static_cast<float>(m_game->speed());
    tick_status_panels();
    if (!is_visible()) return;
    // Before the pause test: Space also resumes.
    handle_keys();
    // The figures follow the game while it is paused too: a window that pauses a continued game
    // on its first frame (the prayer) must not leave the template's figures on screen.
    tick_readouts();
    if (m_game->is_paused()) return;
    tick_death_rate(s);
    // May open a window and pause the game here, yet the remaining steps of this frame still run;
    // the pause test above takes effect from the next frame.
    tick_points_limit();
    tick_news(s);
    tick_ambient_sounds(s);
    tick_camera_drag();
    tick_debug_readouts();
    // Spawning comes before projection so that a new point has its viewport position, size and
    // facing before tick_taps tests it in this same frame.
    tick_spawn();
    project_points();
    age_points(s);
    // The spawn clock counts fractions of a spawn, and tick_spawn acts once it reaches 1: at a
    // rate of 0.5 a point is due after two scaled seconds. At the gathering limit the clock stands
    // still and later continues from where it stopped.
    if (m_game->get_game_data().m_num_points < m_game->m_gathering_limit) m_time += s * m_spawn_rate;
    fly_points(s);
    tick_taps();
    tick_spin();
}

void gathering_ui::tick_readouts()
{
    tick_population();
    // m_shown_points starts at -1, so a count of 0 is still written the first time.
    if (m_num_points_text && m_shown_points != m_game->get_game_data().m_num_points) {
        m_shown_points = m_game->get_game_data().m_num_points;
        m_num_points_text->value = std::to_string(m_shown_points);
    }
    m_escape_progress->fill_amount = math::saturate(m_game->get_escaping_progress());
    tick_date();
    if (m_shown_rate < 0) tick_death_rate(0); // the first figure, before any time has passed
}

// Falls back to the game separately from resume_after_window, so an owner should supply both
// callbacks or neither; otherwise the pause and the resume would go through different routes.
void gathering_ui::pause_for_window()
{
    if (m_actions.pause_game)
        m_actions.pause_game();
    else
        m_game->pause();
}

void gathering_ui::resume_after_window()
{
    if (m_actions.resume_game)
        m_actions.resume_game();
    else
        m_game->resume();
}

// Takes ownership of the window and pauses before showing it. Nothing here resumes the game: that
// is left to the callback the window was built with.
void gathering_ui::open_paused(std::unique_ptr<base_ui> window)
{
    pause_for_window();
    m_windows.add(std::move(window)).show(false);
}

// The flag makes the message appear once per arrival at the limit, not on every frame. With a
// limit of 50, reaching 50 opens it, staying there does nothing, and dropping to 49 rearms it for
// the next time.
void gathering_ui::tick_points_limit()
{
    if (m_game->get_game_data().m_num_points >= m_game->m_gathering_limit) {
        if (!m_points_limit_message_showen)
            open_paused(std::make_unique<points_limit_ui>([this] { resume_after_window(); }));
        m_points_limit_message_showen = true;
    } else {
        m_points_limit_message_showen = false;
    }
}

void gathering_ui::set_player_paused(bool value)
{
    m_game->set_player_paused(value);
    refresh_controls();
}

void gathering_ui::toggle_player_paused()
{
    // Flips the player's own pause state, which the icon follows; the per-frame step is gated by
    // is_paused instead.
    set_player_paused(!m_game->is_player_paused());
}

void gathering_ui::set_speed(int speed)
{
    m_game->set_speed(speed);
    refresh_controls();
}

// Both multipliers must change together, or the screen and the simulation would run at different
// rates. At 0.0001 a marker with 5 seconds left would last 50,000. Switching off sets the
// multipliers to 1 and both rotations on, whatever they were before.
void gathering_ui::set_slow_mode(bool on)
{
    set_camera_rotating(!on);
    set_planet_rotating(!on);
    const float mult = on ? 0.0001f : 1.0f;
    m_game->set_time_multiplier(mult);
    set_time_multiplier(mult);
}

// Reads the state back from the game, so it must be called after a change. The icon shows what a
// press will do, hence play while paused. A speed outside speeds leaves all the buttons dimmed.
void gathering_ui::refresh_controls()
{
    if (m_pause_icon)
        m_pause_icon->sprite =
            engine::gfx::load_sprite(m_game->is_player_paused() ? "sprites/ui/icon_play" : "sprites/ui/icon_pause");
    // The chosen speed's button is lit, the others dimmed.
    for (std::size_t i = 0; i < std::size(speeds); ++i)
        if (engine::ui::button* b = m_speed_buttons[i])
            if (auto* img = b->owner().get_component<engine::ui::image>())
                img->color = speeds[i] == m_game->speed() ? glm::vec4(1, 0.9f, 0.5f, 1) : glm::vec4(1, 1, 1, 0.55f);
}

// Reacts to the key going down, so holding Space toggles once. It runs whenever the screen is
// visible, also while one of its windows has the game paused.
void gathering_ui::handle_keys()
{
    const engine::input::input_state& in = engine::input::state();
    if (in.key_went_down(key_space)) toggle_player_paused();
    for (std::size_t i = 0; i < std::size(speeds); ++i)
        if (in.key_went_down(key_speed[i])) set_speed(speeds[i]);
}

} // namespace endfall

// The life of a point: spawning on the side of the planet the player sees, projection onto the
// screen, ageing, taps, the flight to the points button and the award.
#include "screens/planet/gathering_ui.hpp"

#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/screen.hpp"
#include "model/game.hpp"
#include "screens/planet/event_windows.hpp"
#include "sound/sounds.hpp"

#include <algorithm>
#include <cmath>

namespace endfall {

namespace {

// The smallest tap target, in pixels of a screen 1080 wide.
constexpr float min_tap_size = 48.0f;
// Draws of a place for a new point before the spawn waits for the next frame.
constexpr int spawn_attempts = 24;
// A new point must face the camera this much (the cosine between its normal and the view of it),
// so that it stays in sight for its short life while the planet turns.
constexpr float spawn_facing = 0.35f;

bool inside(const engine::gfx::rect& r, glm::vec2 p)
{
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

} // namespace

std::optional<glm::vec3> gathering_ui::unit_direction(glm::vec3 draw)
{
    const float length = glm::length(draw);
    if (!(length > 1e-6f) || !std::isfinite(length)) return std::nullopt;
    return draw / length;
}

glm::vec3 gathering_ui::get_new_point_position()
{
    // Cube sampling, then normalising; a draw at the very centre has no direction and is drawn again.
    for (;;)
        if (auto v = unit_direction(
                {helpers::random(-1.0f, 1.0f), helpers::random(-1.0f, 1.0f), helpers::random(-1.0f, 1.0f)}))
            return *v;
}

std::shared_ptr<engine::gfx::texture> gathering_ui::get_random_sin_texture()
{
    if (m_sin_textures.empty()) return nullptr;
    return m_sin_textures[static_cast<std::size_t>(helpers::random(0, static_cast<int>(m_sin_textures.size())))];
}

void gathering_ui::add_point(const point& p)
{
    point gathered = p;
    gathered.m_lifetime = 1;
    gathered.m_saved_viewport_position = gathered.m_viewport_position;
    m_gathered_points.push_back(std::move(gathered));
    if (m_on_click_on_point) {
        const std::function<void()> call = m_on_click_on_point;
        call();
    }
}

bool gathering_ui::scaled_resolution(glm::vec2& resolution) const
{
    return scaled_resolution(helpers::main_camera(), resolution);
}

bool gathering_ui::scaled_resolution(const engine::gfx::camera& camera, glm::vec2& resolution)
{
    const glm::ivec2 screen = camera.screen_size();
    resolution = glm::vec2(camera.m_rect.width * static_cast<float>(screen.x),
                           camera.m_rect.height * static_cast<float>(screen.y));
    return resolution.x > 0 && resolution.y > 0;
}

void gathering_ui::project(glm::vec3 local, glm::vec2& viewport, bool& facing) const
{
    project(helpers::main_camera(), get_planet_transform(), local, viewport, facing);
}

void gathering_ui::project(const engine::gfx::camera& camera, const glm::mat4& planet, glm::vec3 local,
                           glm::vec2& viewport, bool& facing) const
{
    const glm::vec3 world = glm::vec3(planet * glm::vec4(local, 1));
    const glm::vec3 v = camera.world_to_viewport_point(world);
    viewport = glm::vec2(v.x, v.y);
    // On the near side when the surface there faces the camera.
    const glm::vec3 centre = glm::vec3(planet[3]);
    facing = glm::dot(world - centre, camera.position() - world) > 0;
}

bool gathering_ui::spawn_position_allowed(const glm::vec3& local_position) const
{
    const engine::gfx::camera& camera = helpers::main_camera();
    const glm::mat4 planet = get_planet_transform();
    const glm::vec3 world = glm::vec3(planet * glm::vec4(local_position, 1));
    const glm::vec3 normal = glm::normalize(world - glm::vec3(planet[3]));
    const glm::vec3 to_camera = camera.position() - world;
    const float distance = glm::length(to_camera);
    if (distance <= 0 || glm::dot(normal, to_camera / distance) < spawn_facing) return false;
    glm::vec2 resolution;
    if (!scaled_resolution(camera, resolution)) return false;
    // The whole drawn marker lies in the safe area and off the panels.
    const glm::vec3 centre = camera.world_to_screen_point(world);
    const float half = 0.02f * resolution.y;
    const engine::gfx::rect safe = engine::ui::safe_area();
    for (const glm::vec2 corner :
         {glm::vec2(-half, -half), glm::vec2(-half, half), glm::vec2(half, half), glm::vec2(half, -half)}) {
        const glm::vec2 p = glm::vec2(centre) + corner;
        if (!inside(safe, p) || is_over_panels(p)) return false;
    }
    return true;
}

void gathering_ui::tick_spawn()
{
    if (m_time < 1) return;
    const scenario::points_type& points_type =
        m_game->m_scenario.difficulty[static_cast<std::size_t>(m_game->get_game_data().m_difficulty_level)].points;
    // Only where the player can see and reach it; with no such place this frame, the next one tries.
    glm::vec3 position{0};
    bool found = false;
    for (int attempt = 0; attempt < spawn_attempts && !found; ++attempt) {
        position = get_new_point_position();
        found = spawn_position_allowed(position);
    }
    if (!found) return;
    point p;
    p.m_count = points_type.generate_spawn_per_one();
    p.m_radius = 0.2f;
    p.m_lifetime = points_type.generate_random_lifetime();
    p.m_local_position = position;
    p.m_texture = get_random_sin_texture();
    sounds::play(sounds::sound_name::point_appeared);
    if (m_tuning.common.gather_points_automatically) {
        bool facing = true;
        project(p.m_local_position, p.m_viewport_position, facing);
        add_point(p);
    } else {
        m_points.push_back(std::move(p));
    }
    m_time = 0;
    m_spawn_rate = points_type.generate_random_spawn_rate();
}

void gathering_ui::project_points()
{
    const engine::gfx::camera& camera = helpers::main_camera();
    glm::vec2 resolution;
    // A view with no size has nowhere to put a point: the frame keeps the last positions.
    if (!scaled_resolution(camera, resolution)) return;
    const glm::mat4 planet = get_planet_transform();
    const glm::vec2 aspect(resolution.y / resolution.x, 1.0f);
    for (point& p : m_points) {
        p.m_world_position = glm::vec3(planet * glm::vec4(p.m_local_position, 1));
        project(camera, planet, p.m_local_position, p.m_viewport_position, p.m_facing);
        p.m_viewport_size = (p.m_radius * 0.2f) * aspect;
    }
    if (auto* images = m_game->news_images())
        for (game::news_image& image : *images) {
            bool facing = true;
            project(camera, planet, image.m_local_position, image.m_viewport_position, facing);
            image.m_viewport_size = 0.04f * aspect;
        }
}

void gathering_ui::age_points(float s)
{
    for (point& p : m_points) p.m_lifetime -= s;
    std::erase_if(m_points, [](const point& p) { return p.m_lifetime <= 0; });
}

void gathering_ui::fly_points(float s)
{
    for (point& p : m_gathered_points) {
        p.m_lifetime -= 10 * s;
        p.m_viewport_position = math::lerp(m_points_button_position, p.m_saved_viewport_position, p.m_lifetime);
    }
    // Arrivals in tap order; the list is not touched by what they do.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_gathered_points.size(); ++i) {
        point& p = m_gathered_points[i];
        if (p.m_lifetime > 0) {
            if (kept != i) m_gathered_points[kept] = std::move(p);
            ++kept;
            continue;
        }
        if (m_game->get_game_data().m_num_points < m_game->m_gathering_limit) m_game->increase_points(p.m_count);
        sounds::play(sounds::sound_name::point_gathered);
        if (engine::scene::animator* a = m_points_animator.get()) a->set_trigger("points");
    }
    m_gathered_points.resize(kept);
}

bool gathering_ui::is_over_panels(glm::vec2 screen_position) const
{
    const engine::scene::world* w = engine::scene::world::current();
    if (!w) return false;
    // Every graphic under the position counts, however many overlap.
    auto& hits = const_cast<std::vector<engine::ui::raycast_hit>&>(m_hits);
    engine::ui::raycast_all(*w, screen_position, hits);
    const engine::scene::object* blocking[] = {m_top_panel.get(),
                                               m_bottom_panel.get(),
                                               m_day_panel.get(),
                                               m_menu_button_object.get(),
                                               m_evolving1_button ? &m_evolving1_button->owner() : nullptr,
                                               m_controls_panel.get()};
    for (const engine::ui::raycast_hit& hit : hits)
        for (const engine::scene::object* panel : blocking)
            if (panel && hit.object && hit.object->is_descendant_of(*panel)) return true;
    return false;
}

void gathering_ui::tick_taps()
{
    for (const engine::input::touch& t : engine::input::state().touches()) {
        if (t.phase != engine::input::touch_phase::began || is_over_panels(t.position)) continue;
        on_select(helpers::screen_to_viewport_2d(t.position));
    }
}

void gathering_ui::on_select(glm::vec2 position)
{
    // The tap area is the marker's half-extent each way, and never below the smallest tap target.
    glm::vec2 resolution(1080, 1920);
    scaled_resolution(resolution);
    const glm::vec2 min_half =
        glm::vec2(0.5f * min_tap_size / 1080.0f) * glm::vec2(1, resolution.x / std::max(resolution.y, 1.0f));
    auto hit = [&](glm::vec2 centre, glm::vec2 half) {
        half = glm::max(half, min_half);
        return std::abs(position.x - centre.x) < half.x && std::abs(position.y - centre.y) < half.y;
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        point& p = m_points[i];
        if (p.m_facing && hit(p.m_viewport_position, p.m_viewport_size)) {
            add_point(p);
            continue;
        }
        if (kept != i) m_points[kept] = std::move(p);
        ++kept;
    }
    m_points.resize(kept);

    std::vector<game::news_image>* images = m_game->news_images();
    if (!images) return;
    for (std::size_t i = 0; i < images->size();) {
        game::news_image& image = (*images)[i];
        glm::vec2 unused;
        bool facing = true;
        project(image.m_local_position, unused, facing);
        if (!facing || !hit(image.m_viewport_position, image.m_viewport_size)) {
            ++i;
            continue;
        }
        auto sprite = image.m_sprite;
        const std::string message = localization::localize(image.m_message_id);
        images->erase(images->begin() + static_cast<std::ptrdiff_t>(i));
        open_paused(std::make_unique<news_marker_ui>([this] { resume_after_window(); }, std::move(sprite), message));
    }
}

} // namespace endfall

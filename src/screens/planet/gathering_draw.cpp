// What the planet screen draws over the rendered planet (news pictures, points, satellites, the
// sun's lens flares), and how the view moves: the camera drag, the planet's turn and the inputs of
// the planet, stars and atmosphere shaders.
#include "screens/planet/gathering_ui.hpp"

#include "app/game_config.hpp"
#include "core/helpers.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/screen.hpp"
#include "model/game.hpp"
#include "render/canvas.hpp"
#include "render/planet_scene.hpp"

#include <glm/gtc/quaternion.hpp>

namespace endfall {

using engine::scene::object;

namespace {

constexpr glm::vec4 white{1, 1, 1, 1};

// The canvas flushes a batch through the camera when the texture changes; the overlay is in
// viewport units, so each run of one texture is flushed here first, without the camera.
void use_texture(canvas& target, const std::shared_ptr<engine::gfx::texture>& texture)
{
    // (A quad without a texture always starts a batch of its own.)
    if (texture != target.m_current_texture || !texture) target.flush(true, false);
}

// The canvas takes a quad's corner, so half the size comes off the centre: centre 0.5 with size
// 0.2 starts at 0.4. The texture is settled first, so render_quad does not meet a change of
// texture with older quads still pending.
void centred_quad(canvas& target, glm::vec2 centre, glm::vec2 size,
                  const std::shared_ptr<engine::gfx::texture>& texture, const glm::vec4& color, float z)
{
    use_texture(target, texture);
    target.render_quad(centre - size * 0.5f, size, texture, color, z);
}

void centred_quad(canvas& target, glm::vec2 centre, glm::vec2 size, const engine::gfx::sprite& sprite,
                  const glm::vec4& color, float z)
{
    use_texture(target, sprite.texture);
    target.render_quad(centre - size * 0.5f, size, sprite, color, z);
}

// Turns a pose about the world origin.
void turn_about_origin(object& pose, const glm::quat& turn)
{
    // Position and rotation take the same turn, so the distance to the origin and the origin's
    // place in the view stay the same. The turn must be a unit quaternion, or the distance would
    // change with every call.
    pose.set_position(turn * pose.position());
    pose.set_rotation(glm::normalize(turn * pose.rotation()));
}

} // namespace

// Gives each satellite a circular orbit: a start point p, an axis at right angles to it and a
// speed. Calling it again replaces all orbits with new random ones.
void gathering_ui::make_satellites()
{
    // Draws from a cube until unit_direction yields a value, so a draw it cannot turn into a
    // direction is simply repeated.
    auto unit = [] {
        for (;;)
            if (auto v = unit_direction(
                    {helpers::random(-1.0f, 1.0f), helpers::random(-1.0f, 1.0f), helpers::random(-1.0f, 1.0f)}))
                return *v;
    };
    m_satellites.resize(num_satellites);
    for (satellite& s : m_satellites) {
        // Gives 25 to 50. draw_satellites multiplies this by 0.4, so a satellite turns 10 to 20
        // degrees a second at game speed 1, a full orbit in 36 to 18 seconds.
        s.m_speed = 50 * helpers::random(0.5f, 1.0f);
        const glm::vec3 p = unit();
        glm::vec3 q = unit();
        // Parallel draws have no orbit between them: draw the second again.
        while (glm::length(glm::cross(q, p)) < 1e-4f) q = unit();
        // The cross product is perpendicular to p, so turning p about it follows a great circle at
        // constant height. That height, 1.05 to 1.15, stays above the collider radius of 1 that
        // build_planet_scene gives the planet.
        s.m_direction = glm::normalize(glm::cross(q, p));
        s.m_position = p * helpers::random(1.05f, 1.15f);
        s.m_time = 0;
    }
}

// Fills the handles that the spin, the shader inputs and the drawing read. Without a current
// world, or for an object or renderer that is not found, a handle stays as it was, so each user
// checks get() for null.
void gathering_ui::find_scene_materials()
{
    engine::scene::world* w = engine::scene::world::current();
    if (!w) return;
    // Found once, inactive ones too: the controller switches "Atmosphere" off every frame, so a
    // lookup by name each frame would miss it.
    auto find = [&](const char* name, engine::scene::handle<object>& o,
                    engine::scene::handle<engine::gfx::mesh_renderer>& r) {
        if (object* found = w->find_including_inactive(name)) {
            o = *found;
            if (auto* renderer = found->get_component<engine::gfx::mesh_renderer>()) r = *renderer;
        }
    };
    find("Planet", m_planet, m_planet_renderer);
    find("Stars", m_stars, m_stars_renderer);
    find("Atmosphere", m_atmosphere, m_atmosphere_renderer);
    if (object* sun = w->find_including_inactive("Sun")) m_sun = *sun;
}

// Falls back to the identity when there is no planet, which leaves local positions equal to world
// positions.
glm::mat4 gathering_ui::get_planet_transform() const
{
    const object* planet = m_planet.get();
    return planet ? planet->world_matrix() : glm::mat4(1);
}

// Turns the camera around the world origin by the first touch's movement and adds the same degrees
// to m_rotation_x and m_rotation_y, which set_shader_inputs passes on. With rotation switched off
// it only enforces perspective and returns before apply().
void gathering_ui::tick_camera_drag()
{
    if (!m_camera_transform) return;
    m_camera_transform->set_orthographic(false);
    if (!m_camera_rotating) return;
    float a = 0, b = 0;
    const auto& touches = engine::input::state().touches();
    if (!touches.empty()) {
        // Only the first touch counts. When it lifts while a second finger stays down, the front
        // touch has another id, so the permission is judged afresh from where that finger started.
        const engine::input::touch& t = touches.front();
        // A press that began on a panel or a button never turns the view.
        if (t.phase == engine::input::touch_phase::began || t.id != m_drag_touch_id) {
            m_drag_touch_id = t.id;
            m_drag_allowed = !is_over_panels(t.start);
        }
        const glm::vec2 screen = engine::ui::screen_size();
        if (m_drag_allowed && screen.x > 0 && screen.y > 0) {
            // Degrees per share of the screen: a drag across the full width turns m_rot_speed
            // degrees, whatever the resolution.
            a = m_rot_speed * t.delta.x / screen.x;
            b = m_rot_speed * t.delta.y / screen.y;
        }
        object* pose = m_camera_transform->get_transform();
        if (pose && (a != 0 || b != 0)) {
            turn_about_origin(*pose, glm::angleAxis(glm::radians(a), pose->rotation() * glm::vec3(0, 1, 0)));
            // The rotation is read again here, so the tilt is about the right axis as the first
            // turn left it. Reusing the old axis would tilt the view askew.
            turn_about_origin(*pose, glm::angleAxis(glm::radians(-b), pose->rotation() * glm::vec3(1, 0, 0)));
            // Aims the camera straight at the origin again, so rounding over many small turns
            // cannot let the planet drift off centre. The length check avoids normalising a zero
            // vector, which would put NaN into the pose.
            const glm::vec3 to_origin = -pose->position();
            if (glm::length(to_origin) > 1e-6f)
                pose->set_rotation(glm::quatLookAtLH(glm::normalize(to_origin), pose->rotation() * glm::vec3(0, 1, 0)));
        }
    } else {
        // Forgets the finger, so the next touch is judged anew even if it reuses the same id.
        m_drag_touch_id = -1;
    }
    m_rotation_x += a;
    m_rotation_y += b;
    m_camera_transform->apply();
}

// The shader inputs are set after the turn and also while the planet stands still, since the drag
// angles, horror level and game time can change without it.
void gathering_ui::tick_spin()
{
    // The engine's scaled frame time: the turn keeps its pace whatever the screen's or the player's speed.
    if (m_planet_rotating)
        if (object* planet = m_planet.get()) spin_planet(*planet, planet->owner_world().time().delta);
    set_shader_inputs();
}

void gathering_ui::set_shader_inputs()
{
    const object* stars = m_stars.get();
    const glm::vec4 v(m_rotation_x, m_game->get_horror_level(), m_game->get_game_data().m_time, m_rotation_y);
    // The matrix of "Stars" includes its scale, 100 when build_planet_scene made the object.
    // Planet and stars receive the same matrix; the atmosphere gets only the vector.
    const glm::mat4 light = stars ? stars->world_matrix() : glm::mat4(1);
    if (auto* planet = m_planet_renderer.get()) {
        planet->material().set_vector("_parameters", v);
        planet->material().set_matrix("_light_transform", light);
    }
    if (auto* renderer = m_stars_renderer.get()) {
        renderer->material().set_vector("_parameters", v);
        renderer->material().set_matrix("_light_transform", light);
    }
    if (auto* atmosphere = m_atmosphere_renderer.get()) atmosphere->material().set_vector("_parameters", v);
}

// Layers go out in call order, later ones over earlier: rings, pictures, points, gathered points,
// satellites, flares. Each layer ends with its own flush, so no quad in viewport units is left for
// the canvas to flush through the camera. A hidden screen returns at once, so its satellites and
// m_frame_index stand still.
void gathering_ui::draw(canvas& target, float dt)
{
    if (!is_visible()) return;
    const game_config* config = game_config::instance();
    std::vector<game::news_image>* images = m_game->news_images();
    if (images && m_frame_index > 2) {
        // A red ring a tenth larger behind each picture, then the pictures clipped to discs.
        if (config && config->circle_texture) {
            for (const game::news_image& image : *images) {
                glm::vec2 unused;
                bool facing = true;
                // Only the facing result is used; the quad goes to the viewport position already
                // stored in the image.
                project(image.m_local_position, unused, facing);
                if (facing)
                    centred_quad(target, image.m_viewport_position, image.m_viewport_size * 1.1f,
                                 *config->circle_texture, glm::vec4(1, 0, 0, 1), 0);
            }
            target.flush(true, false);
        }
        for (const game::news_image& image : *images) {
            glm::vec2 unused;
            bool facing = true;
            project(image.m_local_position, unused, facing);
            if (!facing || !image.m_sprite) continue;
            centred_quad(target, image.m_viewport_position, image.m_viewport_size, *image.m_sprite, white, 0);
            // Flushed at once with the second flag set: left pending, this picture would go out
            // with the next plain flush, which passes false, and lose its disc shape.
            target.flush(true, true);
        }
    }
    for (const point& p : m_points)
        if (p.m_facing) centred_quad(target, p.m_viewport_position, p.m_viewport_size, p.m_texture, white, 0);
    target.flush(true, false);
    // Gathered points have no facing test, so they show even where the planet would hide an
    // ordinary point.
    for (const point& p : m_gathered_points)
        centred_quad(target, p.m_viewport_position, p.m_viewport_size, p.m_texture, white, 1);
    target.flush(true, false);
    const std::string& scenario = m_game->get_game_data().m_scenario_name;
    // Setting bit 0x20 lowers ASCII capitals, so "Past" and "PAST" match too. The size test comes
    // first and keeps the four indices in range.
    const bool past = scenario.size() == 4 && (scenario[0] | 0x20) == 'p' && (scenario[1] | 0x20) == 'a' &&
                      (scenario[2] | 0x20) == 's' && (scenario[3] | 0x20) == 't';
    // While paused, satellites disappear rather than freeze, and their angles do not advance.
    // Their step is multiplied by the game speed, unlike the planet's turn in tick_spin.
    if (!m_game->is_paused() && !past) {
        draw_satellites(dt * static_cast<float>(m_game->speed()), target);
        target.flush(true, false);
    }
    draw_lens_flares(target);
    target.flush(true, false);
    ++m_frame_index;
}

void gathering_ui::draw_satellites(float dt, canvas& target)
{
    const object* sun = m_sun.get();
    const game_config* config = game_config::instance();
    if (!sun) return;
    const engine::gfx::camera& camera = helpers::main_camera();
    const glm::vec3 s = sun->position();
    const glm::vec3 c = camera.position();
    const object* planet = m_planet.get();
    const auto* collider = planet ? planet->get_component<engine::gfx::sphere_collider>() : nullptr;
    glm::vec2 resolution;
    const bool sized = scaled_resolution(resolution);
    for (satellite& sat : m_satellites) {
        // The angle, in degrees, advances before the drawing checks, so a satellite hidden by the
        // planet or lacking its sprite keeps moving along its orbit.
        sat.m_time += sat.m_speed * 0.4f * dt;
        const glm::vec3 p = glm::angleAxis(glm::radians(sat.m_time), sat.m_direction) * sat.m_position;
        if (!sized || !config || !config->satellite_texture) continue;
        const glm::vec3 v = camera.world_to_viewport_point(p);
        const float distance = glm::length(c - p);
        if (distance <= 0) continue;
        const glm::vec2 size = 0.05f * glm::vec2(resolution.x / resolution.y, 1.0f) / distance;
        // A hit before the satellite means the planet hides it. With the camera 2.2 from the
        // centre and a planet of radius 1, the surface is 1.2 away: a satellite straight ahead at
        // 1.1 is drawn, one behind the planet at 3.3 is not.
        if (collider && collider->raycast({c, (p - c) / distance}, distance)) continue;
        const float lit = glm::length(s) > 0 ? glm::dot(glm::normalize(s), glm::normalize(p)) : 0.0f;
        // Opacity follows the cosine between satellite and sun directions from the origin: 0.5 on
        // the night side, 0.8 at a cosine of 0.3, and full from 0.5 up, within 60 degrees of the
        // sun.
        const float alpha = math::saturate(std::max(0.0f, lit) + 0.5f);
        use_texture(target, config->satellite_texture->texture);
        target.render_quad_rotated(glm::vec2(v.x, v.y), size, 0, *config->satellite_texture, glm::vec4(1, 1, 1, alpha),
                                   0);
    }
}

// Draws up to five flares on the line from the sun's viewport point through the screen centre.
// There are none when the sun is behind the camera, outside the view or covered by the planet.
void gathering_ui::draw_lens_flares(canvas& target)
{
    const object* sun = m_sun.get();
    const game_config* config = game_config::instance();
    if (!sun || !config) return;
    const engine::gfx::camera& camera = helpers::main_camera();
    const glm::vec3 s = sun->position();
    const glm::vec3 v = camera.world_to_viewport_point(s);
    if (v.z < 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return;
    const object* planet = m_planet.get();
    if (const auto* collider = planet ? planet->get_component<engine::gfx::sphere_collider>() : nullptr) {
        const glm::vec3 c = camera.position();
        const glm::vec3 towards = s - c;
        if (glm::length(towards) > 0 && collider->raycast({c, glm::normalize(towards)}, 100000)) return;
    }
    glm::vec2 resolution;
    if (!scaled_resolution(resolution)) return;
    const glm::vec2 a(v.x, v.y);
    // The sun's point mirrored through the centre: (0.8, 0.6) gives (0.2, 0.4).
    const glm::vec2 b(1 - v.x, 1 - v.y);
    // Flares weaken as the sun nears the edge: 0.2 from the centre leaves 0.7, and from two thirds
    // on nothing is left. Flare 0, at the sun itself, is exempt and stays white.
    const float fade = 1 - math::saturate(1.5f * glm::length(a - glm::vec2(0.5f)));
    const game_config::sprite_ref* sprites[] = {&config->lens_flare_0, &config->lens_flare_1, &config->lens_flare_2,
                                                &config->lens_flare_3, &config->lens_flare_4};
    const float sizes[] = {config->lens_flare_size_0, config->lens_flare_size_1, config->lens_flare_size_2,
                           config->lens_flare_size_3, config->lens_flare_size_4};
    float k = 0.5f;
    for (int i = 0; i < 5; ++i) {
        const game_config::sprite_ref& sprite = *sprites[i];
        if (!sprite) continue;
        // The width is corrected for the screen's shape so flares stay square: at 1080 by 1920,
        // size 0.1 becomes 0.178 wide and 0.1 high, 192 pixels each way.
        const glm::vec2 size = sizes[i] * glm::vec2(resolution.y / resolution.x, 1.0f);
        // With all five sprites present k runs 0.5, 0.7, 0.9, 1.1, 1.3, so the weights are 0,
        // 0.14, 0.36, 0.66 and 1.04: the gaps widen away from the sun.
        const glm::vec2 centre = math::lerp(a, b, k * static_cast<float>(i) / 5.0f);
        centred_quad(target, centre, size, *sprite, i == 0 ? white : glm::vec4(1, 1, 1, fade), 0);
        target.flush(true, false);
        k += 0.2f;
    }
}

} // namespace endfall

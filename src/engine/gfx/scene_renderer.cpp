// The scene's draw pass.
#include "engine/gfx/scene_renderer.hpp"

#include "engine/scene/world.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::gfx {

camera_component* main_camera(const scene::world& world)
{
    camera_component* best = nullptr;
    for (camera_component* c : world.find_components<camera_component>())
        if (c->is_active_and_enabled() && (!best || c->m_depth < best->m_depth)) best = c;
    return best;
}

void render_world(renderer& r, const scene::world& world, const camera& cam, render_target& target)
{
    r.set_target(&target);
    const rect pixels = cam.pixel_rect();
    const pixel_rect viewport{static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)),
                              static_cast<int>(std::lround(pixels.width)), static_cast<int>(std::lround(pixels.height))};
    r.set_viewport(viewport);
    r.set_scissor(viewport);
    r.clear(cam.m_clear ? std::optional<glm::vec4>(cam.m_background) : std::nullopt, true);
    r.set_scissor(std::nullopt);
    r.set_camera(&cam);

    r.set_global_vector("u_camera_position", glm::vec4(cam.position(), 1));
    glm::vec4 light_position(0, 0, 0, 0), light_color(1);
    for (light* l : world.find_components<light>()) {
        if (!l->is_active_and_enabled()) continue;
        light_position = glm::vec4(l->owner().position(), 1);
        light_color = glm::vec4(glm::vec3(l->m_color) * l->m_intensity, 1);
        break;
    }
    r.set_global_vector("u_light_position", light_position);
    r.set_global_vector("u_light_color", light_color);
    r.set_global_vector("u_time", glm::vec4(static_cast<float>(world.time().time), 0, 0, 0));

    std::vector<mesh_renderer*> drawn = world.find_components<mesh_renderer>();
    std::stable_sort(drawn.begin(), drawn.end(), [](auto* a, auto* b) { return a->m_order < b->m_order; });
    for (mesh_renderer* m : drawn) {
        if (!m->is_active_and_enabled()) continue;
        m->shared_material(); // builds mesh and material on first use
        const material* active = m->active_material();
        if (!active || !m->m_mesh) continue;
        r.set_pass(*active);
        r.draw_mesh(*m->m_mesh, m->owner().world_matrix());
    }
}

render_target& frame_renderer::render_camera(const scene::world& world)
{
    const glm::ivec2 screen = m_renderer.screen_size();
    m_image.resize(screen.x, screen.y);
    if (camera_component* cam = main_camera(world)) {
        render_world(m_renderer, world, *cam, m_image);
    } else {
        m_renderer.set_target(&m_image);
        m_renderer.clear(glm::vec4(0, 0, 0, 1), true);
    }
    return m_image;
}

void frame_renderer::post_render(scene::world& world)
{
    const std::uint64_t blits = m_renderer.stats().blits;
    world.render_image(&m_image, nullptr);
    if (m_renderer.stats().blits == blits) m_renderer.blit(m_image, nullptr);
}

} // namespace engine::gfx

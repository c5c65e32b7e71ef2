// The scene's draw pass.
#include "engine/gfx/scene_renderer.hpp"

#include "engine/scene/world.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::gfx {
namespace {

// The components of one kind, gathered into a list kept from frame to frame (drawing happens on the
// main thread only), so a steady frame allocates nothing.
template <class T>
std::vector<T*>& gather(const scene::world& world, std::vector<T*>& into)
{
    // Clearing a vector keeps its capacity. The returned list holds plain pointers and lasts only
    // until the next gather into the same vector, so it must not be kept across frames.
    into.clear();
    for (const auto& root : world.roots()) root->get_components_in_children<T>(into);
    return into;
}

std::vector<camera_component*> s_cameras;
std::vector<light*> s_lights;
std::vector<mesh_renderer*> s_drawn;

} // namespace

camera_component* main_camera(const scene::world& world)
{
    camera_component* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: depths 1, 0, 0 pick the second.
    for (camera_component* c : gather(world, s_cameras))
        if (c->is_active_and_enabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

void render_world(renderer& r, const scene::world& world, const camera& cam, render_target& target)
{
    // Has to come before the viewport and scissor calls, as it resets both to the whole target.
    r.set_target(&target);
    const rect pixels = cam.pixel_rect();
    // Rounds to the nearest pixel, so a float result such as 799.9999 becomes 800 and not 799.
    const pixel_rect viewport{static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)),
                              static_cast<int>(std::lround(pixels.width)),
                              static_cast<int>(std::lround(pixels.height))};
    r.set_viewport(viewport);
    // In OpenGL a clear ignores the viewport but obeys the scissor, so the scissor is what keeps
    // the clear inside the camera's rectangle. It is lifted again right after.
    r.set_scissor(viewport);
    // With m_clear off the colours already in the target stay, but depth is cleared either way, so
    // earlier depth cannot hide this camera's meshes.
    r.clear(cam.m_clear ? std::optional<glm::vec4>(cam.m_background) : std::nullopt, true);
    r.set_scissor(std::nullopt);
    r.set_camera(&cam);

    // The globals are set before the draw loop because shaders receive them at set_pass.
    r.set_global_vector("u_camera_position", glm::vec4(cam.position(), 1));
    // These values stand when no light is active: a position with w 0 and white.
    glm::vec4 light_position(0, 0, 0, 0), light_color(1);
    for (light* l : gather(world, s_lights)) {
        if (!l->is_active_and_enabled()) continue;
        light_position = glm::vec4(l->owner().position(), 1);
        // Intensity scales red, green and blue only: (1, 0.5, 0) at intensity 2 becomes (2, 1, 0)
        // with alpha 1. The colour's own alpha is not used.
        light_color = glm::vec4(glm::vec3(l->color) * l->intensity, 1);
        break;
    }
    r.set_global_vector("u_light_position", light_position);
    r.set_global_vector("u_light_color", light_color);
    r.set_global_vector("u_time", glm::vec4(static_cast<float>(world.time().time), 0, 0, 0));

    // Only a strictly greater order moves an entry, so orders 1, 0, 1, 0 come out as second,
    // fourth, first, third.
    std::vector<mesh_renderer*>& drawn = gather(world, s_drawn);
    // Insertion sort: stable without the buffer std::stable_sort allocates; a scene has few renderers.
    for (size_t i = 1; i < drawn.size(); ++i)
        for (size_t j = i; j > 0 && drawn[j - 1]->order > drawn[j]->order; --j) std::swap(drawn[j - 1], drawn[j]);
    for (mesh_renderer* m : drawn) {
        if (!m->is_active_and_enabled()) continue;
        m->shared_material(); // builds mesh and material on first use
        const material* active = m->active_material();
        // A renderer that lacks a material or a mesh is passed over, since both are dereferenced
        // below.
        if (!active || !m->m_mesh) continue;
        r.set_pass(*active);
        r.draw_mesh(*m->m_mesh, m->owner().world_matrix());
    }
}

namespace {

// FNV-1a over the bytes of each value.
class digest {
public:
    template <class T>
    void add(const T& value)
    {
        // Hashes the value as it lies in memory, so a pointer counts by its address and not by
        // what it points to. Types with padding do not belong here, as their unused bytes may
        // differ between equal values.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ull;
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t scene_digest(const scene::world& world, glm::ivec2 screen)
{
    digest d;
    d.add(screen);
    // Without an active camera none of these values enter the hash. The order of the add calls
    // matters throughout, because each byte is mixed into the result of those before it.
    if (const camera_component* cam = main_camera(world)) {
        d.add(cam->camera_to_world());
        d.add(cam->m_orthographic);
        d.add(cam->m_orthographic_size);
        d.add(cam->m_field_of_view);
        d.add(cam->m_near);
        d.add(cam->m_far);
        d.add(cam->m_rect);
        d.add(cam->m_background);
        d.add(cam->m_clear);
    }
    for (const light* l : gather(world, s_lights)) {
        // Inactive lights are hashed too, along with their flag, so switching one on or off
        // changes the digest.
        d.add(l->is_active_and_enabled());
        d.add(l->owner().position());
        d.add(l->color);
        d.add(l->intensity);
    }
    for (const mesh_renderer* m : gather(world, s_drawn)) {
        d.add(m->is_active_and_enabled());
        d.add(m->order);
        // Null until the material is first built, so the digest taken before a renderer's first
        // draw differs from the one after it.
        d.add(m->active_material());
        d.add(m->m_mesh.get());
        d.add(m->owner().world_matrix());
    }
    return d.value();
}

render_target& frame_renderer::render_camera(const scene::world& world)
{
    const glm::ivec2 screen = m_renderer.screen_size();
    // Does nothing while the size is unchanged; a screen of 0 by 0 becomes an image of 1 by 1.
    m_image.resize(screen.x, screen.y);
    if (camera_component* cam = main_camera(world)) {
        render_world(m_renderer, world, *cam, m_image);
    } else {
        // Binds the image as render_world would, so the post-render step finds the same target
        // with or without a camera.
        m_renderer.set_target(&m_image);
        m_renderer.clear(glm::vec4(0, 0, 0, 1), true);
    }
    return m_image;
}

void frame_renderer::post_render(scene::world& world)
{
    // The blit counter tells whether a behaviour made a copy: 4 before and 4 after means none did,
    // so the copy is made here. The statistics must therefore not be reset during render_image.
    const std::uint64_t blits = m_renderer.stats().blits;
    world.render_image(&m_image, nullptr);
    if (m_renderer.stats().blits == blits) m_renderer.blit(m_image, nullptr);
}

} // namespace engine::gfx

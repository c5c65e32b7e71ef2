// Input to pointers, the draw pass to the renderer, and the scripted-input locator.
#include "engine/ui/ui_system.hpp"

#include "engine/gfx/renderer.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/draw_pass.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

#include <algorithm>
#include <utility>

namespace engine::ui {

ui_system::ui_system(scene::world& w) : m_world(&w), m_events(w)
{
}

void ui_system::process_input(const input::input_state& in)
{
    set_screen_size(glm::vec2(in.screen_size()));
    if (in.focus_lost_this_frame()) {
        m_events.cancel_all();
        return;
    }
    bool mouse_touch = false;
    for (const input::touch& t : in.touches()) {
        const int id = t.from_mouse ? mouse_pointer : t.id;
        mouse_touch = mouse_touch || t.from_mouse;
        switch (t.phase) {
        case input::touch_phase::began: m_events.pointer_down(id, t.position); break;
        case input::touch_phase::moved:
        case input::touch_phase::stationary: m_events.pointer_move(id, t.position); break;
        case input::touch_phase::ended: m_events.pointer_up(id, t.position); break;
        case input::touch_phase::canceled: m_events.pointer_cancel(id); break;
        }
    }
    // Without a mouse there is nothing to hover, and no hit test to make every frame.
    if (!mouse_touch && in.mouse_seen()) m_events.pointer_move(mouse_pointer, in.mouse_position());
    if (in.scroll_delta() != glm::vec2(0.0f)) m_events.scroll(in.mouse_position(), in.scroll_delta());
}

namespace {

bool same_vertex(const ui_vertex& a, const ui_vertex& b)
{
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

bool same_batch(const draw_batch& a, const draw_batch& b)
{
    return a.texture == b.texture && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip) &&
           a.first_vertex == b.first_vertex && a.vertex_count == b.vertex_count;
}

} // namespace

const draw_list& ui_system::build(glm::vec2 screen)
{
    set_screen_size(screen);
    std::swap(m_list, m_previous);
    std::swap(m_versions, m_previous_versions);
    draw_ui(*m_world, m_list);
    m_versions.clear();
    for (const draw_batch& batch : m_list.batches) m_versions.push_back(batch.texture ? batch.texture->version() : 0);
    m_changed = !std::ranges::equal(m_list.vertices, m_previous.vertices, same_vertex) ||
                !std::ranges::equal(m_list.batches, m_previous.batches, same_batch) ||
                m_versions != m_previous_versions;
    return m_list;
}

void ui_system::draw(gfx::renderer& r)
{
    build(glm::vec2(r.target_size()));
    draw_built(r);
}

void ui_system::draw_built(gfx::renderer& r)
{
    if (!m_renderer) m_renderer = std::make_unique<ui_renderer>();
    m_renderer->draw(r, m_list, r.target_size());
}

void install_object_locator()
{
    input::set_object_locator([](const scene::object& target) -> std::optional<glm::vec2> {
        if (!target.active_in_hierarchy()) return std::nullopt;
        const glm::vec2 p = rect_transform_center(target);
        const glm::vec2 screen = screen_size();
        if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) return std::nullopt;
        return p;
    });
}

} // namespace engine::ui

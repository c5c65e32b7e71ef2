// Dragging, wheel steps, inertia and the clamping of a scroll view's content.
#include "engine/ui/scroll_view.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace engine::ui {

rect_transform* scroll_view::view() const
{
    if (rect_transform* v = viewport.get()) return v;
    return owner().get_component<rect_transform>();
}

// Both boxes are expressed in the space of the content's parent, where anchored_position is
// measured too, so their differences can be added to it directly. Returns false without content, a
// view or a parent for the content.
bool scroll_view::boxes(glm::vec2& cmin, glm::vec2& cmax, glm::vec2& vmin, glm::vec2& vmax) const
{
    rect_transform* c = content.get();
    rect_transform* v = view();
    if (!c || !v || !c->owner().parent()) return false;
    const scene::object& space = *c->owner().parent();
    auto to_space = [&](const std::array<glm::vec3, 4>& corners, glm::vec2& lo, glm::vec2& hi) {
        lo = glm::vec2(1e30f);
        hi = glm::vec2(-1e30f);
        for (const glm::vec3& p : corners) {
            glm::vec2 q(0.0f);
            world_to_local_2d(space, glm::vec2(p), q);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    };
    // world_corners lays out first, so a change just made to anchored_position is already in these
    // boxes.
    to_space(c->world_corners(), cmin, cmax);
    to_space(v->world_corners(), vmin, vmax);
    return true;
}

glm::vec2 scroll_view::clamp_offset() const
{
    glm::vec2 cmin, cmax, vmin, vmax;
    if (!boxes(cmin, cmax, vmin, vmax)) return glm::vec2(0.0f);
    glm::vec2 offset(0.0f);
    // x: keep the left edge in when the content is narrower; y: keep the top edge in.
    if (horizontal) {
        if (cmax.x - cmin.x <= vmax.x - vmin.x)
            offset.x = vmin.x - cmin.x;
        else if (cmin.x > vmin.x)
            offset.x = vmin.x - cmin.x;
        else if (cmax.x < vmax.x)
            offset.x = vmax.x - cmax.x;
    }
    if (vertical) {
        // With a view from 0 to 500 and content 1200 tall, a content top at 480 gives +20, and a
        // top at 1300 leaves the bottom at 100 and gives -100. Content that fits is pinned to the
        // top edge.
        if (cmax.y - cmin.y <= vmax.y - vmin.y)
            offset.y = vmax.y - cmax.y;
        else if (cmax.y < vmax.y)
            offset.y = vmax.y - cmax.y;
        else if (cmin.y > vmin.y)
            offset.y = vmin.y - cmin.y;
    }
    return offset;
}

void scroll_view::move_content(glm::vec2 delta)
{
    rect_transform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->anchored_position += delta;
    // The clamp must follow the move, because clamp_offset measures the content where it now
    // stands.
    c->anchored_position += clamp_offset();
}

glm::vec2 scroll_view::screen_to_content_units(glm::vec2 pixels) const
{
    rect_transform* c = content.get();
    if (!c || !c->owner().parent()) return pixels;
    const scene::object& space = *c->owner().parent();
    glm::vec2 a(0.0f), b(0.0f);
    // Subtracting two mapped points cancels the parent's translation and keeps its scale and
    // rotation: under a scale of 0.5, 10 pixels become 20 units. A parent scaled to nothing gives
    // no movement.
    if (!world_to_local_2d(space, glm::vec2(0.0f), a) || !world_to_local_2d(space, pixels, b)) return glm::vec2(0.0f);
    return b - a;
}

glm::vec2 scroll_view::normalized_position() const
{
    glm::vec2 cmin, cmax, vmin, vmax;
    if (!boxes(cmin, cmax, vmin, vmax)) return glm::vec2(0.0f);
    glm::vec2 out(0.0f);
    // The distance the content can travel; zero or less means it fits, and that axis reports 0.
    // With 800 units of room and the content top 200 above the view's, y is 0.25.
    const glm::vec2 room = (cmax - cmin) - (vmax - vmin);
    if (room.x > 0) out.x = (vmin.x - cmin.x) / room.x;
    if (room.y > 0) out.y = (cmax.y - vmax.y) / room.y;
    return glm::clamp(out, glm::vec2(0.0f), glm::vec2(1.0f));
}

void scroll_view::set_normalized_position(glm::vec2 p)
{
    glm::vec2 cmin, cmax, vmin, vmax;
    if (!boxes(cmin, cmax, vmin, vmax)) return;
    const glm::vec2 room = glm::max((cmax - cmin) - (vmax - vmin), glm::vec2(0.0f));
    const glm::vec2 now = normalized_position();
    const glm::vec2 t = glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
    // Going towards 1 moves the content left in x but up in y, hence the opposite signs. From 0.25
    // to 0.75 with 800 units of room, the content rises by 400. move_content drops the share of a
    // disabled axis.
    move_content(glm::vec2(-(t.x - now.x) * room.x, (t.y - now.y) * room.y));
}

void scroll_view::start()
{
    if (content) content->anchored_position += clamp_offset();
}

void scroll_view::late_update(float)
{
    const float dt = owner_world().time().unscaled_delta;
    if (m_dragging || dt <= 0) return;
    if (inertia && glm::length(m_velocity) > 1.0f) {
        // The power makes the decay independent of frame length: at a rate of 0.135, two
        // half-second steps keep about 0.367 each, which together is the same 0.135 as one full
        // second.
        m_velocity *= std::pow(deceleration_rate, dt);
        const glm::vec2 before = content ? content->anchored_position : glm::vec2(0.0f);
        move_content(m_velocity * dt);
        // Stop against an edge instead of pushing into it.
        if (content) {
            // Compares positions after clamping, so an axis held at its limit loses its speed
            // while the other may glide on.
            const glm::vec2 moved = content->anchored_position - before;
            if (std::abs(moved.x) < 1e-3f) m_velocity.x = 0;
            if (std::abs(moved.y) < 1e-3f) m_velocity.y = 0;
        }
    } else {
        m_velocity = glm::vec2(0.0f);
    }
}

void scroll_view::on_begin_drag(pointer_event&)
{
    // While this is set, late_update leaves the content to the pointer. Clearing the velocity also
    // ends a glide that was still running.
    m_dragging = true;
    m_velocity = glm::vec2(0.0f);
}

void scroll_view::on_drag(pointer_event& e)
{
    const glm::vec2 delta = screen_to_content_units(e.delta);
    move_content(delta);
    const float dt = owner_world().time().unscaled_delta;
    // Averages the old velocity with this event's speed to soften jitter. From rest, 20 units in
    // 0.02 s is 1000 units a second, so the velocity becomes 500, then 750 if the next event is as
    // fast. This is what the glide starts from after release.
    if (dt > 0) m_velocity = glm::mix(m_velocity, delta / dt, 0.5f);
}

void scroll_view::on_end_drag(pointer_event&)
{
    m_dragging = false;
}

void scroll_view::on_scroll(pointer_event& e)
{
    // Wheel away from the player shows what is above: the content moves down.
    glm::vec2 step = e.scroll_delta * scroll_sensitivity;
    step.y = -step.y;
    // A purely horizontal view is driven by the wheel's y. The second negation undoes the one
    // above: one step of +1 at sensitivity 60 moves the content 60 to the right.
    if (!vertical && horizontal) step = glm::vec2(-step.y, 0.0f);
    // A wheel step replaces a running glide instead of adding to it.
    m_velocity = glm::vec2(0.0f);
    move_content(step);
}

} // namespace engine::ui

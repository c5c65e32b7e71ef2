// Hit tests and pointer event delivery (see event_system.hpp for the rules).
#include "engine/ui/event_system.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/draw_pass.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine::ui {

bool pointer_event::hits_object(const scene::object* o) const
{
    return o && std::any_of(hits.begin(), hits.end(), [&](const raycast_hit& h) { return h.object == o; });
}

// Hits arrive in draw order, bottom to top, and are reversed so that hits.front() is the topmost.
// A mask's hidden graphic counts too, as v.drawn is not asked; a graphic without a rect_transform
// cannot be hit.
void raycast_all(const scene::world& w, glm::vec2 position, std::vector<raycast_hit>& out)
{
    out.clear();
    layout_all(w);
    for_each_graphic(w, [&](const visited_graphic& v) {
        if (!v.target->raycast_target || !v.blocks_raycasts) return;
        if (v.clip && !v.clip->contains(position)) return;
        const rect_transform* r = v.target->rect();
        if (!r || !r->laid_out_contains(position)) return;
        out.push_back({v.target, &v.target->owner()});
    });
    rect_transform::begin_layout_pass(); // the pass's layout stamps end with it
    std::reverse(out.begin(), out.end());
}

std::vector<raycast_hit> raycast_all(const scene::world& w, glm::vec2 position)
{
    std::vector<raycast_hit> out;
    raycast_all(w, position, out);
    return out;
}

scene::object* deliver_click(scene::object* target, pointer_event& event)
{
    return execute_hierarchy<pointer_click_handler>(target,
                                                    [&](pointer_click_handler& h) { h.on_pointer_click(event); });
}

// Fills the event from the state before it: delta is taken from the old p.position, which is
// overwritten only afterwards. From (100, 50) to (104, 47) the delta is (4, -3). Callers give the
// hit list back with recycle() once the handlers have run.
pointer_event event_system::make_event(int pointer_id, pointer_state& p, glm::vec2 position)
{
    pointer_event e;
    e.hits = std::move(m_spare_hits); // its buffer, so that a steady frame allocates nothing
    e.pointer_id = pointer_id;
    e.position = position;
    e.delta = position - p.position;
    e.press_position = p.press_position;
    e.dragging = p.dragging;
    e.pointer_press = p.press;
    raycast_all(*m_world, position, e.hits);
    p.position = position;
    return e;
}

scene::object* event_system::hovered(int pointer_id) const
{
    auto it = m_pointers.find(pointer_id);
    if (it == m_pointers.end() || it->second.entered.empty()) return nullptr;
    return it->second.entered.front().get();
}

void event_system::recycle(pointer_event& e)
{
    m_spare_hits = std::move(e.hits);
}

// Compares the old chain of hovered objects with the new one and notifies just the difference.
// Going from button A to button B in one window, A gets an exit and B an enter, while the window,
// in both chains, hears nothing. A null `over` exits everything.
void event_system::update_hover(pointer_state& p, pointer_event& e, scene::object* over)
{
    // The chains swap buffers with the spare ones, so that a steady frame allocates nothing.
    std::vector<scene::handle<scene::object>> now = std::move(m_spare_now);
    now.clear();
    for (scene::object* o = over; o; o = o->parent()) now.emplace_back(o);
    // Exit what is no longer under the pointer (deepest first), then enter what is new.
    for (auto& h : p.entered) {
        scene::object* o = h.get();
        if (o && std::find(now.begin(), now.end(), h) == now.end())
            execute<pointer_exit_handler>(o, [&](pointer_exit_handler& x) { x.on_pointer_exit(e); });
    }
    std::vector<scene::handle<scene::object>> before = std::move(p.entered);
    p.entered = std::move(m_spare_entered);
    // Copied rather than moved, because `now` is still walked below; stored before the enter
    // handlers run, so hovered() already gives them the new object.
    p.entered.assign(now.begin(), now.end());
    for (auto& h : now) {
        scene::object* o = h.get();
        if (o && std::find(before.begin(), before.end(), h) == before.end())
            execute<pointer_enter_handler>(o, [&](pointer_enter_handler& x) { x.on_pointer_enter(e); });
    }
    m_spare_now = std::move(now);
    m_spare_entered = std::move(before);
}

void event_system::pointer_down(int id, glm::vec2 position)
{
    // A second down without an up ends the earlier press first. This must precede the lookup
    // below, since pointer_up erases the entry of a touch.
    if (auto it = m_pointers.find(id); it != m_pointers.end() && it->second.down) pointer_up(id, it->second.position);
    pointer_state& p = m_pointers[id];
    // Set before make_event, so that the delta of a down is zero.
    p.position = position;
    p.press_position = position;
    pointer_event e = make_event(id, p, position);
    scene::object* over = e.hits.empty() ? nullptr : e.hits.front().object;
    update_hover(p, e, over);
    p.down = true;
    p.dragging = false;
    p.eligible_for_click = true;
    p.raw_press = over;
    scene::object* pressed =
        execute_hierarchy<pointer_down_handler>(over, [&](pointer_down_handler& h) { h.on_pointer_down(e); });
    // With no down handler the nearest click handler counts as pressed, so that pointer_up can
    // match it for the click.
    if (!pressed) pressed = handler_in_hierarchy<pointer_click_handler>(over);
    p.press = pressed;
    p.drag = handler_in_hierarchy<begin_drag_handler>(over);
    if (!p.drag) p.drag = handler_in_hierarchy<drag_handler>(over);
    recycle(e);
}

void event_system::pointer_move(int id, glm::vec2 position)
{
    // Hit-tested again even when the pointer has not moved: a window may have opened under it.
    pointer_state& p = m_pointers[id];
    pointer_event e = make_event(id, p, position);
    if (id == mouse_pointer || p.down) update_hover(p, e, e.hits.empty() ? nullptr : e.hits.front().object);
    if (!p.down) {
        recycle(e);
        return;
    }
    // Measured from the press, not from the last move: a press at (100, 100) becomes a drag at
    // (106, 108), exactly 10 pixels away with the default threshold.
    if (!p.dragging && p.drag && glm::distance(position, p.press_position) >= drag_threshold) {
        p.dragging = true;
        e.dragging = true;
        // The press gives way to the drag: its object is released and will not be clicked.
        if (scene::object* pressed = p.press.get(); pressed && pressed != p.drag.get())
            execute<pointer_up_handler>(pressed, [&](pointer_up_handler& h) { h.on_pointer_up(e); });
        // An object that is both pressed and dragged stays pressed and may still be clicked on
        // release.
        if (p.press.get() != p.drag.get()) {
            p.eligible_for_click = false;
            p.press.reset();
        }
        execute<begin_drag_handler>(p.drag.get(), [&](begin_drag_handler& h) { h.on_begin_drag(e); });
    }
    if (p.dragging) execute<drag_handler>(p.drag.get(), [&](drag_handler& h) { h.on_drag(e); });
    recycle(e);
}

// Sends up, click and end of drag in that order and clears the press only afterwards, as those
// steps read it. An id that is not down is ignored.
void event_system::pointer_up(int id, glm::vec2 position)
{
    auto it = m_pointers.find(id);
    if (it == m_pointers.end() || !it->second.down) return;
    pointer_state& p = it->second;
    pointer_event e = make_event(id, p, position);
    scene::object* over = e.hits.empty() ? nullptr : e.hits.front().object;
    if (scene::object* pressed = p.press.get())
        execute<pointer_up_handler>(pressed, [&](pointer_up_handler& h) { h.on_pointer_up(e); });
    if (p.eligible_for_click) {
        // Read from the handle again, as the up handler may have destroyed the object. The release
        // must be over the same click handler that was pressed.
        scene::object* pressed = p.press.get();
        if (pressed && pressed == handler_in_hierarchy<pointer_click_handler>(over))
            execute<pointer_click_handler>(pressed, [&](pointer_click_handler& h) { h.on_pointer_click(e); });
    }
    if (p.dragging) execute<end_drag_handler>(p.drag.get(), [&](end_drag_handler& h) { h.on_end_drag(e); });
    p.down = false;
    p.dragging = false;
    p.eligible_for_click = false;
    p.press.reset();
    p.raw_press.reset();
    p.drag.reset();
    // A finger that lifts is no longer over anything; the mouse stays where it is.
    if (id != mouse_pointer) {
        // The exits need the entry, so it is erased last; `p` refers into the map and must not be
        // used after that.
        update_hover(p, e, nullptr);
        m_pointers.erase(id);
    } else {
        update_hover(p, e, over);
    }
    recycle(e);
}

void event_system::scroll(glm::vec2 position, glm::vec2 delta)
{
    pointer_state& p = m_pointers[mouse_pointer];
    pointer_event e = make_event(mouse_pointer, p, position);
    e.scroll_delta = delta;
    scene::object* over = e.hits.empty() ? nullptr : e.hits.front().object;
    execute_hierarchy<scroll_handler>(over, [&](scroll_handler& h) { h.on_scroll(e); });
    recycle(e);
}

// Builds its event without a hit test, so `hits` is empty and delta is zero. The entry is erased
// for the mouse too, which then hovers nothing until its next event.
void event_system::pointer_cancel(int id)
{
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    pointer_state& p = it->second;
    pointer_event e;
    e.pointer_id = id;
    e.position = p.position;
    if (scene::object* pressed = p.press.get(); pressed && p.down)
        execute<pointer_up_handler>(pressed, [&](pointer_up_handler& h) { h.on_pointer_up(e); });
    if (p.dragging) execute<end_drag_handler>(p.drag.get(), [&](end_drag_handler& h) { h.on_end_drag(e); });
    update_hover(p, e, nullptr);
    m_pointers.erase(id);
}

void event_system::cancel_all()
{
    std::vector<int> ids;
    // The ids are copied first, because pointer_cancel erases from the map being walked.
    for (const auto& [id, p] : m_pointers) ids.push_back(id);
    for (int id : ids) pointer_cancel(id);
}

} // namespace engine::ui

// The UI event system: hit tests listing every UI graphic under a screen position (topmost first)
// and pointer events delivered to the objects under pointers: enter, exit, down, up, click, drag
// and scroll. Handlers are interfaces a component derives from; an event goes to the nearest object
// from the one hit up through its ancestors that has a handler for it (every such component of
// that object, if it is active and enabled).
//
// Pointers: a touch exists from its down to its up and its object is entered on down and exited on
// up; the mouse (pointer_id mouse_pointer) also hovers while no button is held. A press that moves
// farther than the drag threshold becomes a drag of the nearest drag handler (a scroll view) and
// loses its click; the pressed object then gets its pointer up at once, so a button in a list does
// not stay pressed while the list scrolls.
#pragma once
#include "engine/scene/handle.hpp"
#include "engine/scene/object.hpp"

#include <glm/vec2.hpp>

#include <unordered_map>
#include <vector>

namespace engine::scene {
class world;
}

namespace engine::ui {

class graphic;

struct raycast_hit {
    graphic* target = nullptr;
    scene::object* object = nullptr;
};

inline constexpr int mouse_pointer = -1;

struct pointer_event {
    int pointer_id = 0;
    glm::vec2 position{0.0f}; // screen pixels, y up
    glm::vec2 delta{0.0f};    // since the last event of this pointer
    glm::vec2 press_position{0.0f};
    glm::vec2 scroll_delta{0.0f}; // wheel steps (y up = away from the player)
    bool dragging = false;
    scene::handle<scene::object> pointer_press; // the object that took the down, if any
    std::vector<raycast_hit> hits;              // every UI graphic under `position`, topmost first

    bool hits_object(const scene::object* o) const;
};

struct pointer_enter_handler {
    virtual ~pointer_enter_handler() = default;
    virtual void on_pointer_enter(pointer_event&) = 0;
};
struct pointer_exit_handler {
    virtual ~pointer_exit_handler() = default;
    virtual void on_pointer_exit(pointer_event&) = 0;
};
struct pointer_down_handler {
    virtual ~pointer_down_handler() = default;
    virtual void on_pointer_down(pointer_event&) = 0;
};
struct pointer_up_handler {
    virtual ~pointer_up_handler() = default;
    virtual void on_pointer_up(pointer_event&) = 0;
};
struct pointer_click_handler {
    virtual ~pointer_click_handler() = default;
    virtual void on_pointer_click(pointer_event&) = 0;
};
struct begin_drag_handler {
    virtual ~begin_drag_handler() = default;
    virtual void on_begin_drag(pointer_event&) = 0;
};
struct drag_handler {
    virtual ~drag_handler() = default;
    virtual void on_drag(pointer_event&) = 0;
};
struct end_drag_handler {
    virtual ~end_drag_handler() = default;
    virtual void on_end_drag(pointer_event&) = 0;
};
struct scroll_handler {
    virtual ~scroll_handler() = default;
    virtual void on_scroll(pointer_event&) = 0;
};

// Every UI graphic under a screen position, topmost (drawn last) first: active graphics that take
// part in hit tests, inside every mask above them, not under a canvas group that lets rays through.
std::vector<raycast_hit> raycast_all(const scene::world& w, glm::vec2 screen_position);
void raycast_all(const scene::world& w, glm::vec2 screen_position, std::vector<raycast_hit>& out);

// The nearest object from `start` upwards that has an active handler H; null when none has.
template <class H>
scene::object* handler_in_hierarchy(scene::object* start)
{
    for (scene::object* o = start; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->alive() && c->is_active_and_enabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Calls `call` on every active handler H of `target` itself; returns whether there was one.
template <class H, class F>
bool execute(scene::object* target, F&& call)
{
    if (!target) return false;
    bool any = false;
    scene::handle<scene::object> alive(target);
    // Copy the list: a handler may add or destroy components (a click that closes its window).
    std::vector<scene::handle<scene::component>> list;
    for (const auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
    for (auto& h : list) {
        scene::component* c = h.get();
        if (!c || !alive || !c->is_active_and_enabled()) continue;
        any = true;
        call(*dynamic_cast<H*>(c));
    }
    return any;
}

// Sends the event to the nearest handler from `start` upwards; returns the object that handled it.
template <class H, class F>
scene::object* execute_hierarchy(scene::object* start, F&& call)
{
    scene::object* target = handler_in_hierarchy<H>(start);
    if (target) execute<H>(target, call);
    return target;
}

// A click as the engine delivers it: to `target` or the nearest ancestor with a click handler.
scene::object* deliver_click(scene::object* target, pointer_event& event);

class event_system {
public:
    explicit event_system(scene::world& w) : m_world(&w) {}

    void pointer_down(int pointer_id, glm::vec2 position);
    void pointer_move(int pointer_id, glm::vec2 position);
    void pointer_up(int pointer_id, glm::vec2 position);
    void scroll(glm::vec2 position, glm::vec2 delta);
    // Ends one pointer without a click (a touch the system took away).
    void pointer_cancel(int pointer_id);
    // Ends every pointer (the window lost focus); pressed objects get their up, no clicks.
    void cancel_all();

    // Pixels a press must move before it becomes a drag.
    float drag_threshold = 10.0f;

    // The object the pointer is over (topmost hit), as last seen.
    scene::object* hovered(int pointer_id) const;
    bool is_pressed(int pointer_id) const { return m_pointers.count(pointer_id) && m_pointers.at(pointer_id).down; }

private:
    struct pointer_state {
        bool down = false;
        bool eligible_for_click = false;
        bool dragging = false;
        glm::vec2 position{0.0f};
        glm::vec2 press_position{0.0f};
        scene::handle<scene::object> press;                // took the down (or the click handler under it)
        scene::handle<scene::object> raw_press;            // the object hit at down
        scene::handle<scene::object> drag;                 // nearest drag handler at down
        std::vector<scene::handle<scene::object>> entered; // hovered object and its ancestors
    };
    pointer_event make_event(int pointer_id, pointer_state& p, glm::vec2 position);
    void update_hover(pointer_state& p, pointer_event& e, scene::object* over);
    // Gives the event's hit list back for the next event to reuse.
    void recycle(pointer_event& e);

    scene::world* m_world;
    std::unordered_map<int, pointer_state> m_pointers;
    // Buffers that events and hover chains take and give back, so a steady frame allocates nothing.
    std::vector<raycast_hit> m_spare_hits;
    std::vector<scene::handle<scene::object>> m_spare_now;
    std::vector<scene::handle<scene::object>> m_spare_entered;
};

} // namespace engine::ui

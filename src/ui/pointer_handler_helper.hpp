// The behaviour on a window's root that turns pointer events on the root into callbacks, ignoring
// events over the excluded object (usually the panel, so only the backdrop closes the window).
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/ui/event_system.hpp"

#include <functional>

namespace endfall {

class pointer_handler_helper : public engine::scene::behaviour,
                               public engine::ui::pointer_enter_handler,
                               public engine::ui::pointer_exit_handler,
                               public engine::ui::pointer_down_handler,
                               public engine::ui::pointer_up_handler {
public:
    using callback = std::function<void(engine::ui::pointer_event&)>;

    engine::scene::handle<engine::scene::object> exclude_object;
    callback m_OnPointerEnter;
    callback m_OnPointerExit;
    callback m_OnPointerDown;
    callback m_OnPointerUp;

    bool is_intersect_excluded(const engine::ui::pointer_event& e) const;

    void on_pointer_enter(engine::ui::pointer_event& e) override { forward(m_OnPointerEnter, e); }
    void on_pointer_exit(engine::ui::pointer_event& e) override { forward(m_OnPointerExit, e); }
    void on_pointer_down(engine::ui::pointer_event& e) override { forward(m_OnPointerDown, e); }
    void on_pointer_up(engine::ui::pointer_event& e) override { forward(m_OnPointerUp, e); }

private:
    void forward(const callback& c, engine::ui::pointer_event& e) const;
};

} // namespace endfall

// The tutorial's message windows.
#include "tutorial/tutorial_message_ui.hpp"

#include "ui/menus/window_controls.hpp"

namespace endfall {

// Wires a tutorial message copied from its template, so that its buttons close it and hand control
// back through the callbacks.
tutorial_message_ui::tutorial_message_ui(const char* message_ui_id, std::function<void()> on_ok,
                                         std::function<void()> on_skip)
    : base_ui(message_ui_id)
{
    // With a scaling rect set, destroy() only starts the pop-out, so the callback runs while the
    // window still shrinks.
    m_scaling_rect = find_child("Window");
    on_click(*this, "Window/ok", [this, on_ok = std::move(on_ok)] {
        // Copied to a local so the call does not depend on this closure outliving destroy().
        const auto ok = on_ok;
        destroy();
        if (ok) ok();
    });
    if (engine::scene::object* skip = m_ui->find_path("Window/Skip")) {
        if (on_skip) {
            on_click(*this, "Window/Skip", [this, on_skip = std::move(on_skip)] {
                const auto skip_now = on_skip;
                destroy();
                if (skip_now) skip_now();
            });
        } else {
            skip->set_active(false);
        }
    }
    hide();
}

} // namespace endfall

// The tutorial's message windows: one template per message, whose "ok" closes the window and lets
// the script go on. The first message also offers to skip the whole tutorial.
#pragma once
#include "ui/base_ui.hpp"

#include <functional>

namespace endfall {

class tutorial_message_ui : public base_ui {
public:
    static constexpr const char* message_ui_id_0 = "tutorial_message_0";
    static constexpr const char* message_ui_id_1 = "tutorial_message_1";
    static constexpr const char* message_ui_id_2 = "tutorial_message_2";

    // Built hidden from the template `message_ui_id`; "Window"/"ok" destroys the window, then
    // calls `on_ok`. When the template has "Window"/"Skip" and `on_skip` is given, that button
    // destroys the window and calls `on_skip` instead; without `on_skip` it is hidden.
    tutorial_message_ui(const char* message_ui_id, std::function<void()> on_ok, std::function<void()> on_skip = {});
};

} // namespace endfall

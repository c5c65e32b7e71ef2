// The window that locks the game on the remote configuration's order: the message as plain text
// and no way out.
#pragma once
#include "ui/base_ui.hpp"

#include <string>

namespace endfall {

class locked_ui : public base_ui {
public:
    // `message` is shown as it is given (the caller makes remote text plain and short).
    explicit locked_ui(const std::string& message);
};

// The splash picture; built hidden, nothing in the flow opens it.
class splash_ui : public base_ui {
public:
    splash_ui();
};

} // namespace endfall

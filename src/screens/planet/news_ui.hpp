// The news list: every news item of the play-through shown so far, newest first, one copy of the
// template's row "Entry" each, stacked down the scroll view's content.
#pragma once
#include "screens/planet/event_windows.hpp"

namespace endfall {

class news_ui : public planet_window {
public:
    news_ui(const game& running, std::function<void()> on_exit);
};

} // namespace endfall

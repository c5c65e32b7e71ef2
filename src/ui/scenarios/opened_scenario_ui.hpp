// The announcement of a scenario that a clean win has just opened; it tells the analytics service
// and, when closed, its opener (before the window pops out).
#pragma once
#include "model/scenario.hpp"
#include "ui/base_ui.hpp"

#include <functional>

namespace endfall {

class opened_scenario_ui : public base_ui {
public:
    opened_scenario_ui(const scenario& opened, std::function<void()> on_exit);

private:
    void close();
    std::function<void()> m_on_exit;
};

} // namespace endfall

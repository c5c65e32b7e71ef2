// The small windows around the scenario list: a scenario's description with Play, the notice for a
// scenario that cannot be played yet, the best days per difficulty level, and the difficulty choice;
// Escape closes each as its close control does.
#pragma once
#include "model/scenario.hpp"
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>

namespace endfall {

class endfall_application;

class selected_scenario_ui : public base_ui, public escape_closable {
public:
    // `app` and `scenario_index` are accepted for callers' sake.
    selected_scenario_ui(endfall_application& app, std::function<void()> on_play, const scenario& selected,
                         int scenario_index);
    void close_by_escape() override { destroy(); }

private:
    std::function<void()> m_on_play;
};

class locked_scenario_ui : public base_ui, public escape_closable {
public:
    locked_scenario_ui(endfall_application& app, const scenario& locked);
    void close_by_escape() override { destroy(); }
};

class records_ui : public base_ui, public escape_closable {
public:
    records_ui(endfall_application& app, int scenario_index);
    void close_by_escape() override { destroy(); }
};

// Shows itself.
class difficulty_level_ui : public base_ui, public escape_closable {
public:
    difficulty_level_ui(std::function<void(int)> on_answer, int scenario_index);
    void close_by_escape() override { destroy(); }
};

// The records window's text for one level: the fewest days truncated, or "-" without a record.
std::string record_days_text(const endfall_application& app, const std::string& scenario_name, int difficulty_level);

} // namespace endfall

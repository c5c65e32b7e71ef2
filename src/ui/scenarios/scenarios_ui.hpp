// The scenario list: one entry per catalogue scenario (its picture and its name) that starts a new
// game of it, Back to the start menu, and the ranks button.
#pragma once
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>

namespace endfall {

class endfall_application;

class scenarios_ui : public base_ui, public escape_closable {
public:
    // Entries are named after their scenario ("Adaptive/ScrollView/Viewport/Content/nowadays").
    scenarios_ui(endfall_application& app, std::function<void(int)> on_new_game_by_index,
                 std::function<void()> on_back, std::function<void()> on_leaderboard);
    void close_by_escape() override;

    // The entries' height and the gap between them, in the template's units.
    static constexpr float entry_spacing = 330.0f;

private:
    std::function<void()> m_on_back;
};

} // namespace endfall

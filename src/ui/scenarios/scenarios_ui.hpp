// The scenario list: one entry per catalogue scenario (its picture, its name, the best result at
// level 1 in years and months, the achievements share kept hidden, the lock panel of a scenario
// that cannot be played) that opens the scenario's description with Play; Back to the start
// menu, the ranks window and the achievements window.
#pragma once
#include "engine/scene/handle.hpp"
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {
class text;
}

namespace endfall {

class endfall_application;

class scenarios_ui : public base_ui, public escape_closable {
public:
    // Entries are named after their scenario ("Adaptive/ScrollView/Viewport/Content/nowadays").
    // `on_leaderboard` is accepted for callers' sake.
    scenarios_ui(endfall_application& app, std::function<void(int)> on_new_game_by_index, std::function<void()> on_back,
                 std::function<void()> on_leaderboard);
    ~scenarios_ui() override;
    void close_by_escape() override;

    void show() { base_ui::show(false); }
    using base_ui::show;
    // Empties every entry's completion text (after the achievements window closed).
    void refresh_completions(endfall_application& app);

    // The windows this list opened, newest last; for tests and scripts.
    const std::vector<std::unique_ptr<base_ui>>& opened() const { return m_opened; }

    // The entries' height and the gap between them, in the template's units.
    static constexpr float entry_spacing = 330.0f;

    endfall_application& m_application;
    std::vector<engine::scene::handle<engine::ui::text>> m_scenario_completions;

private:
    // Shows the window made by `make` and keeps it; a broken template is logged and skipped.
    void open(const std::function<std::unique_ptr<base_ui>()>& make);

    std::function<void()> m_on_back;
    std::vector<std::unique_ptr<base_ui>> m_opened;
};

// The entry's best result: "Best result: 1 yr 1 mo" from the record at level 1, empty without one.
std::string best_time_text(const endfall_application& app, const std::string& scenario_name);

} // namespace endfall

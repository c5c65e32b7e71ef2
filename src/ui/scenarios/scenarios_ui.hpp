// The scenario list: one card per catalogue scenario (its sky and emblem, its name, the best
// result at level 1 in years and months, the achievements share kept hidden, the lock of a
// scenario that cannot be played) that opens the scenario's description with Play, laid out in a
// grid that follows the screen's shape; Back to the start menu, the ranks window and the
// achievements window.
#pragma once
#include "engine/scene/handle.hpp"
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <glm/vec2.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {
class rect_transform;
class text;
} // namespace engine::ui

namespace endfall {

class endfall_application;

// Where the cards go in a scroll view's area (canvas units, from its top left): the columns, one
// card's size, each card's centre, and the content's height (the area's, or more when it scrolls).
struct card_grid {
    std::size_t columns = 0;
    glm::vec2 card{0.0f};
    std::vector<glm::vec2> centres;
    float height = 0;
};
card_grid lay_out_card_grid(glm::vec2 area, std::size_t count);

class scenarios_ui : public base_ui, public escape_closable {
public:
    // Entries are named after their scenario ("Adaptive/ScrollView/Viewport/Content/nowadays").
    // `on_leaderboard` is accepted for callers' sake.
    scenarios_ui(endfall_application& app, std::function<void(int)> on_new_game_by_index, std::function<void()> on_back,
                 std::function<void()> on_leaderboard);
    ~scenarios_ui() override;
    void close_by_escape() override;
    void tick_animations(float dt) override;

    void show() { base_ui::show(false); }
    using base_ui::show;
    // Empties every entry's completion text (after the achievements window closed).
    void refresh_completions(endfall_application& app);

    // The windows this list opened, newest last; for tests and scripts.
    const std::vector<std::unique_ptr<base_ui>>& opened() const { return m_opened; }

    endfall_application& m_application;
    std::vector<engine::scene::handle<engine::ui::text>> m_scenario_completions;

private:
    // Shows the window made by `make` and keeps it; a broken template is logged and skipped.
    void open(const std::function<std::unique_ptr<base_ui>()>& make);
    // Places the cards for the viewport's size, when it changed since the last time.
    void lay_out_cards();

    std::function<void()> m_on_back;
    std::vector<std::unique_ptr<base_ui>> m_opened;
    std::vector<engine::scene::handle<engine::scene::object>> m_cards;
    engine::scene::handle<engine::scene::object> m_content;
    engine::scene::handle<engine::ui::rect_transform> m_viewport;
    glm::vec2 m_laid_out_for{-1.0f};
};

// The entry's best result: "Best result: 1 yr 1 mo" from the record at level 1, empty without one.
std::string best_time_text(const endfall_application& app, const std::string& scenario_name);

} // namespace endfall

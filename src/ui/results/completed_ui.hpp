// The window at the end of a won game: how the world ended, the kill speed and the days, the stars
// appearing one by one, and "Cool", which hands the stars to the ranks window (or, with every rank
// earned, goes straight on). DOES NOT decide the stars or the opened scenario (the controller does).
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/scene/routine.hpp"
#include "model/scenario.hpp"
#include "ui/base_ui.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine::ui {
class button;
}

namespace endfall {

class endfall_application;
class game;
class ranks_ui;
class opened_scenario_ui;
class report_ui;

// On the root of the "completed" template: the fade-in, the late confirmation, and the stars.
class completed_helper : public engine::scene::behaviour {
public:
    engine::scene::handle<engine::ui::button> m_button;
    std::vector<engine::scene::handle<engine::scene::object>> m_stars;
    std::vector<engine::scene::handle<engine::scene::object>> m_stars_days;
    std::vector<engine::scene::handle<engine::scene::object>> m_stars_copy;
    std::vector<engine::scene::handle<engine::scene::object>> m_stars_days_copy;

    void wake() override;
    void start() override;
    // Kill-speed stars 1.5 s after the call, 0.5 s apart, then the day stars 0.5 s after those; each
    // shown star is a copy, the last child of `window`.
    void add_stars(int num0, int num1, engine::scene::object& window);
    // Removes one set of star copies (the day stars when `days` is false, the kill-speed stars when
    // true) and calls on_done at once. `target` and `duration` are accepted for callers' sake.
    void fly_stars(engine::scene::object* target, float duration, std::function<void()> on_done, bool days);

private:
    engine::scene::routine show_stars(int num0, int num1, engine::scene::object& window);
    engine::scene::routine show_set(std::vector<engine::scene::handle<engine::scene::object>>& stars,
                                    std::vector<engine::scene::handle<engine::scene::object>>& copies, int n,
                                    engine::scene::object& window);
    engine::scene::routine confirm_later();
};

class completed_ui : public base_ui {
public:
    // The texts come from the game at construction; the window is hidden until show. The game must
    // live as long as the window: its "Report" opens the play-through's report, whose verdict
    // measures the kill speed against `report_kill_speed_bound`.
    completed_ui(endfall_application& app, const game& won, std::optional<scenario> opened_scenario,
                 std::function<void()> on_game_result_ok, int num_to_add, int num_to_add_days,
                 std::int64_t report_kill_speed_bound);
    ~completed_ui() override;

    void show(bool recreate) override;

    // The stars this window still holds (before "Cool") or its ranks window has not added yet go to
    // the progress at once and are saved: for a screen closed early and for quitting.
    void add_remaining_stars();

    ranks_ui* ranks() const { return m_ranks.get(); }
    opened_scenario_ui* opened() const { return m_opened.get(); }
    report_ui* report() const { return m_report.get(); }

    int m_num_to_add = 0;
    int m_num_to_add_days = 0;

private:
    void on_cool();
    void after_ranks();

    endfall_application& m_application;
    std::optional<scenario> m_opened_scenario;
    std::function<void()> m_on_game_result_ok;
    int m_stars_held = 0; // given to the ranks window by "Cool"
    std::unique_ptr<ranks_ui> m_ranks;
    std::unique_ptr<opened_scenario_ui> m_opened;
    const game& m_game;
    std::int64_t m_report_bound = 0;
    std::unique_ptr<report_ui> m_report;
};

// Whether the game counts as lost: humanity escaped before the world was empty.
bool humanity_escaped(const game& g);

} // namespace endfall

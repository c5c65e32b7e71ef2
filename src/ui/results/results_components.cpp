// Registrations of the behaviours of the results and ranks windows, the rank effects, the report's
// chart and the scenario buttons.
#include "ui/results/results_components.hpp"

#include "app/endfall_application.hpp"
#include "app/game_screens.hpp"
#include "app/victory.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/results/completed_ui.hpp"
#include "ui/menus/window_controls.hpp"
#include "ui/results/rank_effects.hpp"
#include "ui/results/ranks_ui.hpp"
#include "ui/results/report_chart.hpp"
#include "ui/scenarios/scenario_button_helper.hpp"

namespace endfall {

// Installs the factory for the results window of a won game, then registers the behaviours that
// the result, rank, report and scenario templates use, with the fields they can set. The two
// halves are guarded separately: the factory by whether one is already set, the registrations by
// whether the registry knows "completed_helper". The factory runs later, when a window is wanted,
// and reads the game from the application at that moment.
void register_results_components(engine::scene::component_registry& reg)
{
    // The controller's results window of a won game, unless one was set before (a test's); its
    // report measures against the scenario's lower kill-speed star bound.
    if (!game_screens().completed)
        game_screens().completed = [](endfall_application& app, const std::optional<scenario>& opened,
                                      std::function<void()> on_ok, int kill_speed_stars,
                                      int days_stars) -> std::unique_ptr<base_ui> {
            // The caller has to accept a null window when there is no game.
            if (!app.m_game) return nullptr;
            const game& won = *app.m_game;
            // Looked up by the scenario's name each time a window is made, so it fits the game
            // just won and not the one present at registration.
            const std::int64_t bound = victory_bounds_for(won.get_game_data().m_scenario_name).kill_speed_low;
            return make_window<completed_ui>(app, won, opened, std::move(on_ok), kill_speed_stars, days_stars, bound);
        };
    // One name stands for the whole set, so "completed_helper" has to be registered together with
    // the others below.
    if (reg.find("completed_helper")) return;
    reg.add<completed_helper>("completed_helper")
        .field("m_button", &completed_helper::m_button)
        .field("m_stars", &completed_helper::m_stars)
        .field("m_stars_days", &completed_helper::m_stars_days);
    reg.add<rank_helper>("rank_helper")
        .field("m_index", &rank_helper::m_index)
        .field("m_image", &rank_helper::m_image)
        .field("m_name", &rank_helper::m_name)
        .field("m_progress", &rank_helper::m_progress)
        .field("m_line", &rank_helper::m_line)
        .field("m_locked_background", &rank_helper::m_locked_background)
        .field("m_unlocked_background", &rank_helper::m_unlocked_background)
        .field("m_star", &rank_helper::m_star)
        .field("m_button", &rank_helper::m_button);
    reg.add<rank_unlocked>("rank_unlocked");
    reg.add<all_ranks_unlocked>("all_ranks_unlocked").field("ok", &all_ranks_unlocked::ok);
    // Inherits what is registered for the graphic base and adds the line width. Series and marks
    // are not fields, since report_ui fills them from the game.
    reg.add<report_chart>("report_chart")
        .inherit<engine::ui::graphic>()
        .field("m_line_width", &report_chart::m_line_width);
    reg.add<scenario_button_helper>("scenario_button_helper")
        .field("m_available", &scenario_button_helper::m_available)
        .field("available_sprite", &scenario_button_helper::available_sprite)
        .field("not_available_sprite", &scenario_button_helper::not_available_sprite);
}

} // namespace endfall

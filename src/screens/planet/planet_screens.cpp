// The makers of the planet screen and its windows for the controller.
#include "screens/planet/planet_screens.hpp"

#include "app/endfall_application.hpp"
#include "app/game_screens.hpp"
#include "engine/device/log.hpp"
#include "model/game.hpp"
#include "model/intermediates.hpp"
#include "screens/planet/event_windows.hpp"
#include "screens/planet/gathering_ui.hpp"
#include "screens/planet/news_ui.hpp"
#include "screens/planet/world_info_ui.hpp"

#include <exception>

namespace endfall {

namespace {

gathering_ui::actions actions_of(endfall_application& app)
{
    gathering_ui::actions a;
    a.on_go_evolving = [&app](int index) { app.on_go_evolving(index); };
    a.on_main_menu = [&app](bool pause) { app.on_game_menu(pause); };
    a.on_show_news = [&app] { app.on_show_news(); };
    a.on_world_info = [&app] { app.on_show_world_info(); };
    // The screen's own windows (points limit, news items, the panels' windows) pause through
    // the controller's count of pausing windows, like every other window of the game.
    a.pause_game = [&app] { app.pause_game(false); };
    a.resume_game = [&app] { app.resume_game(false); };
    return a;
}

// The escape countermeasures bought so far; none (logged) when the tree cannot be read.
std::vector<std::string> bought_escape_nodes(const game& running)
{
    try {
        const intermediates tree(running.m_scenario, running.get_game_data().m_difficulty_level);
        return activated_escape_node_ids(running, tree.m_tree);
    } catch (const std::exception& error) {
        engine::log::error(std::string("world information without its countermeasures: ") + error.what());
        return {};
    }
}

} // namespace

void register_planet_screens(game_screen_makers& makers)
{
    // A maker already set is kept: registration runs again and again, and a test's stand-in stays.
    if (!makers.planet)
        makers.planet = [](endfall_application& app, game& running) -> std::unique_ptr<planet_screen> {
            return std::make_unique<gathering_ui>(running, actions_of(app), endfall_application::adjustment);
        };
    auto window = [](window_maker& maker, window_maker made) {
        if (!maker) maker = std::move(made);
    };
    window(makers.start_escape,
           [](endfall_application&, game& running, std::function<void()> on_closed) -> std::unique_ptr<base_ui> {
               return std::make_unique<start_escape_ui>(std::move(on_closed), &running);
           });
    window(makers.people_saved,
           [](endfall_application&, game& running, std::function<void()> on_closed) -> std::unique_ptr<base_ui> {
               return std::make_unique<people_saved_ui>(std::move(on_closed), &running);
           });
    window(makers.pray,
           [](endfall_application&, game& running, std::function<void()> on_closed) -> std::unique_ptr<base_ui> {
               return std::make_unique<pray_ui>(std::move(on_closed), &running);
           });
    window(makers.news,
           [](endfall_application&, game& running, std::function<void()> on_closed) -> std::unique_ptr<base_ui> {
               return std::make_unique<news_ui>(running, std::move(on_closed));
           });
    window(makers.world_info,
           [](endfall_application&, game& running, std::function<void()> on_closed) -> std::unique_ptr<base_ui> {
               return std::make_unique<world_info_ui>(running, bought_escape_nodes(running), std::move(on_closed));
           });
}

} // namespace endfall

// The tree screen's maker: a story_ui_4 with the controller's callbacks.
#include "screens/tree/tree_screen_maker.hpp"

#include "app/endfall_application.hpp"
#include "app/game_screens.hpp"
#include "screens/tree/story_ui_4.hpp"

namespace endfall {

// Installs a maker that builds a story_ui_4 for a running game and routes its callbacks to the
// application. Nothing is built until the maker is called. The callbacks hold the application by
// reference, so it must outlive the screen.
void register_tree_screen()
{
    game_screens().tree = [](endfall_application& app, game& running) -> std::unique_ptr<tree_screen> {
        auto screen = std::make_unique<story_ui_4>(
            &app, running, [&app] { app.on_go_gathering(); },
            [&app](bool need_game_pause) { app.on_game_menu(need_game_pause); });
        screen->m_on_last_node_opened = [&app](const serialize::tree_node& node) { app.on_last_node_opened(node); };
        screen->m_developer_mode = [&app] { return app.debug(); };
        screen->m_save_progress = [&app] { app.save_state(); };
        return screen;
    };
}

} // namespace endfall

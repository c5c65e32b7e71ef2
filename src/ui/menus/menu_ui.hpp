// The game menu: Close (or the backdrop) goes back to the game, Exit asks before leaving it,
// Settings opens the settings. While it is open the ambient music plays at 0.3.
#pragma once
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>
#include <memory>

namespace endfall {

class endfall_application;
class go_to_main_menu_warning_ui;
class settings_ui;

class menu_ui : public base_ui, public escape_closable {
public:
    menu_ui(endfall_application& app, std::function<void()> on_close, std::function<void(bool)> on_exit_game);
    ~menu_ui() override;
    void close_by_escape() override { close(); }

private:
    void close();
    endfall_application& m_app;
    std::function<void()> m_on_close;
    std::function<void(bool)> m_on_exit_game;
    std::unique_ptr<go_to_main_menu_warning_ui> m_warning;
    std::unique_ptr<settings_ui> m_settings;
};

} // namespace endfall

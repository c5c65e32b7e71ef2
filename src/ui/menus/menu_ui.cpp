// The game menu's buttons and its quieter music.
#include "ui/menus/menu_ui.hpp"

#include "sound/sounds.hpp"
#include "ui/menus/settings_ui.hpp"
#include "ui/menus/warning_ui.hpp"

namespace endfall {

// Lowers the ambient music when the menu is built and restores it on both ways out, close() and a
// confirmed exit; the destructor does not touch it. The menu owns the warning and settings windows
// it opens. It does not destroy itself: both ways out only call back.
menu_ui::menu_ui(endfall_application& app, std::function<void()> on_close, std::function<void(bool)> on_exit_game)
    : base_ui("menu"), m_app(app), m_on_close(std::move(on_close)), m_on_exit_game(std::move(on_exit_game))
{
    sounds::set_ambient_music_volume(0.3f);
    m_scaling_rect = find_child("Window");
    fit_panel_to_content(find_child("Window"), 40, 70);
    on_click(*this, "Window/Header/Close", [this] { close(); });
    on_backdrop_release(*this, [this] { close(); });
    on_click(*this, "Window/Exit", [this] {
        m_warning = show_window<go_to_main_menu_warning_ui>([this](int answer) {
            if (answer != 1) return;
            sounds::set_ambient_music_volume(1.0f);
            // The exit destroys this menu: the callback is taken out first.
            const auto on_exit_game = m_on_exit_game;
            if (on_exit_game) on_exit_game(true);
        });
    });
    on_click(*this, "Window/Settings", [this] { m_settings = show_window<settings_ui>(m_app); });
    hide();
}

// Defined here because the unique_ptr members need the complete window types to delete them, and
// the header only declares those.
menu_ui::~menu_ui() = default;

void menu_ui::close()
{
    sounds::set_ambient_music_volume(1.0f);
    const auto on_close = m_on_close;
    if (on_close) on_close();
}

} // namespace endfall

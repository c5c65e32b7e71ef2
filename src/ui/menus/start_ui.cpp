// The start menu's buttons.
#include "ui/menus/start_ui.hpp"

#include "app/endfall_application.hpp"
#include "engine/ui/button.hpp"
#include "ui/menus/about_developers_ui.hpp"
#include "ui/menus/window_controls.hpp"

namespace endfall {

// Hands the caller's actions to the start menu's buttons; only About is handled here, as a window
// this menu owns. Continue stays visible but disabled without a playable game, whereas Erase is
// hidden outside debug and its action dropped. The menu is built hidden.
start_ui::start_ui(endfall_application& app, bool can_continue, action on_new, action on_continue, action on_settings,
                   action on_erase, action on_how_to_play)
    : base_ui("start"), m_app(app)
{
    (void)on_how_to_play; // the practice game is reached from the tutorial, not from a button here
    on_click(*this, "New", std::move(on_new));
    on_click(*this, "Continue", std::move(on_continue));
    find_child("Continue").get_component<engine::ui::button>()->interactable = can_continue;
    on_click(*this, "Settings", std::move(on_settings));
    if (app.debug())
        on_click(*this, "Erase", std::move(on_erase));
    else
        find_child("Erase").set_active(false);
    on_click(*this, "About", [this] { m_about = show_window<about_developers_ui>(m_app); });
    hide();
}

// Defined here, where about_developers_ui is complete and the unique_ptr can delete it.
start_ui::~start_ui() = default;

} // namespace endfall

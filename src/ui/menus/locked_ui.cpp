// The lock window and the splash.
#include "ui/menus/locked_ui.hpp"

#include "ui/menus/window_controls.hpp"

namespace endfall {

locked_ui::locked_ui(const std::string& message) : base_ui("locked")
{
    set_text(*this, "Message", message);
    // Above every other window, so nothing can be reached behind it.
    if (m_ui && m_ui->parent()) set_sibling_index(static_cast<int>(m_ui->parent()->children().size()) - 1);
    hide();
}

splash_ui::splash_ui() : base_ui("splash")
{
    hide();
}

} // namespace endfall

// The about window's links.
#include "ui/menus/about_developers_ui.hpp"

#include "app/endfall_application.hpp"

namespace endfall {

// Connects the about window's buttons to the application; the text is limited to a height of 600
// and the rating row hidden before the panel is fitted, because the fit adds up the heights it
// finds.
about_developers_ui::about_developers_ui(endfall_application& app) : base_ui("about_developers")
{
    on_click(*this, "Panel/WriteToAs", [&app] { app.open_mail_link(); });
    find_child("Panel/RateTheApp").set_active(false);
    fit_text_height(text_at(*this, "Panel/Text"), 600);
    fit_panel_to_content(find_child("Panel"), 40, 50);
    on_click(*this, "Panel/Instagram", [&app] { app.visit_instagram(); });
    on_click(*this, "Panel/Facebook", [&app] { app.visit_facebook(); });
    on_click(*this, "Panel/Back", [this] { destroy(); });
    hide();
}

} // namespace endfall

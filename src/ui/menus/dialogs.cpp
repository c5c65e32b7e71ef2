// The dialog, message and rate-the-game windows.
#include "ui/menus/dialogs.hpp"

#include "app/endfall_application.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/analytics.hpp"

#include <algorithm>

namespace endfall {

// Builds three windows that fill a template, wire its controls and keep the caller's closing
// callback. Each has one closing method, reached alike from its Close button, the backdrop and
// Escape. They differ in who ends the window: the dialog only calls back and leaves the destroying
// to its opener, while the other two destroy themselves first and then call back. Since that can
// end the window holding the callback, a local copy is what runs.
dialog_ui::dialog_ui(std::function<void()> on_close, const std::string& title, const std::string& text)
    : base_ui("dialog"), m_on_close(std::move(on_close))
{
    on_click(*this, "BackgroundPanel/Panel/Close", [this] { close_by_escape(); });
    on_backdrop_release(*this, [this] { close_by_escape(); });
    set_text(*this, "BackgroundPanel/Panel/Title", title);
    set_text(*this, "BackgroundPanel/Panel/ScrollView/Viewport/Content/Text", text);
    fit_to_text();
    show(false);
}

void dialog_ui::fit_to_text()
{
    // The title and the margins around the scroll view, as the template lays them out.
    constexpr float chrome = 260, shortest = 500, tallest = 1400;
    engine::ui::text& body = text_at(*this, "BackgroundPanel/Panel/ScrollView/Viewport/Content/Text");
    const float height = body.preferred_height();
    if (auto* content =
            find_child("BackgroundPanel/Panel/ScrollView/Viewport/Content").get_component<engine::ui::rect_transform>())
        content->size_delta.y = height;
    // A text 100 high gives 360, which is raised to 500; 800 gives 1060; 1500 gives 1760, which is
    // cut to 1400. The content above keeps the text's full height, so the part that does not fit
    // can be scrolled to.
    if (auto* panel = find_child("BackgroundPanel/Panel").get_component<engine::ui::rect_transform>())
        panel->size_delta.y = std::clamp(chrome + height, shortest, tallest);
}

void dialog_ui::close_by_escape()
{
    const auto on_close = m_on_close;
    if (on_close) on_close();
}

message_ui::message_ui(std::function<void()> on_exit, const std::string& title, const std::string& body)
    : base_ui("message"), m_on_exit(std::move(on_exit))
{
    set_text(*this, "Window/Header/Title", title);
    set_text(*this, "Window/Body", body);
    fit_text_height(text_at(*this, "Window/Body"), 1300);
    fit_panel_to_content(find_child("Window"), 0, 60);
    on_click(*this, "Window/Header/Close", [this] { close(); });
    on_backdrop_release(*this, [this] { close(); });
    hide();
}

void message_ui::close()
{
    const auto on_exit = m_on_exit;
    destroy();
    if (on_exit) on_exit();
}

rate_app_ui::rate_app_ui(endfall_application& app, std::function<void()> on_rate, std::function<void()> on_close)
    : base_ui("rate_app"), m_on_close(std::move(on_close))
{
    m_scaling_rect = find_child("Window");
    on_click(*this, "Window/Header/Close", [this] { close(); });
    on_backdrop_release(*this, [this] { close(); });
    // Rating does not go through close(), so m_on_close is not called on this path; on_rate, if
    // set, runs instead, before the store page is opened.
    on_click(*this, "Window/RateTheApp", [this, &app, on_rate = std::move(on_rate)] {
        analytics::log_event("rate_app_clicked");
        const auto rate = on_rate;
        destroy();
        if (rate) rate();
        app.open_link(app.get_store_write_review_url());
    });
    show(false);
}

void rate_app_ui::close()
{
    const auto on_close = m_on_close;
    destroy();
    if (on_close) on_close();
}

} // namespace endfall

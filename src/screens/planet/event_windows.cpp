// The planet's event windows: closing by button or backdrop, once, in each window's order.
#include "screens/planet/event_windows.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/pointer_handler_helper.hpp"

namespace endfall {

// Wires both ways of closing to close(). A template without the named button fails here with
// ui_error, so a window that could not be closed by it is never shown, while a missing pointer
// handler on the backdrop is tolerated.
planet_window::planet_window(std::string template_name, std::function<void()> on_exit, close_order order,
                             std::string_view close_button, bool close_on_release)
    : base_ui(std::move(template_name)), m_on_exit(std::move(on_exit)), m_order(order)
{
    m_scaling_rect = find_child("Window");
    auto* button = find_child(close_button).get_component<engine::ui::button>();
    if (!button)
        throw ui_error("window template \"" + m_template_name + "\": \"" + std::string(close_button) +
                       "\" is not a button");
    button->add_listener([this] { close(); });
    if (close_on_release)
        if (auto* handler = m_ui->get_component<pointer_handler_helper>())
            handler->m_OnPointerUp = [this](engine::ui::pointer_event&) { close(); };
    hide();
}

void planet_window::close()
{
    // A second tap while the window shrinks, or the button and the backdrop in one frame, must
    // not resume the game twice.
    if (m_closed) return;
    // Set before on_exit runs, so a callback that leads back into close() returns at the check
    // above.
    m_closed = true;
    // The local copy keeps the callable alive independently of the member while on_exit and
    // destroy() run. m_order is still read after destroy(), so the window object itself must
    // outlive this call.
    const std::function<void()> on_exit = m_on_exit;
    if (m_order == close_order::exit_then_destroy && on_exit) on_exit();
    destroy();
    if (m_order == close_order::destroy_then_exit && on_exit) on_exit();
}

points_limit_ui::points_limit_ui(std::function<void()> on_exit)
    : planet_window("points_limit", std::move(on_exit), close_order::destroy_then_exit, "Window/Header/Close", true)
{
}

start_escape_ui::start_escape_ui(std::function<void()> on_exit, const game*)
    : planet_window("start_escape", std::move(on_exit), close_order::exit_then_destroy, "Window/Close", false)
{
}

people_saved_ui::people_saved_ui(std::function<void()> on_exit, const game*)
    : planet_window("people_saved", std::move(on_exit), close_order::exit_then_destroy, "Window/Close", false)
{
}

pray_ui::pray_ui(std::function<void()> on_exit, const game*)
    : planet_window("pray", std::move(on_exit), close_order::exit_then_destroy, "Window/Close", false)
{
}

news_marker_ui::news_marker_ui(std::function<void()> on_exit, std::shared_ptr<const engine::gfx::sprite> picture,
                               const std::string& news_message)
    : planet_window("news_marker", std::move(on_exit), close_order::exit_then_destroy, "Window/Header/Close", true)
{
    // A template whose message has no text component, or whose image has no image component, still
    // gives a working window. tick_news passes a null picture, so its windows keep the template's
    // own.
    if (auto* message = find_child("Window/Message").get_component<engine::ui::text>()) message->value = news_message;
    if (picture)
        if (auto* image = find_child("Window/Image").get_component<engine::ui::image>())
            image->sprite = std::move(picture);
}

} // namespace endfall

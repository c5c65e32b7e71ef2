// The general windows the controller can open: a dialog with a scrolling text, a message with a
// title and a body, and the request to rate the game.
#pragma once
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>
#include <string>

namespace endfall {

class endfall_application;

// Close and the backdrop call on_close; the window does not destroy itself (its opener does).
// Shows itself when made.
class dialog_ui : public base_ui, public escape_closable {
public:
    dialog_ui(std::function<void()> on_close, const std::string& title, const std::string& text);
    void close_by_escape() override;

private:
    // The panel as tall as the text, between a short note's and the screen's; longer scrolls.
    void fit_to_text();
    std::function<void()> m_on_close;
};

// Close and the backdrop close it and call on_exit.
class message_ui : public base_ui, public escape_closable {
public:
    message_ui(std::function<void()> on_exit, const std::string& title, const std::string& body);
    void close_by_escape() override { close(); }

private:
    void close();
    std::function<void()> m_on_exit;
};

// Rate opens the store's review page; Close and the backdrop close. Shows itself when made.
class rate_app_ui : public base_ui, public escape_closable {
public:
    rate_app_ui(endfall_application& app, std::function<void()> on_rate, std::function<void()> on_close);
    void close_by_escape() override { close(); }

private:
    void close();
    std::function<void()> m_on_close;
};

} // namespace endfall

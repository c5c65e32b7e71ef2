// The small windows of the planet screen and the controller: the points limit, the escape's start,
// people saved, praying and one news item. Each is built hidden from its template (its "Window"
// pops in and out), shown by its opener, and calls on_exit once when it closes (the opener
// resumes the game there). The closing order differs by window: points_limit_ui closes first and
// then calls on_exit; the others call on_exit first. An opener must not free a window inside its
// on_exit (window_list frees closed windows later).
#pragma once
#include "ui/base_ui.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine::gfx {
struct sprite;
}

namespace endfall {

class game;

class planet_window : public base_ui {
public:
    enum class close_order { destroy_then_exit, exit_then_destroy };

    // `close_button` is the path of the button that closes; `close_on_release` closes on a pointer
    // released anywhere on the backdrop too.
    planet_window(std::string template_name, std::function<void()> on_exit, close_order order,
                  std::string_view close_button, bool close_on_release);

    void close();
    bool closed() const { return m_closed; }

protected:
    std::function<void()> m_on_exit;
    close_order m_order;
    bool m_closed = false;
};

class points_limit_ui : public planet_window {
public:
    explicit points_limit_ui(std::function<void()> on_exit);
};

class start_escape_ui : public planet_window {
public:
    start_escape_ui(std::function<void()> on_exit, const game* running);
};

class people_saved_ui : public planet_window {
public:
    people_saved_ui(std::function<void()> on_exit, const game* running);
};

class pray_ui : public planet_window {
public:
    pray_ui(std::function<void()> on_exit, const game* running);
};

class news_marker_ui : public planet_window {
public:
    // A null sprite keeps the template's picture.
    news_marker_ui(std::function<void()> on_exit, std::shared_ptr<const engine::gfx::sprite> picture,
                   const std::string& news_message);
};

} // namespace endfall

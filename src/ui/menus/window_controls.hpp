// Small pieces every menu window uses: a button's click, the backdrop's release, a text filled by
// code, and the answer to the Escape key.
#pragma once
#include "ui/base_ui.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {
class text;
}

namespace endfall {

// A window that Escape (or the device's back key) can close, doing what its close control does.
class escape_closable {
public:
    virtual ~escape_closable() = default;
    virtual void close_by_escape() = 0;
};

// Makes a window; a template that is missing or lacks what the window needs (broken content) is
// logged and gives no window, so the game goes on without it.
void log_window_error(const ui_error& error);
template <class window_type, class... arguments>
std::unique_ptr<window_type> make_window(arguments&&... args)
{
    try {
        return std::make_unique<window_type>(std::forward<arguments>(args)...);
    } catch (const ui_error& error) {
        log_window_error(error);
        return nullptr;
    }
}
// The same, shown at once.
template <class window_type, class... arguments>
std::unique_ptr<window_type> show_window(arguments&&... args)
{
    std::unique_ptr<window_type> window = make_window<window_type>(std::forward<arguments>(args)...);
    if (window) window->show(false);
    return window;
}

// The button at `path` runs `action` when clicked; throws ui_error when the path or the button is
// missing (broken content).
void on_click(const base_ui& window, std::string_view path, std::function<void()> action);
// A release on the window's backdrop (the root's pointer_handler_helper) runs `action`.
void on_backdrop_release(const base_ui& window, std::function<void()> action);
// The text at `path`; throws ui_error when missing.
engine::ui::text& text_at(const base_ui& window, std::string_view path);
// Writes `value` into the text at `path` and binds the text to no key, so a language switch does
// not overwrite it.
void set_text(const base_ui& window, std::string_view path, std::string value);
// Binds the text at `path` to a localisation key, so it follows the language, and fills it now.
void bind_text(const base_ui& window, std::string_view path, std::string key);

} // namespace endfall

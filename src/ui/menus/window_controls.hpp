// Small pieces every menu window uses: a button's click, the backdrop's release, a text filled by
// code, the answer to the Escape key, and a panel as tall as what it shows.
#pragma once
#include "ui/base_ui.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::scene {
class object;
}
namespace engine::ui {
class text;
} // namespace engine::ui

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

// Makes `panel` as tall as what it shows: its children placed about its centre (buttons, texts)
// are stacked from under what is anchored to its top (a header, a title) in their template order, top
// first, `spacing` apart, `margin` above the first and below the last; children the template puts
// side by side (the same height) stay one row. Hidden children leave no gap. Returns the height.
float fit_panel_to_content(engine::scene::object& panel, float spacing, float margin);
// Makes the text's rectangle as tall as its wrapped lines, at most `max_height`; returns the height.
float fit_text_height(engine::ui::text& text, float max_height);

} // namespace endfall

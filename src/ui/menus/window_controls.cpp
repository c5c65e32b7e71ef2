// Buttons, backdrops and texts of the menu windows.
#include "ui/menus/window_controls.hpp"

#include "core/localized_text_helper.hpp"
#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/pointer_handler_helper.hpp"

namespace endfall {

void log_window_error(const ui_error& error)
{
    engine::log::error(std::string("window not shown: ") + error.what());
}

void on_click(const base_ui& window, std::string_view path, std::function<void()> action)
{
    auto* b = window.find_child(path).get_component<engine::ui::button>();
    if (!b)
        throw ui_error("window template \"" + window.m_template_name + "\": \"" + std::string(path) +
                       "\" is no button");
    b->add_listener(std::move(action));
}

void on_backdrop_release(const base_ui& window, std::function<void()> action)
{
    auto* handler = window.m_ui ? window.m_ui->get_component<pointer_handler_helper>() : nullptr;
    if (!handler) return; // a template without a backdrop handler closes by its buttons only
    handler->m_OnPointerUp = [action = std::move(action)](engine::ui::pointer_event&) { action(); };
}

engine::ui::text& text_at(const base_ui& window, std::string_view path)
{
    auto* t = window.find_child(path).get_component<engine::ui::text>();
    if (!t)
        throw ui_error("window template \"" + window.m_template_name + "\": \"" + std::string(path) + "\" has no text");
    return *t;
}

void set_text(const base_ui& window, std::string_view path, std::string value)
{
    engine::ui::text& t = text_at(window, path);
    // A bound key would write its text over this one every frame.
    if (auto* helper = t.owner().get_component<localized_text_helper>()) t.owner().owner_world().destroy(*helper);
    t.value = std::move(value);
}

void bind_text(const base_ui& window, std::string_view path, std::string key)
{
    engine::ui::text& t = text_at(window, path);
    auto* helper = t.owner().get_component<localized_text_helper>();
    if (!helper) helper = &t.owner().add_component<localized_text_helper>();
    helper->m_localization_id = std::move(key);
    helper->localize();
}

} // namespace endfall

// Registrations of the window framework's behaviours.
#include "ui/ui_components.hpp"

#include "core/localized_text_helper.hpp"
#include "engine/ui/components.hpp"
#include "ui/click_filter_ui.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/widget_behaviours.hpp"

namespace endfall {

// Makes the window behaviours available to the component registry under the names templates use,
// binding the chosen members as fields that templates can set. The engine's UI components go in
// first, then a lookup guards the rest, so one registry takes this file's own entries once. The
// strings are what templates refer to: renaming a C++ member is free, but changing a string breaks
// the templates that use it.
void register_ui_components(engine::scene::component_registry& reg)
{
    engine::ui::register_components(reg);
    // The first entry of the batch stands for all of it, so its registration has to stay in this
    // function and keep this name.
    if (reg.find("pointer_handler_helper")) return;
    reg.add<pointer_handler_helper>("pointer_handler_helper")
        .field("exclude_object", &pointer_handler_helper::exclude_object);
    reg.add<click_filter_helper>("click_filter_helper");
    reg.add<toggle_button_helper>("toggle_button_helper")
        .field("m_enabled", &toggle_button_helper::m_enabled)
        .field("m_enabled_color", &toggle_button_helper::m_enabled_color)
        .field("m_disabled_color", &toggle_button_helper::m_disabled_color);
    reg.add<on_off_button_helper>("on_off_button_helper")
        .field("m_enabled", &on_off_button_helper::m_enabled)
        .field("m_enabled_sprite", &on_off_button_helper::m_enabled_sprite)
        .field("m_disabled_sprite", &on_off_button_helper::m_disabled_sprite)
        .field("m_enabled_localization_id", &on_off_button_helper::m_enabled_localization_id)
        .field("m_disabled_localization_id", &on_off_button_helper::m_disabled_localization_id);
    reg.add<button_children_helper>("button_children_helper")
        .field("normal_color", &button_children_helper::normal_color)
        .field("disabled_color", &button_children_helper::disabled_color);
    // m_text is public too but gets no field, because start() looks the label up itself.
    reg.add<button_text_color_helper>("button_text_color_helper")
        .field("normal_color", &button_text_color_helper::normal_color)
        .field("pressed_color", &button_text_color_helper::pressed_color)
        .field("highlighted_color", &button_text_color_helper::highlighted_color)
        .field("disabled_color", &button_text_color_helper::disabled_color);
    reg.add<button_animation_helper>("button_animation_helper");
    reg.add<appearing_animation_helper>("appearing_animation_helper");
    reg.add<preferred_size_text_helper>("preferred_size_text_helper");
    reg.add<adaptive_rect>("adaptive_rect");
    reg.add<full_screen_sprite_helper>("full_screen_sprite_helper");
    // m_seconds is both the configured delay and the running countdown; m_done is run-time state
    // and stays out of the templates.
    reg.add<delayed_helper>("delayed_helper")
        .field("m_delayed", &delayed_helper::m_delayed)
        .field("m_seconds", &delayed_helper::m_seconds);
    reg.add<image_color_helper>("image_color_helper");
    // Only the speed is a setting; start() resets the angles and the mouse flag.
    reg.add<camera_rotation>("camera_rotation").field("rotSpeed", &camera_rotation::rotSpeed);
    reg.add<planet_rotation>("planet_rotation");
    // Sits behind the guard above, so a repeated call does not reach it.
    register_localization_components(reg);
}

} // namespace endfall

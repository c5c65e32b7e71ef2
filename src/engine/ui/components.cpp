// The UI's component registrations and the sprite and font field types.
#include "engine/ui/components.hpp"

#include "engine/res/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"

namespace engine::scene {

namespace {
// Built by appending: GCC 12 warns falsely about `"..." + std::string(...)` at -O3.
std::string message(std::string_view before, std::string_view text, std::string_view after)
{
    std::string out;
    out.append(before).append(text).append(after);
    return out;
}
} // namespace

// Returns an empty string on success and the error text otherwise. The value is cleared before
// anything else, so a failed parse leaves null and not the sprite held before.
std::string field_traits<std::shared_ptr<const gfx::sprite>>::parse(std::string_view text,
                                                                    std::shared_ptr<const gfx::sprite>& value,
                                                                    field_context&)
{
    value.reset();
    // Empty text is valid and means no sprite.
    if (text.empty()) return {};
    // Checked before loading, so a malformed path gets its own message and not the one for a
    // sprite that was not found.
    if (!res::is_valid_path(text)) return message("\"", text, "\" is not a resource path");
    value = gfx::load_sprite(text);
    if (!value) return message("no sprite \"", text, "\"");
    return {};
}

// Unlike a sprite, a font left empty does not become null: empty text loads the default font.
// Loading reports failure by throwing, which is turned here into the returned error text that a
// field parser gives.
std::string field_traits<std::shared_ptr<ui::font>>::parse(std::string_view text, std::shared_ptr<ui::font>& value,
                                                           field_context&)
{
    try {
        value = ui::font::load(text.empty() ? std::string_view(ui::default_font_path) : text);
    } catch (const std::exception& e) {
        // When load throws, the assignment never happens and the old font would stay, so it is
        // dropped to leave null as a failed sprite does.
        value.reset();
        return e.what();
    }
    return {};
}

} // namespace engine::scene

namespace engine::ui {

// Ties each component type and its fields to the names used in text, then adds the properties an
// animation can set. The strings are separate from the C++ names, so renaming a member does not
// change them, but changing a string breaks data that uses it.
void register_components(scene::component_registry& reg)
{
    // rect_transform stands for the whole set: a second call on the same registry finds it and
    // adds nothing. It has to be registered here and not earlier elsewhere, or everything below
    // would be skipped.
    if (reg.find("rect_transform")) return;
    reg.add<rect_transform>("rect_transform")
        .field("anchor_min", &rect_transform::anchor_min)
        .field("anchor_max", &rect_transform::anchor_max)
        .field("pivot", &rect_transform::pivot)
        .field("anchored_position", &rect_transform::anchored_position)
        .field("size_delta", &rect_transform::size_delta);
    reg.add<canvas>("canvas").field("sort_order", &canvas::sort_order);
    // m_fade is not registered, as it belongs to a running fade. world::copy carries over
    // registered fields, so a copied group does not take the original's fade id with it.
    reg.add<canvas_group>("canvas_group")
        .field("alpha", &canvas_group::alpha)
        .field("interactable", &canvas_group::interactable)
        .field("blocks_raycasts", &canvas_group::blocks_raycasts);
    reg.add<mask>("mask").field("show_mask_graphic", &mask::show_mask_graphic);

    reg.add<graphic>("graphic").field("color", &graphic::color).field("raycast_target", &graphic::raycast_target);
    // color and raycast_target are not listed again, since they come from graphic, registered just
    // above. Some names differ from their members: "fill_method" sets method and "fill_origin"
    // sets origin. The lists in braces pair each accepted word with its enum value, so a new enum
    // value needs an entry here before text can name it.
    reg.add<image>("image")
        .inherit<graphic>()
        .field("sprite", &image::sprite)
        .field("type", &image::type,
               {{"simple", image_type::simple}, {"sliced", image_type::sliced}, {"filled", image_type::filled}})
        .field("fill_method", &image::method,
               {{"horizontal", fill_method::horizontal},
                {"vertical", fill_method::vertical},
                {"radial_360", fill_method::radial_360}})
        .field("fill_origin", &image::origin)
        .field("fill_amount", &image::fill_amount)
        .field("fill_clockwise", &image::fill_clockwise)
        .field("preserve_aspect", &image::preserve_aspect);
    // Here "text" sets value, "font" sets face and "overflow" sets horizontal_overflow.
    reg.add<text>("text")
        .inherit<graphic>()
        .field("text", &text::value)
        .field("font", &text::face)
        .field("font_size", &text::font_size)
        .field("alignment", &text::alignment,
               {{"upper_left", text_anchor::upper_left},
                {"upper_center", text_anchor::upper_center},
                {"upper_right", text_anchor::upper_right},
                {"middle_left", text_anchor::middle_left},
                {"middle_center", text_anchor::middle_center},
                {"middle_right", text_anchor::middle_right},
                {"lower_left", text_anchor::lower_left},
                {"lower_center", text_anchor::lower_center},
                {"lower_right", text_anchor::lower_right}})
        .field("overflow", &text::horizontal_overflow,
               {{"wrap", text_overflow::wrap}, {"overflow", text_overflow::overflow}})
        .field("line_spacing", &text::line_spacing);
    // Click listeners and the hover and press flags are not fields, so code that copies a button
    // has to add its listeners to the copy. A target_graphic inside the copied subtree points at
    // the copied graphic.
    reg.add<button>("button")
        .field("interactable", &button::interactable)
        .field("target_graphic", &button::target_graphic)
        .field("normal_color", &button::normal_color)
        .field("highlighted_color", &button::highlighted_color)
        .field("pressed_color", &button::pressed_color)
        .field("disabled_color", &button::disabled_color)
        .field("color_multiplier", &button::color_multiplier)
        .field("fade_duration", &button::fade_duration);
    reg.add<scroll_view>("scroll_view")
        .field("content", &scroll_view::content)
        .field("viewport", &scroll_view::viewport)
        .field("horizontal", &scroll_view::horizontal)
        .field("vertical", &scroll_view::vertical)
        .field("scroll_sensitivity", &scroll_view::scroll_sensitivity)
        .field("inertia", &scroll_view::inertia)
        .field("deceleration_rate", &scroll_view::deceleration_rate);

    // What an animator in a UI template can drive. Positions of rectangles go through the anchored
    // position, since the layout owns their local x and y.
    reg.add_animated_property("anchored_position", 2, [](scene::object& o, const float* v) {
        // The count passed with each property matches the floats its setter reads, here v[0] and
        // v[1], so change both together. An object without the component is skipped silently.
        if (auto* r = o.get_component<rect_transform>()) r->anchored_position = {v[0], v[1]};
    });
    reg.add_animated_property("size", 2, [](scene::object& o, const float* v) {
        // "size" writes the same member as the field "size_delta".
        if (auto* r = o.get_component<rect_transform>()) r->size_delta = {v[0], v[1]};
    });
    // The group's alpha when the object has a canvas group, else its graphic's colour alpha.
    reg.add_animated_property("alpha", 1, [](scene::object& o, const float* v) {
        // With both present, only the group changes: a value of 0.5 then reaches the whole subtree
        // through group_alpha, and the graphic's own alpha stays as it was. With a graphic alone,
        // just that colour's alpha is set.
        if (auto* g = o.get_component<canvas_group>())
            g->alpha = v[0];
        else if (auto* gr = o.get_component<graphic>())
            gr->color.a = v[0];
    });
    reg.add_animated_property("color", 4, [](scene::object& o, const float* v) {
        // This writes alpha as well, so on an object without a canvas group "color" and "alpha"
        // set the same number and the one applied last wins.
        if (auto* g = o.get_component<graphic>()) g->color = {v[0], v[1], v[2], v[3]};
    });
    reg.add_animated_property("fill_amount", 1, [](scene::object& o, const float* v) {
        // The value is stored as given, with no clamping here.
        if (auto* i = o.get_component<image>()) i->fill_amount = v[0];
    });
}

} // namespace engine::ui

// Registers the UI's component types and their template fields, and the field types they use
// (sprites by path, fonts by path). See docs/templates.md for the names.
#pragma once
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/font.hpp"

#include <memory>

namespace engine::scene {

// A sprite by resource path ("sprites/buttons/play"); "" for none. A path that names no sprite
// is an error of the template.
template <>
struct field_traits<std::shared_ptr<const gfx::sprite>> : plain_copy<std::shared_ptr<const gfx::sprite>> {
    static std::string parse(std::string_view text, std::shared_ptr<const gfx::sprite>& value, field_context&);
};

// A font by resource path ("fonts/PTSans/PTC75F"); "" for the default font.
template <>
struct field_traits<std::shared_ptr<ui::font>> : plain_copy<std::shared_ptr<ui::font>> {
    static std::string parse(std::string_view text, std::shared_ptr<ui::font>& value, field_context&);
};

} // namespace engine::scene

namespace engine::ui {

// Registers every UI component into `reg`; a second call does nothing.
void register_components(scene::component_registry& reg);

} // namespace engine::ui

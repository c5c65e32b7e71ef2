// Registers every component type the game's scene file and templates may name, as the program does.
#pragma once
#include "core/localized_text_helper.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/scene/registry.hpp"
#include "sound/ui_sound_helper.hpp"
#include "ui/ui_components.hpp"

namespace scene_test {

inline void register_game_types(engine::scene::component_registry& types = engine::scene::registry()) {
    engine::scene::register_components(types);
    if (!types.find("camera")) engine::gfx::register_components(types);
    endfall::register_ui_components(types);
    endfall::register_localization_components(types);
    endfall::register_sound_components(types);
}

} // namespace scene_test

// Registers the window framework's behaviours (window roots, click filter, widget behaviours)
// with their template fields. The host calls it at start, after the engine's registrations.
#pragma once
#include "engine/scene/registry.hpp"

namespace endfall {

// Also registers the engine's UI components; a second call does nothing.
void register_ui_components(engine::scene::component_registry& reg);

} // namespace endfall

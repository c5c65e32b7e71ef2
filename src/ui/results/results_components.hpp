// Registers the behaviours of the results, ranks, report and scenario templates with their fields.
#pragma once
#include "engine/scene/registry.hpp"

namespace endfall {

// Also makes the controller's results window (game_screens().completed). A second call registers
// nothing more.
void register_results_components(engine::scene::component_registry& reg);

} // namespace endfall

// Registers the behaviours of the results, ranks, report and scenario templates with their fields.
#pragma once
#include "engine/scene/registry.hpp"

namespace endfall {

// A second call does nothing.
void register_results_components(engine::scene::component_registry& reg);

} // namespace endfall

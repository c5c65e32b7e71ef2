// The one list of component types the game's scene file and templates may name: the engine's and
// every game subsystem's. The program, the content check, the template screenshots, the tests and
// the benchmarks call it; a new screen or window adds its registration here.
#pragma once
#include "engine/scene/registry.hpp"

namespace endfall {

// Registers every type into `types`; each subsystem's registration ignores a second call, so
// calling it again (or after the host registered the engine's types) changes nothing.
void register_game_types(engine::scene::component_registry& types = engine::scene::registry());
// The screens and windows of a play-through for the controller (game_screens()): the program's,
// apart from the types, so tests that stand in their own makers keep them.
void register_game_screens();

} // namespace endfall

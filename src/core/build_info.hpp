// The game's name and version as the program reports them, and the names the engine knows it by.
#pragma once
#include "engine/device/game_names.hpp"

namespace endfall {

const char* version();

inline constexpr const char* window_title = "Endfall";

// The data folder "endfall"; $ENDFALL_RESOURCES names the resources, $ENDFALL_GL the OpenGL API.
engine::device::game_names engine_names();

} // namespace endfall

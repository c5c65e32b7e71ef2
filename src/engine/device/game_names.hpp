// The names by which the engine refers to the game it runs: the folder of the per-user data and
// the environment variables that may name the resources root and the OpenGL API to try first.
// The game sets them once, first thing; the engine has no names of its own for them.
#pragma once
#include <string>

namespace engine::device {

struct game_names {
    std::string data_folder;        // the folder under $XDG_DATA_HOME or ~/.local/share
    std::string resources_variable; // may name the resources root (else ./resources)
    std::string gl_variable;        // may say "core" or "es", the OpenGL API to try first
};

// Before the data directory, the resources or a window are first used. An empty variable name
// means the engine reads no variable for it.
void set_game_names(game_names names);
game_names current_game_names();

} // namespace engine::device

// The per-user data directory, where the progress, the saved game and the log live.
// DOES NOT name any file in it: the game builds its own paths on top.
#pragma once
#include <filesystem>

namespace engine::device {

// $XDG_DATA_HOME/<folder> when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/<folder>
// (the home from the password database when HOME is unset), with the game's data folder name
// (game_names.hpp). Nothing is created. Throws std::logic_error while the game has named none.
std::filesystem::path default_data_directory();

// Replaces the default for the rest of the run (--data-dir); an empty path restores it.
void set_data_directory(const std::filesystem::path& directory);

// The directory in use as an absolute path, created with its parents when missing; throws
// file_error when it cannot be.
std::filesystem::path data_directory();

} // namespace engine::device

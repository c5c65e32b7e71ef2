// The per-user data directory, where the progress, the saved game and the log live.
// DOES NOT name any file in it: the game builds its own paths on top.
#pragma once
#include <filesystem>

namespace engine::device {

// $XDG_DATA_HOME/endfall when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/endfall
// (the home from the password database when HOME is unset). Nothing is created.
std::filesystem::path default_data_directory();

// Replaces the default for the rest of the run (--data-dir); an empty path restores it.
void set_data_directory(const std::filesystem::path& directory);

// The directory in use as an absolute path, created with its parents when missing; throws
// file_error when it cannot be.
std::filesystem::path data_directory();

} // namespace engine::device

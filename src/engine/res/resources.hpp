// Read-only content by "/"-separated path without extension, under one resources root.
// DOES NOT decode anything: textures, clips, fonts and templates are built by their subsystems
// from the bytes or the located file.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::res {

// what() is "missing resource: <path>" (or says why the path is refused).
struct missing_resource : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The root is set once at start (--resources); until then it is the directory that the game's
// resources variable names (engine/device/game_names.hpp), else ./resources.
void set_root(const std::filesystem::path& root);
std::filesystem::path root();

// True for a path the game may load: relative, "/"-separated, no "." or ".." steps, no backslash.
bool is_valid_path(std::string_view path);

// The file for `path` with the first of `extensions` that exists (".xml", ".png", ...).
std::filesystem::path locate(std::string_view path, std::initializer_list<std::string_view> extensions);
bool exists(std::string_view path, std::initializer_list<std::string_view> extensions);

// The whole file as bytes; throws missing_resource when no such file is there.
std::string read(std::string_view path, std::initializer_list<std::string_view> extensions);

} // namespace engine::res

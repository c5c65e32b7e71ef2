// Saving a texture's picture as a PNG file in the data directory (a development aid; the game itself
// never calls it).
#pragma once
#include "engine/gfx/texture.hpp"

#include <filesystem>
#include <string_view>

namespace endfall {

struct utils {
    // Writes data directory + "/" + fileName + ".png" atomically and returns the path. fileName is a
    // relative "/"-separated name without "." or ".." steps; anything else is refused (file_error).
    static std::filesystem::path save_texture_to_file(const engine::gfx::texture& texture, std::string_view fileName);
};

} // namespace endfall

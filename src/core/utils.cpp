// PNG files of textures, kept inside the data directory.
#include "core/utils.hpp"

#include "engine/device/data_directory.hpp"
#include "engine/device/files.hpp"
#include "engine/gfx/image.hpp"
#include "engine/res/resources.hpp"

namespace endfall {

std::filesystem::path utils::save_texture_to_file(const engine::gfx::texture& texture, std::string_view fileName)
{
    // The same rule as resource paths: nothing may climb out of the data directory.
    if (!engine::res::is_valid_path(fileName))
        throw engine::device::file_error("refusing the picture name \"" + std::string(fileName) + "\"");
    std::filesystem::path path = engine::device::data_directory() / std::string(fileName);
    path += ".png";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw engine::device::file_error("cannot create " + path.parent_path().string() + ": " + error.message());
    engine::gfx::write_png(path, texture.picture());
    return path;
}

} // namespace endfall

// Checks a screenshot: it decodes, has the size asked for, and is not one flat colour (an all-black
// frame from a draw that failed, a window that never appeared). Prints what it found.
// usage: picture_check FILE.png WIDTHxHEIGHT [MIN_COLOURS]   exit 0 when it holds, 1 when not, 2 on bad use
#include "engine/device/files.hpp"
#include "engine/gfx/image.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc < 3 || argc > 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: picture_check FILE.png WIDTHxHEIGHT [MIN_COLOURS]\n");
        return 2;
    }
    // Anti-aliased text, gradients and a lit sphere give hundreds of colours; a failed draw gives one.
    const std::size_t min_colours = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 16;
    std::string error;
    std::optional<engine::gfx::image> picture;
    try {
        picture = engine::gfx::decode_image(engine::device::read_file(argv[1]), &error);
    } catch (const engine::device::file_error& e) {
        error = e.what();
    }
    if (!picture) {
        std::printf("picture_check: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::unordered_map<std::uint32_t, std::size_t> colours;
    for (std::size_t i = 0; i + 3 < picture->pixels.size(); i += 4) {
        const auto* p = &picture->pixels[i];
        ++colours[std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                  std::uint32_t(p[3]) << 24];
    }
    std::size_t commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    const std::size_t pixels = std::size_t(picture->width) * std::size_t(picture->height);
    std::printf("picture_check: %s: %dx%d, %zu colours, the commonest on %.1f%% of the pixels\n", argv[1],
                picture->width, picture->height, colours.size(),
                pixels ? 100.0 * double(commonest) / double(pixels) : 0.0);
    if (picture->width != width || picture->height != height) {
        std::printf("picture_check: expected %dx%d\n", width, height);
        return 1;
    }
    if (colours.size() < min_colours) {
        std::printf("picture_check: fewer than %zu colours: nothing was drawn\n", min_colours);
        return 1;
    }
    return 0;
}

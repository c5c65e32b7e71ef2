// Pixels in memory (RGBA, 8 bits a channel, rows from the top) and PNG decoding and encoding.
// DOES NOT touch the GPU: textures upload images, read-back produces them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes, first row is the top of the picture

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The largest side a decoded picture may have: what OpenGL ES 3.0 devices commonly take, and at
// most 256 MB of pixels, so a header claiming more is refused before anything is allocated.
constexpr int max_image_side = 8192;

// Decodes PNG (or any format stb_image reads) bytes into RGBA; on failure (also a side above
// max_image_side) returns nothing and puts the reason into `error` when given.
std::optional<image> decode_image(std::string_view bytes, std::string* error = nullptr);

// Whether the header of PNG (or other stb_image) bytes reads and gives a size decode_image takes;
// if not, the reason goes into `error` when given; if so, the size into `width` and `height` when
// given. Decodes no pixels.
bool image_header_ok(std::string_view bytes, std::string* error = nullptr, int* width = nullptr, int* height = nullptr);

// The raw picture files of generated pictures (the planet's, made at build time): "EFRGBA01",
// width and height as 32-bit little-endian numbers, then the pixels as in `image`. Read with one
// copy into memory and nothing to decode: a 2048x1024 PNG costs tens of milliseconds of inflating
// and two more 8 MiB buffers while it decodes.
inline constexpr std::string_view raw_image_magic = "EFRGBA01";
// The picture in `file`, or nothing with the reason in `error` (not a raw picture, a side of 0 or
// above max_image_side, a size that does not match the file's).
std::optional<image> read_raw_image(const std::filesystem::path& file, std::string* error = nullptr);
// Writes atomically (engine::device::write_file_atomic); throws engine::device::file_error.
void write_raw_image(const std::filesystem::path& file, const image& picture);

// Encodes as PNG. `compression` 1 (fast) .. 9 (small); the screenshot path uses a low level.
std::string encode_png(const image& picture, int compression = 6);

// Writes a PNG atomically (engine::device::write_file_atomic); throws engine::device::file_error.
void write_png(const std::filesystem::path& path, const image& picture, int compression = 6);

// A box-filtered copy at 1/factor of the size in each direction (at least 1x1).
image downscale(const image& picture, int factor);

// The mipmap levels below `picture`, each half the one before (sides rounded down, at least 1),
// down to 1x1: every pixel the average of the 2x2 pixels above it (the edge ones repeated for an
// odd side), as GL's own mipmap generation makes them.
std::vector<image> mip_chain(const image& picture);

} // namespace engine::gfx

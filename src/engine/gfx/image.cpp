// PNG decoding and encoding through stb_image and stb_image_write (linked from Debian's libstb).
#include "engine/gfx/image.hpp"

#include "engine/device/files.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

namespace engine::gfx {

// Turns encoded bytes and raw files into RGBA pictures and back, and makes smaller copies of them.
// Encoded bytes pass the header check first and are decoded in full only if it accepts them, so
// the size limit holds before pixel memory is taken; raw files meet the same limit through their
// own 16-byte header. The readers hand back nothing plus a reason, while the file writers throw.
// Both writers build the whole file in memory before the atomic write. The reductions average in
// integers, adding half the divisor so that results round to nearest.
bool image_header_ok(std::string_view bytes, std::string* error, int* width_out, int* height_out)
{
    // stb takes the length as an int, so a longer buffer has to be turned away before the casts.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error) *error = bytes.empty() ? "empty file" : "file too large";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    const auto* input = reinterpret_cast<const stbi_uc*>(bytes.data());
    if (!stbi_info_from_memory(input, static_cast<int>(bytes.size()), &width, &height, &channels)) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return false;
    }
    if (width > max_image_side || height > max_image_side) {
        if (error)
            *error = std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
                     std::to_string(max_image_side) + " pixels a side";
        return false;
    }
    // The size goes out only on success; after false the caller's variables keep what they held.
    if (width_out) *width_out = width;
    if (height_out) *height_out = height;
    return true;
}

std::optional<image> decode_image(std::string_view bytes, std::string* error)
{
    if (!image_header_ok(bytes, error)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    const auto* input = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load_from_memory(input, static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        // Some of stb's refusals leave the reason empty; a message must still say something.
        const char* reason = stbi_failure_reason();
        if (error) *error = reason && *reason ? reason : "cannot decode";
        return std::nullopt;
    }
    image result;
    result.width = width;
    result.height = height;
    result.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return result;
}

namespace {

void put_u32(std::string& out, std::uint32_t v)
{
    // Lowest byte first on any host: 2048 is 0x800 and becomes 00 08 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t get_u32(const unsigned char* in)
{
    return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
}

} // namespace

std::optional<image> read_raw_image(const std::filesystem::path& file, std::string* error)
{
    auto fail = [&](const std::string& reason) -> std::optional<image> {
        if (error) *error = reason;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open " + file.string());
    unsigned char header[16];
    // A file shorter than the header fails in the read, so the magic is compared only once the
    // header is filled.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::string_view(reinterpret_cast<const char*>(header), 8) != raw_image_magic)
        return fail("not a raw picture");
    const std::uint32_t width = get_u32(header + 8), height = get_u32(header + 12);
    // Checked while still unsigned, so a huge stored value cannot turn negative in the casts to
    // int further down.
    if (width == 0 || height == 0 || width > max_image_side || height > max_image_side)
        return fail(std::to_string(width) + "x" + std::to_string(height) + " is not a size from 1 to " +
                    std::to_string(max_image_side) + " pixels a side");
    // 8 bytes of magic and two 4-byte sides come before the pixels: 2048x1024 gives 16 + 8388608 =
    // 8388624.
    const std::uintmax_t expected = 16 + std::uintmax_t(width) * height * 4;
    std::error_code size_error;
    // With an error code, file_size reports failure without throwing. Matching the length before
    // the resize means a bare header cannot cause a large allocation.
    if (std::filesystem::file_size(file, size_error) != expected || size_error)
        return fail("the file is not the " + std::to_string(expected) + " bytes a " + std::to_string(width) + "x" +
                    std::to_string(height) + " picture takes");
    image picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(expected - 16));
    if (!in.read(reinterpret_cast<char*>(picture.pixels.data()), static_cast<std::streamsize>(picture.pixels.size())))
        return fail("cut off in its pixels");
    return picture;
}

void write_raw_image(const std::filesystem::path& file, const image& picture)
{
    if (picture.empty()) throw device::file_error("cannot write an empty picture to " + file.string());
    // The reader insists on the exact file length, so the pixels must hold width * height * 4
    // bytes for the file to load again.
    std::string bytes(raw_image_magic);
    put_u32(bytes, static_cast<std::uint32_t>(picture.width));
    put_u32(bytes, static_cast<std::uint32_t>(picture.height));
    bytes.append(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size());
    device::write_file_atomic(file, bytes);
}

std::string encode_png(const image& picture, int compression)
{
    std::string out;
    if (picture.empty()) return out;
    // stb reads the level from a global; the game writes PNGs from the main thread only.
    stbi_write_png_compression_level = std::clamp(compression, 1, 9);
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4);
    return out;
}

void write_png(const std::filesystem::path& path, const image& picture, int compression)
{
    const std::string bytes = encode_png(picture, compression);
    // An empty picture encodes to an empty string; stopping here keeps it from replacing an
    // existing file with nothing.
    if (bytes.empty()) throw device::file_error("cannot encode an empty picture for " + path.string());
    device::write_file_atomic(path, bytes);
}

image downscale(const image& picture, int factor)
{
    factor = std::max(1, factor);
    image out;
    // Only whole blocks count: at factor 2 a side of 5 gives 2 and its last column is not read. A
    // factor above the side gives 1, and the min bounds in the loops cut that block to the
    // picture.
    out.width = std::max(1, picture.width / factor);
    out.height = std::max(1, picture.height / factor);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = y * factor; sy < std::min(picture.height, (y + 1) * factor); ++sy)
                for (int sx = x * factor; sx < std::min(picture.width, (x + 1) * factor); ++sx, ++count)
                    for (int c = 0; c < 4; ++c) sum[c] += picture.pixel(sx, sy)[c];
            for (int c = 0; c < 4; ++c)
                out.pixel(x, y)[c] = static_cast<std::uint8_t>(count ? (sum[c] + count / 2) / count : 0);
        }
    }
    return out;
}

std::vector<image> mip_chain(const image& picture)
{
    std::vector<image> levels;
    const image* above = &picture;
    while (!above->empty() && (above->width > 1 || above->height > 1)) {
        image level;
        level.width = std::max(1, above->width / 2);
        level.height = std::max(1, above->height / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * level.height * 4);
        for (int y = 0; y < level.height; ++y) {
            const std::uint8_t* row0 = above->pixel(0, 2 * y);
            const std::uint8_t* row1 = above->pixel(0, std::min(2 * y + 1, above->height - 1));
            std::uint8_t* out = level.pixel(0, y);
            for (int x = 0; x < level.width; ++x) {
                // Byte offsets of source columns 2x and 2x + 1, at 4 bytes a pixel. The clamp acts
                // when the side is already 1, so a 1x4 level reads its single column twice.
                const int a = 8 * x, b = 4 * std::min(2 * x + 1, above->width - 1);
                for (int c = 0; c < 4; ++c)
                    out[4 * x + c] =
                        static_cast<std::uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
            }
        }
        levels.push_back(std::move(level));
        // Taken after the push, because a growing vector moves its levels and an earlier pointer
        // into it would dangle.
        above = &levels.back();
    }
    return levels;
}

} // namespace engine::gfx

// A ".sprites" list as shipped content, read against a picture whose size comes from the first
// bytes: every rectangle kept lies inside the picture with its border inside it, names are unique,
// and no message shows a byte of the file that is not printable (a binary file must not reach the
// terminal raw).
#include "engine/gfx/sprite_sheet.hpp"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    // Sizes up to 65535 a side, zero included.
    const int width = data[0] | (data[1] << 8), height = data[2] | (data[3] << 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
    std::vector<engine::gfx::sprite_list_error> errors;
    const auto sprites = engine::gfx::parse_sprite_list(text, width, height, errors);
    std::set<std::string> names;
    for (const auto& s : sprites) {
        const auto& r = s.pixels;
        if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || r.x + r.width > width || r.y + r.height > height)
            std::abort();
        if (s.border.x + s.border.z > r.width || s.border.y + s.border.w > r.height) std::abort();
        if (!names.insert(s.name).second) std::abort();
    }
    for (const auto& error : errors) {
        if (error.line < 1) std::abort();
        for (char c : error.message)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
    }
    return 0;
}

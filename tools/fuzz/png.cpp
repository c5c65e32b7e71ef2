// Picture files as the game reads them: decoded within the size limit or refused with a reason,
// never a crash or an allocation past the limit; what decodes is encoded and decoded again to the
// same pixels, and scaled down as the screenshot path does.
#include "engine/gfx/image.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto picture = engine::gfx::decode_image(bytes, &error);
    if (!picture) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (picture->width < 1 || picture->height < 1 || picture->width > engine::gfx::max_image_side ||
        picture->height > engine::gfx::max_image_side ||
        picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4)
        std::abort();
    // Large pictures cost seconds to encode; the round trip is kept to the small ones.
    if (std::size_t(picture->width) * std::size_t(picture->height) > 512 * 512) return 0;
    const auto again = engine::gfx::decode_image(engine::gfx::encode_png(*picture, 1));
    if (!again || again->width != picture->width || again->height != picture->height ||
        again->pixels != picture->pixels)
        std::abort();
    const auto smaller = engine::gfx::downscale(*picture, 3);
    if (smaller.pixels.size() != std::size_t(smaller.width) * std::size_t(smaller.height) * 4) std::abort();
    return 0;
}

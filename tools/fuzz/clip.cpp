// Damaged sound files: both decoders answer with clip_error, never a crash.
#include "engine/audio/clip.hpp"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        (void)engine::audio::decode_wav("fuzz", bytes);
    } catch (const engine::audio::clip_error&) {
    }
    try {
        (void)engine::audio::decode_ogg("fuzz", bytes);
    } catch (const engine::audio::clip_error&) {
    }
    return 0;
}

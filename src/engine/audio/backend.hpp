// The interface between sources and the backend that plays them; internal to engine/audio.
#pragma once
#include "engine/audio/clip.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine::audio {

// A voice is one play of one clip; its id is never reused, so a stale id is simply "not playing".
class backend {
public:
    virtual ~backend() = default;
    virtual std::string_view name() const = 0;
    // 0 when the clip cannot be played.
    virtual std::uint64_t start(const clip_ptr& sound, bool loop, float volume) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void set_volume(std::uint64_t voice, float volume) = 0;
    virtual bool playing(std::uint64_t voice) = 0;
    // Seconds into the clip.
    virtual double position(std::uint64_t voice) = 0;
    virtual void advance(double seconds) = 0;
    virtual std::size_t playing_count() = 0;
};

std::unique_ptr<backend> make_null_backend();
// None when no device can be opened; `reason` then says why.
std::unique_ptr<backend> make_mixer_backend(std::string& reason);

// The backend in use and a number that changes whenever it is replaced.
backend& current_backend();
std::uint64_t backend_serial();

} // namespace engine::audio

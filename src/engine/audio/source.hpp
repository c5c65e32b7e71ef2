// An audio source: a clip, looping, volume and play state, on whichever backend is open.
// DOES NOT position sound in space; every source plays straight to the output.
#pragma once
#include "engine/audio/clip.hpp"

#include <cstdint>

namespace engine::audio {

class source {
public:
    source() = default;
    ~source();
    source(const source&) = delete;
    source& operator=(const source&) = delete;

    // A new clip stops the source.
    void set_clip(clip_ptr sound);
    const clip_ptr& get_clip() const { return m_clip; }
    // Looping is fixed when play starts; a change applies at the next play.
    void set_loop(bool loop) { m_loop = loop; }
    bool loop() const { return m_loop; }
    // Clamped to 0..1; takes effect at once, also while playing. New sources have volume 1.
    void set_volume(float volume);
    float volume() const { return m_volume; }

    // Starts the clip from its beginning (restarting it if it plays); nothing without a clip.
    void play();
    void stop();
    bool is_playing() const;
    // Seconds into the clip while playing, else 0.
    double time() const;

private:
    clip_ptr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    std::uint64_t m_voice = 0;
    std::uint64_t m_serial = 0;
};

} // namespace engine::audio

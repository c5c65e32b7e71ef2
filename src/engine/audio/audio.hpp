// The audio device: which backend plays the sources, and the clock of the null backend.
// DOES NOT know about game sounds; sources and clips are in source.hpp and clip.hpp.
#pragma once
#include <cstddef>
#include <string_view>

namespace engine::audio {

enum class backend_kind {
    null,      // keeps every source's state and position without a device (headless runs, tests)
    mixer,     // SDL2_mixer on the system's sound device
    automatic, // mixer, else the null backend with one warning
};

// Replaces the current backend (sources that were playing stop). Asking for the mixer when no
// device opens falls back to the null backend and logs one warning; the answer is the kind that
// is now in use. Until open is called the null backend is in use.
backend_kind open(backend_kind kind);
// Stops every source and returns to the null backend (at quit).
void close();
backend_kind current();
std::string_view backend_name();

// Moves the null backend's playback on by this much time; sounds that reach their end stop.
// The host calls it once a frame with the frame time; the mixer plays in real time and ignores it.
void advance(double seconds);

// How many sources are playing right now.
std::size_t playing_count();

} // namespace engine::audio

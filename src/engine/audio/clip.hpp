// Audio clips: effects decoded once into the engine's output format (44.1 kHz, stereo, 16-bit), and
// music kept as its Ogg Vorbis bytes and decoded while it plays (a streamed clip: only its length is
// read at load). Ogg Vorbis goes through libvorbisfile, WAV through SDL's reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

inline constexpr int output_rate = 44100;
inline constexpr int output_channels = 2;
// Longer sounds are refused as damaged or wrong: five minutes are about 53 MB decoded.
inline constexpr double max_clip_seconds = 300.0;

// what() says which clip and why ("sounds/x: not an Ogg Vorbis stream").
struct clip_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class clip {
public:
    // Interleaved stereo samples at output_rate; `name` is kept for messages and tests.
    clip(std::string name, std::vector<std::int16_t> samples);
    // A streamed clip: Ogg Vorbis bytes and their length, nothing decoded (samples() is empty).
    clip(std::string name, std::string encoded, double seconds);

    const std::string& name() const { return m_name; }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    bool is_streamed() const { return !m_encoded.empty(); }
    const std::string& encoded() const { return m_encoded; }
    std::size_t frames() const
    {
        return is_streamed() ? std::size_t(m_seconds * output_rate) : m_samples.size() / output_channels;
    }
    double duration() const { return is_streamed() ? m_seconds : double(frames()) / output_rate; }

private:
    std::string m_name;
    std::vector<std::int16_t> m_samples;
    std::string m_encoded;
    double m_seconds = 0;
};

using clip_ptr = std::shared_ptr<const clip>;

// Decoders for bytes in memory; they throw clip_error on anything they cannot read.
clip_ptr decode_ogg(std::string name, std::string_view bytes);
clip_ptr decode_wav(std::string name, std::string_view bytes);

// The clip at a resource path without extension (".ogg", then ".wav"). A missing or damaged clip
// is none, with one warning per path. Clips are cached: short ones and preloaded ones for the
// whole run, other long ones only while something holds them. Thread-safe.
clip_ptr load_clip(std::string_view path);

// The music at a resource path without extension: an Ogg Vorbis file becomes a streamed clip (its
// headers are read, nothing is decoded, so starting a track costs no decoding and no memory for
// its samples); a WAV file is loaded as load_clip does. None, with one warning, when it is missing
// or damaged. Cached for the whole run (the bytes of a track, not its samples). Thread-safe.
clip_ptr load_stream(std::string_view path);
// An effect at a resource path, to play: the decoded clip (load_clip) while a sound device plays;
// under the null backend, which only times what plays, an Ogg Vorbis effect is its length read from
// its headers (a streamed clip, as load_stream gives), so a game nobody hears decodes nothing. A WAV
// file is read as load_clip reads it either way. None, with one warning, when missing or damaged.
clip_ptr load_effect(std::string_view path);
// The length in seconds of Ogg Vorbis bytes, read from their headers and last page without decoding;
// throws clip_error when they are not a readable stream.
double ogg_duration(const std::string& name, std::string_view bytes);

// Decodes the clip at `path` on a worker thread and keeps it for the whole run, so that a later
// load_clip (music switching tracks) costs no decoding on the caller's thread; a load_clip that
// comes while the worker decodes waits for it. Nothing when the clip is known already.
void preload_clip(std::string_view path);
// Waits until every preload has finished (at quit, before the log and the cache go away).
void wait_for_preloads();

// Forgets every cached clip and every remembered failure (a new resources root, tests).
void clear_clip_cache();

} // namespace engine::audio

// The backend in use, switching between backends, and sources on top of them. Main thread only.
#include "engine/audio/audio.hpp"

#include "engine/audio/backend.hpp"
#include "engine/audio/source.hpp"
#include "engine/device/log.hpp"

#include <algorithm>

namespace engine::audio {
namespace {

// Holds the one backend that plays sound and links each source to the voice it started there. open
// and close swap backends through replace, which raises a serial number. A source stores that
// serial beside its voice id, so after a swap the old id is ignored instead of being sent to a
// backend that didn't issue it.
struct device_state {
    std::unique_ptr<backend> active = make_null_backend();
    backend_kind kind = backend_kind::null;
    std::uint64_t serial = 1;
};

device_state& device()
{
    static device_state s_device;
    return s_device;
}

void replace(std::unique_ptr<backend> next, backend_kind kind)
{
    device_state& d = device();
    d.active.reset(); // the old device closes before a new one opens
    d.active = std::move(next);
    d.kind = kind;
    ++d.serial;
}

} // namespace

backend& current_backend()
{
    return *device().active;
}
std::uint64_t backend_serial()
{
    return device().serial;
}

backend_kind open(backend_kind kind)
{
    if (kind == backend_kind::null) {
        replace(make_null_backend(), backend_kind::null);
        return backend_kind::null;
    }
    // The mixer is created before replace runs, so an earlier one has to be closed here first.
    // This also leaves the null backend in place if creation fails.
    replace(make_null_backend(), backend_kind::null);
    std::string reason;
    if (auto mixer = make_mixer_backend(reason)) {
        replace(std::move(mixer), backend_kind::mixer);
        return backend_kind::mixer;
    }
    log::warning("audio: no sound device (" + reason + "); the game plays silently");
    return backend_kind::null;
}

void close()
{
    // Joins the preload workers first, so none is still decoding when the backend is swapped.
    wait_for_preloads();
    replace(make_null_backend(), backend_kind::null);
}
backend_kind current()
{
    return device().kind;
}
std::string_view backend_name()
{
    return device().active->name();
}
void advance(double seconds)
{
    device().active->advance(seconds);
}
std::size_t playing_count()
{
    return device().active->playing_count();
}

source::~source()
{
    // The voice id is lost with the source, so a looping sound could no longer be stopped through
    // it.
    stop();
}

void source::set_clip(clip_ptr sound)
{
    stop();
    m_clip = std::move(sound);
}

void source::set_volume(float volume)
{
    // Kept even when nothing plays, since play passes it to the next voice.
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_voice && m_serial == backend_serial()) current_backend().set_volume(m_voice, m_volume);
}

void source::play()
{
    stop();
    if (!m_clip) return;
    // A result of 0 means the clip could not be played, and the other methods read 0 as no voice.
    m_voice = current_backend().start(m_clip, m_loop, m_volume);
    m_serial = backend_serial();
}

void source::stop()
{
    if (m_voice && m_serial == backend_serial()) current_backend().stop(m_voice);
    m_voice = 0;
}

bool source::is_playing() const
{
    // A voice started at serial 1 is stale after open(mixer) succeeds, which replaces twice and
    // ends at 3.
    return m_voice && m_serial == backend_serial() && current_backend().playing(m_voice);
}

double source::time() const
{
    return is_playing() ? current_backend().position(m_voice) : 0.0;
}

} // namespace engine::audio

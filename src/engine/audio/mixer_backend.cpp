// The SDL2_mixer backend: one mixer channel per playing voice, grown on demand.
// Each voice lends the mixer its clip's samples through its own chunk record, so nothing is copied.
// A streamed clip (music) plays on the mixer's one music stream, decoded as it plays; starting
// another streamed clip ends the one before.
#include "engine/audio/backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine::audio {
namespace {

constexpr int first_channels = 32;
constexpr int max_channels = 256;

int mixer_volume(float volume)
{
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

// ALSA prints its own lines to stderr while SDL probes for a card (eight of them when there is
// none); what went wrong reaches the player once, through SDL's error in the audio warning.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...)
{
}

class mixer_backend final : public backend {
public:
    mixer_backend()
    {
        Mix_AllocateChannels(first_channels);
        m_owner.assign(first_channels, 0);
    }

    ~mixer_backend() override
    {
        stop_music();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view name() const override { return "mixer"; }

    std::uint64_t start(const clip_ptr& sound, bool loop, float volume) override
    {
        if (sound && sound->is_streamed()) return start_music(sound, loop, volume);
        if (!sound || sound->samples().empty()) return 0;
        auto v = std::make_unique<voice>();
        v->sound = sound;
        v->chunk.allocated = 0;
        v->chunk.abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(sound->samples().data()));
        v->chunk.alen = Uint32(sound->samples().size() * sizeof(std::int16_t));
        v->chunk.volume = MIX_MAX_VOLUME;
        int channel = Mix_PlayChannel(-1, &v->chunk, loop ? -1 : 0);
        if (channel < 0 && int(m_owner.size()) < max_channels) {
            const int more = std::min(int(m_owner.size()) * 2, max_channels);
            Mix_AllocateChannels(more);
            m_owner.resize(std::size_t(more), 0);
            channel = Mix_PlayChannel(-1, &v->chunk, loop ? -1 : 0);
        }
        if (channel < 0) return 0; // every channel busy: this effect is dropped
        Mix_Volume(channel, mixer_volume(volume));
        v->channel = channel;
        v->started = SDL_GetTicks64();
        const std::uint64_t id = ++m_next;
        m_owner[std::size_t(channel)] = id;
        m_voices.emplace(id, std::move(v));
        return id;
    }

    void stop(std::uint64_t id) override
    {
        if (id == m_music.id) return stop_music();
        auto it = m_voices.find(id);
        if (it == m_voices.end()) return;
        const int channel = it->second->channel;
        if (m_owner[std::size_t(channel)] == id) {
            Mix_HaltChannel(channel);
            m_owner[std::size_t(channel)] = 0;
        }
        m_voices.erase(it);
    }

    void set_volume(std::uint64_t id, float volume) override
    {
        if (id == m_music.id)
            Mix_VolumeMusic(mixer_volume(volume));
        else if (voice* v = find_playing(id))
            Mix_Volume(v->channel, mixer_volume(volume));
    }

    bool playing(std::uint64_t id) override
    {
        if (id == m_music.id) return music_playing();
        return find_playing(id) != nullptr;
    }

    double position(std::uint64_t id) override
    {
        if (id == m_music.id) return music_playing() ? elapsed_in(m_music.started, m_music.sound->duration()) : 0.0;
        voice* v = find_playing(id);
        return v ? elapsed_in(v->started, v->sound->duration()) : 0.0;
    }

    // Forgets finished voices, so their clips can be released.
    void advance(double) override
    {
        for (auto it = m_voices.begin(); it != m_voices.end();) {
            if (still_playing(it->first, *it->second))
                ++it;
            else
                it = m_voices.erase(it);
        }
    }

    std::size_t playing_count() override
    {
        advance(0);
        return m_voices.size() + (music_playing() ? 1 : 0);
    }

private:
    struct music_voice {
        std::uint64_t id = 0;
        clip_ptr sound; // holds the bytes the stream reads
        Mix_Music* stream = nullptr;
        Uint64 started = 0;
    };

    static double elapsed_in(Uint64 started, double length)
    {
        const double elapsed = double(SDL_GetTicks64() - started) / 1000.0;
        return length > 0 ? std::fmod(elapsed, length) : 0.0;
    }

    std::uint64_t start_music(const clip_ptr& sound, bool loop, float volume)
    {
        stop_music();
        const std::string& bytes = sound->encoded();
        SDL_RWops* reader = SDL_RWFromConstMem(bytes.data(), int(std::min<std::size_t>(bytes.size(), INT32_MAX)));
        Mix_Music* stream = reader ? Mix_LoadMUSType_RW(reader, MUS_OGG, 1) : nullptr;
        if (!stream) return 0;
        Mix_VolumeMusic(mixer_volume(volume));
        if (Mix_PlayMusic(stream, loop ? -1 : 1) != 0) {
            Mix_FreeMusic(stream);
            return 0;
        }
        m_music = {++m_next, sound, stream, SDL_GetTicks64()};
        return m_music.id;
    }

    void stop_music()
    {
        if (!m_music.stream) return;
        Mix_HaltMusic();
        Mix_FreeMusic(m_music.stream);
        m_music = {};
    }

    bool music_playing() const { return m_music.stream && Mix_PlayingMusic(); }

    struct voice {
        clip_ptr sound;
        Mix_Chunk chunk{};
        int channel = -1;
        Uint64 started = 0;
    };

    bool still_playing(std::uint64_t id, const voice& v) const
    {
        return m_owner[std::size_t(v.channel)] == id && Mix_Playing(v.channel);
    }

    voice* find_playing(std::uint64_t id)
    {
        auto it = m_voices.find(id);
        if (it == m_voices.end()) return nullptr;
        if (still_playing(id, *it->second)) return it->second.get();
        m_voices.erase(it);
        return nullptr;
    }

    std::unordered_map<std::uint64_t, std::unique_ptr<voice>> m_voices;
    std::vector<std::uint64_t> m_owner; // the voice on each channel, 0 for none
    music_voice m_music;
    std::uint64_t m_next = 0;
};

} // namespace

std::unique_ptr<backend> make_mixer_backend(std::string& reason)
{
    snd_lib_error_set_handler(ignore_alsa_error);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    // No allowed changes: SDL converts to whatever the device wants, so clips stay in one format.
    if (Mix_OpenAudioDevice(output_rate, AUDIO_S16SYS, output_channels, 1024, nullptr, 0) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<mixer_backend>();
}

} // namespace engine::audio

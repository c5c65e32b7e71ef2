// The null backend: every voice's clip, looping, volume and position, moved on by advance().
#include "engine/audio/backend.hpp"

#include <cmath>
#include <unordered_map>

namespace engine::audio {
namespace {

// Times sounds without making any: each voice is a record in one map, and its position moves only
// when advance() is called with the seconds passed. A voice therefore counts as playing until
// stop() or an advance() that reaches its end erases it. Lengths come from the clip's duration(),
// so streamed clips need no decoding here.
class null_backend final : public backend {
public:
    std::string_view name() const override { return "null"; }

    std::uint64_t start(const clip_ptr& sound, bool loop, float volume) override
    {
        if (!sound) return 0;
        // Ids count up from 1, which leaves 0 to mean that nothing started.
        m_voices.emplace(++m_next, voice{sound, loop, volume, 0.0});
        return m_next;
    }

    void stop(std::uint64_t id) override { m_voices.erase(id); }

    void set_volume(std::uint64_t id, float volume) override
    {
        if (auto it = m_voices.find(id); it != m_voices.end()) it->second.volume = volume;
    }

    bool playing(std::uint64_t id) override { return m_voices.contains(id); }

    double position(std::uint64_t id) override
    {
        auto it = m_voices.find(id);
        return it == m_voices.end() ? 0.0 : it->second.position;
    }

    void advance(double seconds) override
    {
        // Written as a negated test so that NaN is turned away too, along with zero and negative
        // steps.
        if (!(seconds > 0)) return;
        for (auto it = m_voices.begin(); it != m_voices.end();) {
            voice& v = it->second;
            const double length = v.sound->duration();
            v.position += seconds;
            if (v.position < length) {
                ++it;
            } else if (v.loop && length > 0) {
                // Keeps the overshoot even when one step spans several loops: 1.5 s into a 2 s
                // clip, a step of 5 s gives 6.5, then 0.5.
                v.position = std::fmod(v.position, length);
                ++it;
            } else {
                // A looping clip of zero length also ends here, since fmod by zero would make its
                // position NaN.
                it = m_voices.erase(it);
            }
        }
    }

    std::size_t playing_count() override { return m_voices.size(); }

private:
    struct voice {
        clip_ptr sound;
        bool loop;
        float volume;
        double position;
    };
    std::unordered_map<std::uint64_t, voice> m_voices;
    std::uint64_t m_next = 0;
};

} // namespace

std::unique_ptr<backend> make_null_backend()
{
    return std::make_unique<null_backend>();
}

} // namespace engine::audio

// The animator: keyframed clips, described in the template, played when a named trigger fires
// ("up", "down", "points", ...). A clip holds tracks; a track drives one animated property
// (position, rotation, scale, active, or one the UI registers such as alpha and color) of the
// animator's object or of an object under it, through keys eased towards the next key.
// A trigger starts its clip from the beginning at once (no blending); a clip that ends holds its
// last values, or goes on with its `next` clip; a looping clip repeats. DOES NOT blend clips.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/tween.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

struct animation_key {
    float time = 0.0f;
    std::vector<float> value;
    ease curve = ease::linear; // the shape of the way to the next key
};

struct animation_track {
    std::string target; // path from the animator's object; "" for the object itself
    std::string property;
    std::vector<animation_key> keys; // in time order
};

struct animation_clip {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::string next; // clip to play when this one ends (not for looping clips)
    std::vector<animation_track> tracks;
};

struct animation_trigger {
    std::string name;
    std::string clip;
};

class animator : public behaviour {
public:
    // Template fields.
    std::string default_clip; // played at start, if set
    bool unscaled = false;    // runs on real time (animations over a paused game)
    std::vector<animation_clip> clips;
    std::vector<animation_trigger> triggers;

    // Starts the clip bound to the trigger; an unknown trigger is logged once and ignored.
    void set_trigger(std::string_view trigger);
    bool has_trigger(std::string_view trigger) const;
    // Starts a clip by name from its beginning; false when there is no such clip.
    bool play(std::string_view clip);
    void stop();

    const animation_clip* current_clip() const;
    float clip_time() const { return m_time; }
    bool playing() const { return m_current >= 0 && !m_holding; }

    void start() override;
    void update(float dt) override;

    // Values of a track at a time (for tests and tools): keys eased, held before the first key
    // and after the last.
    static std::vector<float> sample(const animation_track& track, float time);
    // The same into `values`, reusing its storage (a playing clip allocates nothing per frame).
    static void sample(const animation_track& track, float time, std::vector<float>& values);

private:
    void apply();
    std::vector<float> m_values; // the values of the track being applied
    int m_current = -1;
    float m_time = 0.0f;
    bool m_holding = false; // a finished clip without a next one
    std::vector<std::string> m_warned;
};

} // namespace engine::scene

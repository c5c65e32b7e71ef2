// The animator: playing clips, sampling keys, reading clips from the template, and the scene's
// own registrations (the animator type and the transform properties it can drive).
#include "engine/scene/animator.hpp"

#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine::scene {

// ---- playing -------------------------------------------------------------------------------

bool animator::has_trigger(std::string_view trigger) const
{
    // Unlike set_trigger, asking here logs nothing for an unknown name.
    return std::any_of(triggers.begin(), triggers.end(), [&](const animation_trigger& t) { return t.name == trigger; });
}

// Plays the clip of the first trigger with this name. An unknown name leaves the current clip
// running.
void animator::set_trigger(std::string_view trigger)
{
    for (const animation_trigger& t : triggers)
        if (t.name == trigger) {
            play(t.clip);
            return;
        }
    // Each unknown name is logged once per animator, so a trigger set every frame does not flood
    // the log.
    if (std::find(m_warned.begin(), m_warned.end(), trigger) != m_warned.end()) return;
    m_warned.emplace_back(trigger);
    log::warning("animator on \"" + owner().path() + "\" has no trigger \"" + std::string(trigger) + "\"");
}

// Starts the first clip with this name from time 0, even when it is already playing. When no clip
// matches, it returns false and what is playing goes on.
bool animator::play(std::string_view clip)
{
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != clip) continue;
        m_current = static_cast<int>(i);
        m_time = 0.0f;
        m_holding = false;
        apply(); // the first pose shows in this very frame
        return true;
    }
    return false;
}

// The animated objects keep the values they were last given; nothing is put back.
void animator::stop()
{
    m_current = -1;
    m_holding = false;
}

// The upper bound matters because clips can be changed from outside while m_current still holds an
// old index. The pointer is good only as long as the vector is not changed.
const animation_clip* animator::current_clip() const
{
    return m_current >= 0 && m_current < static_cast<int>(clips.size()) ? &clips[m_current] : nullptr;
}

void animator::start()
{
    // The check on m_current lets a clip that was played before start() go on instead of being
    // replaced by the default.
    if (!default_clip.empty() && m_current < 0) play(default_clip);
}

void animator::update(float dt)
{
    const animation_clip* clip = current_clip();
    // A held clip has already shown its last pose and is not applied again, so other code can
    // change those properties meanwhile.
    if (!clip || m_holding) return;
    m_time += unscaled ? owner_world().time().unscaled_delta : dt;
    if (m_time >= clip->duration) {
        if (clip->loop && clip->duration > 0.0f) {
            // Keeps the time past the end, so a loop does not drift: with a duration of 2, a time
            // of 2.25 becomes 0.25. A looping clip of zero duration takes the other branch, as
            // fmod by 0 has no usable result.
            m_time = std::fmod(m_time, clip->duration);
        } else {
            // Set to exactly the end so that the last pose is reached even when a long frame steps
            // over it.
            m_time = clip->duration;
            apply();
            const std::string next = clip->next;
            // The following clip starts at 0 and the time past the end is dropped. Without a
            // following clip, or with a name that matches none, the last pose is held.
            if (next.empty() || !play(next)) m_holding = true;
            return;
        }
    }
    apply();
}

std::vector<float> animator::sample(const animation_track& track, float time)
{
    std::vector<float> values;
    sample(track, time, values);
    return values;
}

// Fills the caller's vector, so apply can reuse one buffer for its tracks. The keys must be in
// time order, which read_key enforces. Before the first key and after the last, the nearest key's
// value holds.
void animator::sample(const animation_track& track, float time, std::vector<float>& values)
{
    const auto& keys = track.keys;
    if (keys.empty()) return values.clear();
    if (time <= keys.front().time) return values.assign(keys.front().value.begin(), keys.front().value.end());
    if (time >= keys.back().time) return values.assign(keys.back().value.begin(), keys.back().value.end());
    // Here the time lies strictly between the first and the last key, so there are at least two
    // keys and the search stops at the last one at the latest. Of keys with equal times the later
    // one becomes a, which makes a jump: with keys at 0, 1, 1 and 2, time 1 gives the third key's
    // value.
    std::size_t i = 1;
    while (keys[i].time <= time) ++i;
    const animation_key& a = keys[i - 1];
    const animation_key& b = keys[i];
    const float span = b.time - a.time;
    // The ease belongs to the key that a stretch starts from. With 10 at time 1 and 30 at time 3,
    // time 2 is halfway; if the curve gives 0.5 there, the value is 20.
    const float k = evaluate(a.curve, span > 0.0f ? (time - a.time) / span : 1.0f);
    values.assign(a.value.size(), 0.0f);
    for (std::size_t c = 0; c < values.size() && c < b.value.size(); ++c)
        values[c] = a.value[c] + (b.value[c] - a.value[c]) * k;
}

void animator::apply()
{
    const animation_clip* clip = current_clip();
    if (!clip) return;
    // Remembered because setting a property can run code that plays another clip; the remaining
    // tracks of this one must then not be written over it.
    const int playing = m_current;
    const std::size_t track_count = clip->tracks.size();
    for (std::size_t i = 0; i < track_count; ++i) {
        const animation_track& track = clips[m_current].tracks[i];
        // An empty target means the animator's own object; other paths start from it and are
        // looked up on each call, so a target that is absent now is skipped and can be driven once
        // it is there.
        object* target = track.target.empty() ? &owner() : owner().find_path(track.target);
        const auto* property = registry().find_animated_property(track.property);
        if (!target || !property) continue;
        sample(track, m_time, m_values);
        // The setter reads as many numbers as the property is wide. A track without keys gives no
        // values and is left out here.
        if (static_cast<int>(m_values.size()) >= property->width) property->set(*target, m_values.data());
        // A property (active) may have ended us, or made a callback switch to another clip.
        if (!alive() || m_current != playing) return;
    }
}

// ---- reading clips from the template -------------------------------------------------------

namespace {

// Checks the attributes of one element against the allowed names.
bool only_attributes(const pugi::xml_node& node, std::initializer_list<std::string_view> allowed,
                     element_reader& reader)
{
    // Goes through all the attributes, so one run reports each unknown one.
    bool fine = true;
    for (const pugi::xml_attribute& a : node.attributes()) {
        if (std::find(allowed.begin(), allowed.end(), std::string_view(a.name())) != allowed.end()) continue;
        reader.error(node, "<" + std::string(node.name()) + "> has no attribute \"" + a.name() + "\"");
        fine = false;
    }
    return fine;
}

bool required(const pugi::xml_node& node, const char* name, element_reader& reader)
{
    // Tests only that the attribute is there; an empty value passes and is left to the parser that
    // reads it.
    if (node.attribute(name)) return true;
    reader.error(node, "<" + std::string(node.name()) + "> needs the attribute \"" + name + "\"");
    return false;
}

// On a parse error the value is left as it was and the message starts with the attribute's name.
bool number(const pugi::xml_node& node, const char* name, float& value, element_reader& reader)
{
    double v = 0.0;
    if (std::string error = detail::parse_number(node.attribute(name).value(), v); !error.empty()) {
        reader.error(node, std::string(name) + ": " + error);
        return false;
    }
    value = static_cast<float>(v);
    return true;
}

// Elements other than the named ones (and any text) are errors.
template <class F>
void each_child(const pugi::xml_node& parent, std::string_view expected, element_reader& reader, F&& read)
{
    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() == pugi::node_comment) continue;
        if (child.type() != pugi::node_element) {
            std::string_view text = child.value();
            if (text.find_first_not_of(" \t\r\n") != std::string_view::npos)
                reader.error(parent, "unexpected text in <" + std::string(parent.name()) + ">");
            continue;
        }
        // The allowed names are written as "<clip><trigger>". Searching with the brackets on
        // matches whole names only, so an element called "cli" is not taken for "clip".
        if (expected.find(std::string("<") + child.name() + ">") == std::string_view::npos) {
            reader.error(child, "unknown element <" + std::string(child.name()) + "> in <" + parent.name() + ">");
            continue;
        }
        read(child);
    }
}

// Adds the key only when all its parts are good; after an error in one of them the key is dropped
// and reading goes on with the next.
void read_key(const pugi::xml_node& node, animation_track& track, int width, float duration, element_reader& reader)
{
    only_attributes(node, {"time", "value", "ease"}, reader);
    animation_key key;
    if (!required(node, "time", reader) || !required(node, "value", reader)) return;
    if (!number(node, "time", key.time, reader)) return;
    // Both ends are allowed: a clip of duration 2 can have keys at 0 and at 2.
    if (key.time < 0.0f || key.time > duration) {
        reader.error(node, "key time " + std::string(node.attribute("time").value()) + " is outside the clip (0 to " +
                               node.parent().parent().attribute("duration").value() + ")");
        return;
    }
    // Equal times pass, as two keys at one time make a sudden change of value.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
        reader.error(node, "keys must be in time order");
        return;
    }
    // Sized before parsing because parse_floats writes straight into the vector's memory.
    key.value.resize(static_cast<std::size_t>(width));
    if (std::string error = detail::parse_floats(node.attribute("value").value(), key.value.data(), width);
        !error.empty()) {
        reader.error(node, "value of \"" + track.property + "\": " + error);
        return;
    }
    if (pugi::xml_attribute e = node.attribute("ease")) {
        auto curve = ease_from_name(e.value());
        if (!curve) {
            reader.error(node, "unknown ease \"" + std::string(e.value()) + "\"");
            return;
        }
        key.curve = *curve;
    }
    track.keys.push_back(std::move(key));
}

void read_track(animator& a, const pugi::xml_node& node, animation_clip& clip, element_reader& reader)
{
    only_attributes(node, {"target", "property"}, reader);
    if (!required(node, "property", reader)) return;
    animation_track track;
    track.target = node.attribute("target").value();
    track.property = node.attribute("property").value();
    // Looked up before the keys are read, since the property's width says how many numbers each
    // key holds.
    const auto* property = reader.types().find_animated_property(track.property);
    if (!property) {
        reader.error(node, "no animated property \"" + track.property + "\"");
        return;
    }
    each_child(node, "<key>", reader,
               [&](const pugi::xml_node& k) { read_key(k, track, property->width, clip.duration, reader); });
    if (track.keys.empty()) reader.error(node, "a track needs at least one <key>");
    if (!track.target.empty()) {
        reader.fields().line = reader.line_of(node);
        // The target's path is copied because the track is moved into the clip below. The animator
        // is held by reference, so it must still be at the same address when the check runs.
        reader.fields().defer([&a, target = track.target](object&) -> std::string {
            if (a.owner().find_path(target)) return {};
            return "animator track target \"" + target + "\" is not under \"" + a.owner().name() + "\"";
        });
    }
    clip.tracks.push_back(std::move(track));
}

void read_clip(animator& a, const pugi::xml_node& node, element_reader& reader)
{
    only_attributes(node, {"name", "duration", "loop", "next"}, reader);
    if (!required(node, "name", reader) || !required(node, "duration", reader)) return;
    animation_clip clip;
    clip.name = node.attribute("name").value();
    // The duration has to be known before the tracks are read: read_key checks key times against
    // it.
    if (!number(node, "duration", clip.duration, reader)) return;
    if (clip.duration < 0.0f) {
        reader.error(node, "a clip's duration cannot be negative");
        return;
    }
    if (pugi::xml_attribute loop = node.attribute("loop")) {
        field_context unused;
        if (std::string error = field_traits<bool>::parse(loop.value(), clip.loop, unused); !error.empty())
            reader.error(node, "loop: " + error);
    }
    clip.next = node.attribute("next").value();
    // Compared before the clip is added, so it does not meet itself. A second clip of the same
    // name is reported but still added, and play would take the first.
    for (const animation_clip& other : a.clips)
        if (other.name == clip.name) reader.error(node, "a second clip named \"" + clip.name + "\"");
    each_child(node, "<track>", reader, [&](const pugi::xml_node& t) { read_track(a, t, clip, reader); });
    a.clips.push_back(std::move(clip));
}

void read_animator(animator& a, const pugi::xml_node& element, element_reader& reader)
{
    // Triggers are set aside until the clips have been read, so a trigger may stand before its
    // clip in the file.
    std::vector<pugi::xml_node> trigger_nodes;
    each_child(element, "<clip><trigger>", reader, [&](const pugi::xml_node& child) {
        if (std::string_view(child.name()) == "clip")
            read_clip(a, child, reader);
        else
            trigger_nodes.push_back(child);
    });
    auto has_clip = [&](std::string_view name) {
        return std::any_of(a.clips.begin(), a.clips.end(), [&](const animation_clip& c) { return c.name == name; });
    };
    for (const pugi::xml_node& t : trigger_nodes) {
        only_attributes(t, {"name", "clip"}, reader);
        if (!required(t, "name", reader) || !required(t, "clip", reader)) continue;
        if (!has_clip(t.attribute("clip").value())) {
            reader.error(t, "trigger \"" + std::string(t.attribute("name").value()) + "\" names no clip \"" +
                                t.attribute("clip").value() + "\"");
            continue;
        }
        a.triggers.push_back({t.attribute("name").value(), t.attribute("clip").value()});
    }
    // Checked after all clips are in, so a clip may go on with one that stands later in the file,
    // or with itself.
    for (const animation_clip& c : a.clips)
        if (!c.next.empty() && !has_clip(c.next))
            reader.error(element, "clip \"" + c.name + "\" goes on with no clip \"" + c.next + "\"");
    if (!a.default_clip.empty() && !has_clip(a.default_clip))
        reader.error(element, "default clip \"" + a.default_clip + "\" does not exist");
}

} // namespace

void register_components(component_registry& reg)
{
    // Makes a second call harmless: the animator and the properties are registered once per
    // registry.
    if (reg.find("animator")) return;
    reg.add<animator>("animator")
        .field("default", &animator::default_clip)
        .field("unscaled", &animator::unscaled)
        .copied("clips", &animator::clips)
        .copied("triggers", &animator::triggers)
        .children(read_animator);

    // The width given to each property must match the number of elements its function reads from
    // v, since apply checks only against that width.
    reg.add_animated_property("position", 3, [](object& o, const float* v) {
        o.set_local_position({v[0], v[1], v[2]});
    });
    reg.add_animated_property("scale", 3, [](object& o, const float* v) { o.set_local_scale({v[0], v[1], v[2]}); });
    reg.add_animated_property("rotation", 3, [](object& o, const float* v) {
        // Keys hold degrees around x, y and z. The angles themselves are blended, not the
        // rotations, so going from 350 to 10 passes through 180 and does not take the short way
        // round.
        o.set_local_rotation(glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2]))));
    });
    // A blended value becomes a switch at 0.5: 0.49 turns the object off and 0.5 turns it on.
    reg.add_animated_property("active", 1, [](object& o, const float* v) { o.set_active(v[0] >= 0.5f); });
}

} // namespace engine::scene

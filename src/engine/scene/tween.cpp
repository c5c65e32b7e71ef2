// Easing curves (the usual in/out families) and the common tweens.
#include "engine/scene/tween.hpp"

#include "engine/scene/world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::scene {

namespace {
// Shapes a 0 to 1 progress with an easing curve and makes ready-built tweens from it. evaluate is
// pure arithmetic without state. The makers fill in a tween whose apply remembers the start value
// and hand it to the owner's world; nothing changes until run_tweens there calls evaluate and
// passes the result to apply.
constexpr float pi = std::numbers::pi_v<float>;

float out_bounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // n is d squared, so the four arcs meet at exactly 1, where the bounces touch. `peak` is the
    // lowest value of an arc, reached at u = 0: the second one dips to 0.75 at t = 1.5 / d.
    auto arc = [](float u, float peak) { return n * u * u + peak; };
    if (t < 1.0f / d) return arc(t, 0.0f);
    if (t < 2.0f / d) return arc(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
    return arc(t - 2.625f / d, 0.984375f);
}

// Must follow the order of the ease enum, because both name lookups turn an index into an
// enumerator or back by a cast. A new curve needs its name at the same position and a larger array
// size.
constexpr std::array<std::string_view, 22> s_names = {
    "linear",         "in_quad",   "out_quad",   "in_out_quad",   "in_cubic",   "out_cubic",
    "in_out_cubic",   "in_sine",   "out_sine",   "in_out_sine",   "in_expo",    "out_expo",
    "in_out_expo",    "in_back",   "out_back",   "in_out_back",   "in_elastic", "out_elastic",
    "in_out_elastic", "in_bounce", "out_bounce", "in_out_bounce",
};
} // namespace

float evaluate(ease curve, float t)
{
    // Outside the range the curve holds its end value. The comparisons with exactly 0 and 1 below
    // also rely on this.
    t = std::clamp(t, 0.0f, 1.0f);
    // Sets how far the back curves overshoot: in_back at t = 0.5 is 0.338 - 0.425, about -0.09, so
    // results may leave 0..1.
    constexpr float back = 1.70158f;
    constexpr float back_in_out = back * 1.525f;
    switch (curve) {
    case ease::linear: return t;
    case ease::in_quad: return t * t;
    case ease::out_quad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The in curve at half size, then its mirror image: 0.25 gives 0.125 and 0.75 gives 0.875. The
    // cubic form works the same way.
    case ease::in_out_quad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case ease::in_cubic: return t * t * t;
    case ease::out_cubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case ease::in_out_cubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case ease::in_sine: return 1.0f - std::cos(t * pi / 2.0f);
    case ease::out_sine: return std::sin(t * pi / 2.0f);
    case ease::in_out_sine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
    // The power is about 0.001 at t = 0, so the start is set to 0 by hand; out_expo does the same
    // at its end.
    case ease::in_expo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case ease::out_expo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case ease::in_out_expo:
        if (t == 0.0f || t == 1.0f) return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case ease::in_back: return (back + 1.0f) * t * t * t - back * t * t;
    case ease::out_back: {
        const float u = t - 1.0f;
        return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
    }
    case ease::in_out_back:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((back_in_out + 1.0f) * 2.0f * t - back_in_out)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((back_in_out + 1.0f) * (t * 2.0f - 2.0f) + back_in_out) +
                           2.0f) /
                              2.0f;
    case ease::in_elastic:
        // The formula gives about -0.0005 at t = 0, so the ends are returned as they are.
        if (t == 0.0f || t == 1.0f) return t;
        // The sine repeats every 0.3 of the run, while the power of two makes its swings grow
        // towards the end.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * pi / 3.0f));
    case ease::out_elastic:
        if (t == 0.0f || t == 1.0f) return t;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
    case ease::in_out_elastic: {
        if (t == 0.0f || t == 1.0f) return t;
        const float c = 2.0f * pi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
    }
    // The out curve turned round in time and value; in_out_bounce joins both at half size, so 0.25
    // gives (1 - 0.765625) / 2, about 0.117.
    case ease::in_bounce: return 1.0f - out_bounce(1.0f - t);
    case ease::out_bounce: return out_bounce(t);
    case ease::in_out_bounce:
        return t < 0.5f ? (1.0f - out_bounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + out_bounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only with a value outside the enum, which then behaves as linear.
    return t;
}

// Needs an exact match, case included.
std::optional<ease> ease_from_name(std::string_view name)
{
    for (std::size_t i = 0; i < s_names.size(); ++i)
        if (s_names[i] == name) return static_cast<ease>(i);
    return std::nullopt;
}

std::string_view ease_name(ease curve)
{
    return s_names[static_cast<std::size_t>(curve)];
}

tween_id tween_value(object& owner, float from, float to, float duration, std::function<void(float)> set, ease curve,
                     bool unscaled)
{
    tween t;
    t.owner = handle<object>(owner);
    t.duration = duration;
    t.curve = curve;
    t.unscaled = unscaled;
    // With back and elastic curves k can pass 1, so `set` must accept values beyond `to`: from 0
    // to 10, out_back reaches about 10.46 at t = 0.8.
    t.apply = [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); };
    return owner.owner_world().add_tween(std::move(t));
}

tween_id tween_local_scale(object& target, glm::vec3 to, float duration, ease curve, bool unscaled)
{
    tween t;
    t.owner = handle<object>(target);
    t.duration = duration;
    t.curve = curve;
    t.unscaled = unscaled;
    // The start is read now and not at the first step, so scale changes made in between are
    // overwritten.
    t.apply = [o = handle<object>(target), from = target.local_scale(), to](float k) {
        if (o) o->set_local_scale(from + (to - from) * k);
    };
    return target.owner_world().add_tween(std::move(t));
}

tween_id bounce_scale(object& target, float amount, float duration, bool unscaled)
{
    tween t;
    t.owner = handle<object>(target);
    t.duration = duration;
    // Linear keeps k equal to plain progress, because the sine below is the curve.
    t.curve = ease::linear;
    t.unscaled = unscaled;
    // Up by `amount`, then a smaller dip below rest, back to rest exactly at the end.
    t.apply = [o = handle<object>(target), base = target.local_scale(), amount](float k) {
        // With an amount of 0.2 the factor is 1.2 at k = 0.25 and 0.95 at k = 0.75. The damping
        // changes at 0.5, where the sine is 0, so there is no jump, and 1 - k brings it to exactly
        // 1 at the end.
        const float factor = 1.0f + amount * std::sin(k * 2.0f * pi) * (k < 0.5f ? 1.0f : 1.0f - k);
        if (o) o->set_local_scale(base * factor);
    };
    return target.owner_world().add_tween(std::move(t));
}

} // namespace engine::scene

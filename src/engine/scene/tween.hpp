// Tweens and easing curves: a value driven from 0 to 1 over a duration (after a delay), shaped by
// an easing curve, on scaled or unscaled time, owned by an object and ended with it. Helpers make
// the common ones (a value, an object's local scale, a scale bounce); the UI builds its group-alpha
// fades on tween_value. DOES NOT interpolate anything by itself: `apply` does.
#pragma once
#include "engine/scene/handle.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine::scene {

class object;

enum class ease {
    linear,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_sine,
    out_sine,
    in_out_sine,
    in_expo,
    out_expo,
    in_out_expo,
    in_back,
    out_back,
    in_out_back,
    in_elastic,
    out_elastic,
    in_out_elastic,
    in_bounce,
    out_bounce,
    in_out_bounce,
};

// The curve at t (clamped to 0..1); 0 at 0 and 1 at 1 for every curve.
float evaluate(ease curve, float t);
// By name: "linear", "in_quad", ... "in_out_bounce"; nothing for an unknown name.
std::optional<ease> ease_from_name(std::string_view name);
std::string_view ease_name(ease curve);

using tween_id = std::uint64_t;

struct tween {
    handle<object> owner;
    float duration = 0.0f;
    float delay = 0.0f;
    ease curve = ease::linear;
    bool unscaled = false; // run on real time (windows over a paused game)
    int loops = 1;         // times to run; 0 or less repeats until killed
    bool yoyo = false;     // every second loop runs backwards
    std::function<void(float eased)> apply;
    std::function<void()> on_complete;

    // Runtime state, kept by the world.
    float elapsed = 0.0f;
    int loops_done = 0;
    tween_id id = 0;
    bool finished = false;
};

// `set` gets from→to along the curve.
tween_id tween_value(object& owner, float from, float to, float duration, std::function<void(float)> set,
                     ease curve = ease::out_quad, bool unscaled = false);
// The local scale from its present value to `to`.
tween_id tween_local_scale(object& target, glm::vec3 to, float duration, ease curve = ease::out_quad,
                           bool unscaled = false);
// A bounce: the local scale grows by `amount` (0.2 = 20 %) and comes back to where it was,
// settling with a few damped swings.
tween_id bounce_scale(object& target, float amount, float duration, bool unscaled = false);

} // namespace engine::scene

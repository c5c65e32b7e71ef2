// Group-alpha fades on the scene's tweens: a group's alpha moves from where it is to a target
// over a duration. One fade per group: starting one replaces the fade that runs on that group.
// Fades end with the group's object.
#pragma once
#include "engine/scene/tween.hpp"

#include <functional>

namespace engine::ui {

class canvas_group;

scene::tween_id fade_alpha(canvas_group& group, float to, float duration, bool unscaled = false,
                           std::function<void()> on_complete = {});
// Stops the group's fade where it is; true when one was running.
bool stop_fade(canvas_group& group);

} // namespace engine::ui

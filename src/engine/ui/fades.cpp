// Group-alpha fades as tweens owned by the group's object.
#include "engine/ui/fades.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

scene::tween_id fade_alpha(canvas_group& group, float to, float duration, bool unscaled,
                           std::function<void()> on_complete)
{
    stop_fade(group);
    scene::handle<canvas_group> target(group);
    const float from = group.alpha;
    scene::tween t;
    t.owner = scene::handle<scene::object>(group.owner());
    t.duration = duration;
    t.curve = scene::ease::linear;
    t.unscaled = unscaled;
    // Holds a handle rather than the group itself, so a step after the group is gone does nothing.
    // Alpha starts from its value at the call: from 0.2 to 1, halfway gives 0.2 + 0.8 * 0.5 = 0.6.
    t.apply = [target, from, to](float eased) {
        if (canvas_group* g = target.get()) g->alpha = from + (to - from) * eased;
    };
    t.on_complete = [target, done = std::move(on_complete)] {
        // Cleared before `done` runs, so that a fade started from there keeps its own id in
        // m_fade.
        if (canvas_group* g = target.get()) g->m_fade = 0;
        if (done) done();
    };
    const scene::tween_id id = group.owner_world().add_tween(std::move(t));
    group.m_fade = id;
    return id;
}

bool stop_fade(canvas_group& group)
{
    if (group.m_fade == 0) return false;
    const scene::tween_id id = group.m_fade;
    group.m_fade = 0;
    group.owner_world().kill_tween(id);
    return true;
}

} // namespace engine::ui

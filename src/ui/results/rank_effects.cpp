// The rank-unlocked burst and the all-ranks sequence.
#include "ui/results/rank_effects.hpp"

#include "engine/scene/object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/pointer_handler_helper.hpp"

#include <algorithm>

namespace endfall {

namespace {

// Plays the two rank effects on scene objects that stay hidden between uses. Each registers itself
// in a static instance on wake and hides; play, reached through that instance, switches the object
// off and on, makes it the last sibling and starts a routine. The burst hides itself after a
// delay, while the full-screen sequence stays until its button is pressed.
void restart_on_top(engine::scene::object& o)
{
    o.set_active(false);
    o.set_active(true);
    o.set_as_last_sibling();
}

} // namespace

rank_unlocked::~rank_unlocked()
{
    // Cleared only if it still points here, so that destroying an older object does not unregister
    // a newer one.
    if (instance == this) instance = nullptr;
}

void rank_unlocked::wake()
{
    instance = this;
    owner().set_active(false);
}

void rank_unlocked::play(glm::vec3 position)
{
    engine::scene::object& o = owner();
    restart_on_top(o);
    // Only x and y are used; an object without a rect transform plays where it is.
    if (auto* rect = o.get_component<engine::ui::rect_transform>()) rect->set_world_position(glm::vec2(position));
    // A star that swells past the item and fades, so the new look shows through at the end.
    engine::scene::tween_value(
        o, 0.0f, 1.0f, 1.2f,
        [target = engine::scene::handle<engine::scene::object>(o)](float t) {
            engine::scene::object* self = target.get();
            if (!self) return;
            // The scale runs from 0.4 to 1.8. The alpha stays at 1 until t = 0.375 and then falls
            // to 0: at t = 0.5 the scale is 1.1 and the alpha 0.8.
            self->set_local_scale(glm::vec3(0.4f + 1.4f * t));
            for (auto* g : self->get_components_in_children<engine::ui::graphic>(false))
                g->color.a = std::clamp(1.6f * (1.0f - t), 0.0f, 1.0f);
        },
        engine::scene::ease::out_quad);
    o.start_routine(hide_later());
}

engine::scene::routine rank_unlocked::hide_later()
{
    co_await engine::scene::wait_seconds{5.0f};
    owner().set_active(false);
}

all_ranks_unlocked::~all_ranks_unlocked()
{
    if (instance == this) instance = nullptr;
}

void all_ranks_unlocked::wake()
{
    instance = this;
    owner().set_active(false);
    // Brings the sequence to its anchor point, wherever it was placed in the scene.
    if (auto* rect = owner().get_component<engine::ui::rect_transform>()) rect->set_anchored_position({0, 0});
}

void all_ranks_unlocked::start()
{
    // The button is hidden until offer_ok shows it. Its listener holds a handle, not a pointer, so
    // a press after the object has gone does nothing.
    if (!ok) return;
    ok->owner().set_active(false);
    ok->add_listener([self = engine::scene::handle<engine::scene::object>(owner())] {
        if (engine::scene::object* o = self.get()) o->set_active(false);
    });
}

void all_ranks_unlocked::play(float wait_to_close)
{
    engine::scene::object& o = owner();
    restart_on_top(o);
    // The callback is deliberately empty: a press on the sequence triggers nothing, and closing is
    // left to the button.
    if (auto* handler = o.get_component<pointer_handler_helper>())
        handler->m_OnPointerDown = [](engine::ui::pointer_event&) {};
    o.start_routine(offer_ok(wait_to_close));
}

engine::scene::routine all_ranks_unlocked::offer_ok(float wait_to_close)
{
    co_await engine::scene::wait_seconds{wait_to_close};
    if (ok) ok->owner().set_active(true);
}

} // namespace endfall

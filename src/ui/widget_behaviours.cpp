// Button colours, text sizing, the safe area, delayed objects and full-screen pictures.
#include "ui/widget_behaviours.hpp"

#include "core/localization.hpp"

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

namespace endfall {

// Implements the small behaviours that adjust the object they sit on, or a neighbour in the tree.
// Colours, labels and text heights are applied again on every update, so a changed flag or text
// shows without any notification. The screen fitting runs once at wake and does not follow a later
// resize. Where a needed component is missing, a behaviour quietly does nothing.
void toggle_button_helper::apply()
{
    auto* b = owner().get_component<engine::ui::button>();
    if (!b) return;
    const glm::vec4 c = m_enabled ? m_enabled_color : m_disabled_color;
    // All four states get the same colour, so hovering, pressing or disabling the button cannot
    // hide whether it is on.
    b->normal_color = b->highlighted_color = b->pressed_color = b->disabled_color = c;
}

void on_off_button_helper::apply()
{
    engine::scene::object* label = owner().find("Text");
    auto* t = label ? label->get_component<engine::ui::text>() : nullptr;
    auto* i = owner().get_component<engine::ui::image>();
    // Checked before anything is written, so the label and the picture change together or not at
    // all.
    if (!owner().get_component<engine::ui::button>() || !t || !i) return;
    const std::string& key = m_enabled ? m_enabled_localization_id : m_disabled_localization_id;
    // Looked up on each update, so a change of language reaches the label without a restart.
    const std::string& wanted = localization::text(key);
    if (t->value != wanted) t->value = wanted;
    i->sprite = m_enabled ? m_enabled_sprite : m_disabled_sprite;
}

void button_children_helper::update(float)
{
    const engine::scene::object* parent = owner().parent();
    const auto* b = parent ? parent->get_component<engine::ui::button>() : nullptr;
    // The button belongs to the parent, which is fetched again each time; without one the colours
    // stay as they are.
    if (!b) return;
    const glm::vec4 c = b->interactable ? normal_color : disabled_color;
    if (auto* t = owner().get_component<engine::ui::text>()) t->color = c;
    if (auto* i = owner().get_component<engine::ui::image>()) i->color = c;
}

void button_text_color_helper::start()
{
    // Drops any earlier label first, so that without a child "Text" the pointer handlers find
    // nothing to colour.
    m_text.reset();
    if (engine::scene::object* child = owner().find("Text")) m_text = child->get_component<engine::ui::text>();
    if (auto* t = m_text.get()) t->color = normal_color;
}

void button_text_color_helper::set(const glm::vec4& color)
{
    const auto* b = owner().get_component<engine::ui::button>();
    if (!b || !b->interactable) return;
    if (auto* t = m_text.get()) t->color = color;
}

void preferred_size_text_helper::apply()
{
    auto* t = owner().get_component<engine::ui::text>();
    auto* r = owner().get_component<engine::ui::rect_transform>();
    if (!t || !r) return;
    r->set_size({r->size().x, t->preferred_height()});
}

void adaptive_rect::wake()
{
    auto* r = owner().get_component<engine::ui::rect_transform>();
    if (!r) return;
    const glm::vec2 screen = engine::ui::screen_size();
    const engine::ui::pixel_rect safe = engine::ui::safe_area();
    // Anchors are fractions of the screen, so pixels are divided by its size. On a 1080 by 2400
    // screen, a safe area starting at y 60 and 2250 high gives 0.025 and 0.9625 vertically. Both
    // screen sides must be non-zero.
    r->anchor_min = {safe.x / screen.x, safe.y / screen.y};
    r->anchor_max = {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y};
}

void full_screen_sprite_helper::wake()
{
    const glm::vec2 screen = engine::ui::screen_size();
    // A 540 by 960 screen gives a factor of about 1.78 across.
    owner().set_local_scale(glm::vec3(screen.y / screen.x, 1.0f, 0.0f));
}

void button_animation_helper::start()
{
    m_animator = owner().get_component<engine::scene::animator>();
}

void button_animation_helper::fire(std::string_view trigger)
{
    if (auto* a = m_animator.get()) a->set_trigger(trigger);
}

void appearing_animation_helper::start()
{
    if (auto* a = owner().get_component<engine::scene::animator>()) a->set_trigger("up");
}

void delayed_helper::start()
{
    if (engine::scene::object* d = m_delayed.get()) d->set_active(false);
}

void delayed_helper::update(float dt)
{
    engine::scene::object* d = m_delayed.get();
    // Once shown it is left alone: whoever hides it later keeps it hidden.
    if (m_done || !d || d->active_self()) return;
    // Time counts only while the object exists and is hidden. With m_seconds at 1 and steps of
    // 0.25, the fourth update reaches 0 and shows it.
    m_seconds -= dt;
    if (m_seconds <= 0.0f) {
        d->set_active(true);
        m_done = true;
    }
}

} // namespace endfall

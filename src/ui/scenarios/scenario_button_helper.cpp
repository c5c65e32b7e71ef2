// The available / not available look of a scenario button.
#include "ui/scenarios/scenario_button_helper.hpp"

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/widget_behaviours.hpp"

namespace endfall {

// Applies m_available to the owner's whole subtree in one pass that can be repeated, as it sets
// states outright and doesn't toggle them.
void scenario_button_helper::process()
{
    engine::scene::object& o = owner();
    auto* button = o.get_component<engine::ui::button>();
    if (!button) return;
    if (auto* image = o.get_component<engine::ui::image>())
        image->sprite = m_available ? available_sprite : not_available_sprite;
    // All three button states get one colour, so hovering or pressing doesn't change the look.
    const glm::vec4 state = m_available ? k_white : k_grey;
    button->normal_color = state;
    button->highlighted_color = state;
    button->pressed_color = state;

    // The lock is the inverse of the rest: active while the scenario is not available.
    if (engine::scene::object* lock = o.find("Lock"))
        if (auto* image = lock->get_component<engine::ui::image>()) image->owner().set_active(!m_available);
    engine::scene::object* text = o.find("Text");
    engine::scene::object* picture = o.find("Image");
    if (!text || !picture) return;
    for (const char* name : {"Achievements", "Records"})
        if (engine::scene::object* child = o.find(name)) {
            if (auto* b = child->get_component<engine::ui::button>()) b->interactable = m_available;
            // Runs even if the child has no button component, so it is still hidden.
            child->set_active(m_available);
        }
    // Unavailable text and picture keep their colour and drop to half opacity.
    const glm::vec4 tint = m_available ? k_white : glm::vec4(1, 1, 1, 0.5f);
    if (auto* t = text->get_component<engine::ui::text>()) t->color = tint;
    if (auto* image = picture->get_component<engine::ui::image>()) image->color = tint;
}

} // namespace endfall

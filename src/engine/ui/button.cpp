// Button states, colour fades on the target graphic and click listeners.
#include "engine/ui/button.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

#include <glm/common.hpp>

#include <algorithm>

namespace engine::ui {

// Turns pointer events into a button state, the state into a tint on the target graphic, and a
// click into listener calls. Enter, exit, down and up just set the hover and press flags. Each
// update derives the state again from those flags and the interactable checks, so a canvas group
// switched off above the button shows without any event. apply picks the colour to fade to and
// update moves the tint there.
graphic* button::target() const
{
    if (graphic* g = target_graphic.get()) return g;
    return owner().get_component<graphic>();
}

bool button::is_interactable() const
{
    return interactable && groups_allow_interaction(owner());
}

button::state button::current_state() const
{
    // Tested first, so a button that may not be used shows as disabled even while hovered or
    // pressed.
    if (!is_interactable()) return state::disabled;
    // A press dragged off the button shows it released; it shows pressed again when it comes back.
    if (m_pressed && m_hovered) return state::pressed;
    if (m_hovered) return state::highlighted;
    return state::normal;
}

glm::vec4 button::state_color() const
{
    glm::vec4 c = normal_color;
    switch (current_state()) {
    case state::normal: c = normal_color; break;
    case state::highlighted: c = highlighted_color; break;
    case state::pressed: c = pressed_color; break;
    case state::disabled: c = disabled_color; break;
    }
    // The multiplier scales alpha too: with 2, the default disabled alpha of 0.5 becomes 1, and a
    // pressed 0.78 becomes 1.56, cut to 1.
    return glm::clamp(c * color_multiplier, glm::vec4(0.0f), glm::vec4(1.0f));
}

void button::apply(bool instant)
{
    graphic* g = target();
    const glm::vec4 wanted = state_color();
    if (instant || fade_duration <= 0.0f || !g) {
        m_to = m_from = wanted;
        m_fade = 1.0f;
        if (g) g->m_tint = wanted;
        return;
    }
    // update calls this every frame, so a fade starts only when the wanted colour changes;
    // otherwise m_fade would go back to 0 each time. Starting from the tint now showing lets a
    // fade that is interrupted halfway turn without a jump.
    if (wanted != m_to) {
        m_from = g->m_tint;
        m_to = wanted;
        m_fade = 0.0f;
    }
}

void button::on_enable()
{
    // No press or hover from before the button was disabled may carry over, and the tint is then
    // set without a fade.
    m_hovered = m_pressed = false;
    apply(true);
}

void button::on_disable()
{
    m_hovered = m_pressed = false;
    if (graphic* g = target()) g->m_tint = glm::vec4(1.0f);
}

void button::update(float)
{
    // Unscaled: a paused game (time scale 0) still shows its buttons reacting.
    const float dt = owner_world().time().unscaled_delta;
    apply(false);
    if (graphic* g = target()) {
        if (m_fade < 1.0f) {
            // With the default fade of 0.1 s, a frame of 0.02 s adds 0.2, so the fade takes about
            // five frames.
            m_fade = std::min(1.0f, m_fade + dt / std::max(fade_duration, 1e-4f));
            g->m_tint = glm::mix(m_from, m_to, m_fade);
        } else {
            g->m_tint = m_to;
        }
    }
}

void button::on_pointer_enter(pointer_event&)
{
    m_hovered = true;
}
void button::on_pointer_exit(pointer_event&)
{
    m_hovered = false;
}
void button::on_pointer_down(pointer_event&)
{
    m_pressed = true;
}
void button::on_pointer_up(pointer_event&)
{
    m_pressed = false;
}

void button::on_pointer_click(pointer_event&)
{
    press();
}

void button::press()
{
    // press is public and on_pointer_click checks nothing itself, so both conditions are tested
    // here.
    if (!is_interactable() || !is_active_and_enabled()) return;
    // A listener added during these calls first runs on the next press; one removed during them
    // still runs this time.
    const std::vector<listener> calls = m_on_click;
    for (const listener& l : calls) l();
}

} // namespace engine::ui

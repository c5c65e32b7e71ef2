// Buttons: a colour set (normal, highlighted, pressed, disabled, times a multiplier, faded over
// fade_duration) applied to the target graphic, the interactable flag, and click listeners.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/ui/event_system.hpp"

#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace engine::ui {

class graphic;

class button : public scene::behaviour,
               public pointer_enter_handler,
               public pointer_exit_handler,
               public pointer_down_handler,
               public pointer_up_handler,
               public pointer_click_handler {
public:
    bool interactable = true;
    scene::handle<graphic> target_graphic; // none: the graphic on the button's own object
    glm::vec4 normal_color{1.0f};
    glm::vec4 highlighted_color{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    float color_multiplier = 1.0f;
    float fade_duration = 0.1f;

    enum class state { normal, highlighted, pressed, disabled };

    using listener = std::function<void()>;
    // Listeners run in the order they were added; they may add or remove listeners or destroy the
    // button's window (the list is copied before the calls).
    void add_listener(listener l) { m_on_click.push_back(std::move(l)); }
    void remove_all_listeners() { m_on_click.clear(); }
    std::size_t listener_count() const { return m_on_click.size(); }
    // What a click does: the listeners, when the button is interactable.
    void press();

    // Interactable, and no canvas group above forbids it.
    bool is_interactable() const;
    state current_state() const;
    glm::vec4 state_color() const;
    graphic* target() const;

    void on_enable() override;
    void on_disable() override;
    void update(float dt) override;
    void on_pointer_enter(pointer_event&) override;
    void on_pointer_exit(pointer_event&) override;
    void on_pointer_down(pointer_event&) override;
    void on_pointer_up(pointer_event&) override;
    void on_pointer_click(pointer_event&) override;

private:
    void apply(bool instant);
    std::vector<listener> m_on_click;
    bool m_hovered = false;
    bool m_pressed = false;
    glm::vec4 m_from{1.0f}, m_to{1.0f};
    float m_fade = 0;
};

} // namespace engine::ui

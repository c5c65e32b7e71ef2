// Small behaviours that window templates carry to style buttons, texts and images without code in
// the windows: toggle and state colours, sizing a text to its lines, fitting a panel into the
// safe area, showing an object after a delay, stretching a full-screen picture.
#pragma once
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/ui/event_system.hpp"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine::ui {
class text;
}

namespace endfall {

inline constexpr glm::vec4 k_white{1, 1, 1, 1};
inline constexpr glm::vec4 k_black{0, 0, 0, 1};
inline constexpr glm::vec4 k_grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr glm::vec4 k_green{0, 1, 0, 1};
inline constexpr glm::vec4 k_red{1, 0, 0, 1};

// The button's whole colour set shows green when enabled and red when not; follows each frame.
class toggle_button_helper : public engine::scene::behaviour {
public:
    bool m_enabled = false;
    glm::vec4 m_enabled_color = k_green;
    glm::vec4 m_disabled_color = k_red;

    void wake() override { apply(); }
    void update(float) override { apply(); }

private:
    void apply();
};

// A button that shows one sprite and localised text when enabled and others when not; it needs a
// button and an image on its object and a text on its child "Text", and does nothing without them.
class on_off_button_helper : public engine::scene::behaviour {
public:
    bool m_enabled = false;
    std::shared_ptr<const engine::gfx::sprite> m_enabled_sprite;
    std::shared_ptr<const engine::gfx::sprite> m_disabled_sprite;
    std::string m_enabled_localization_id = "ENABLED";
    std::string m_disabled_localization_id = "DISABLED";

    void start() override { apply(); }
    void update(float) override { apply(); }

private:
    void apply();
};

// On a child of a button: its text and image are coloured by whether the button is interactable.
class button_children_helper : public engine::scene::behaviour {
public:
    glm::vec4 normal_color = k_white;
    glm::vec4 disabled_color = k_grey;

    void update(float) override;
};

// The text of the child "Text" follows the button's pointer states while it is interactable.
class button_text_color_helper : public engine::scene::behaviour,
                                 public engine::ui::pointer_enter_handler,
                                 public engine::ui::pointer_exit_handler,
                                 public engine::ui::pointer_down_handler,
                                 public engine::ui::pointer_up_handler {
public:
    engine::scene::handle<engine::ui::text> m_text;
    glm::vec4 normal_color = k_black;
    glm::vec4 pressed_color = k_grey;
    glm::vec4 highlighted_color = k_black;
    glm::vec4 disabled_color = k_grey; // kept for the templates; a disabled button keeps its last colour

    void start() override;
    void on_pointer_enter(engine::ui::pointer_event&) override { set(highlighted_color); }
    void on_pointer_exit(engine::ui::pointer_event&) override { set(normal_color); }
    void on_pointer_down(engine::ui::pointer_event&) override { set(pressed_color); }
    void on_pointer_up(engine::ui::pointer_event&) override { set(normal_color); }

private:
    void set(const glm::vec4& color);
};

// The text's rectangle keeps its width and takes the text's preferred height.
class preferred_size_text_helper : public engine::scene::behaviour {
public:
    void start() override { apply(); }
    void update(float) override { apply(); }

private:
    void apply();
};

// Anchors the rectangle to the screen's safe area (clear of notches and rounded corners).
class adaptive_rect : public engine::scene::behaviour {
public:
    void wake() override;
};

// Scales the rectangle by the screen's height over its width across, so a square picture fills
// a portrait screen.
class full_screen_sprite_helper : public engine::scene::behaviour {
public:
    void wake() override;
};

// Fires the object's animation trigger "down" on pointer down and "up" on pointer up.
class button_animation_helper : public engine::scene::behaviour,
                                public engine::ui::pointer_down_handler,
                                public engine::ui::pointer_up_handler {
public:
    engine::scene::handle<engine::scene::animator> m_animator;

    void start() override;
    void on_pointer_down(engine::ui::pointer_event&) override { fire("down"); }
    void on_pointer_up(engine::ui::pointer_event&) override { fire("up"); }

private:
    void fire(std::string_view trigger);
};

// Fires the trigger "up" of the object's animation controller at start (an appear animation).
class appearing_animation_helper : public engine::scene::behaviour {
public:
    void start() override;
};

// Hides m_delayed at start and shows it m_seconds of game time later, once.
class delayed_helper : public engine::scene::behaviour {
public:
    engine::scene::handle<engine::scene::object> m_delayed;
    float m_seconds = 1.0f;

    void start() override;
    void update(float dt) override;

private:
    bool m_done = false;
};

// Kept for the templates that name a colour scheme; it changes nothing.
class image_color_helper : public engine::scene::behaviour {
public:
    enum class color_scheme { window_base_background = 0, window_base_header = 1, window_base_close = 2 };
};

// Kept for the templates; only resets its state at start.
class camera_rotation : public engine::scene::behaviour {
public:
    float rotSpeed = 150.0f;
    glm::vec3 m_prevMousePosition{0.0f};
    glm::vec3 m_euler_engles{0.0f};
    bool m_mouse_down = false;

    void start() override
    {
        m_mouse_down = false;
        m_euler_engles = glm::vec3(0.0f);
    }
};

// Kept for the templates; it does nothing.
class planet_rotation : public engine::scene::behaviour {};

} // namespace endfall

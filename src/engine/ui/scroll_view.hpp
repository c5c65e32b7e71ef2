// Scroll views: the pattern "ScrollView" (this behaviour) / "Viewport" (a mask) / "Content" (the
// rectangle that moves). Dragging moves the content with the pointer, the wheel by
// scroll_sensitivity units a step, a released drag glides on and slows down; the content is kept
// so that it covers the viewport (or sits at its top-left when it is smaller).
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/ui/event_system.hpp"

#include <glm/vec2.hpp>

namespace engine::ui {

class rect_transform;

class scroll_view : public scene::behaviour,
                    public begin_drag_handler,
                    public drag_handler,
                    public end_drag_handler,
                    public scroll_handler {
public:
    scene::handle<rect_transform> content;
    scene::handle<rect_transform> viewport; // none: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;
    float scroll_sensitivity = 60.0f; // canvas units per wheel step
    bool inertia = true;
    float deceleration_rate = 0.135f; // velocity kept after one second

    // 0 at the top (or left), 1 at the bottom (or right).
    glm::vec2 normalized_position() const;
    void set_normalized_position(glm::vec2 p);
    glm::vec2 velocity() const { return m_velocity; }

    void start() override;
    void late_update(float dt) override;
    void on_begin_drag(pointer_event& e) override;
    void on_drag(pointer_event& e) override;
    void on_end_drag(pointer_event& e) override;
    void on_scroll(pointer_event& e) override;

private:
    rect_transform* view() const;
    // Content and view boxes in the content parent's space.
    bool boxes(glm::vec2& content_min, glm::vec2& content_max, glm::vec2& view_min, glm::vec2& view_max) const;
    // The shift that brings the content back inside its limits.
    glm::vec2 clamp_offset() const;
    void move_content(glm::vec2 delta);
    glm::vec2 screen_to_content_units(glm::vec2 pixels) const;

    bool m_dragging = false;
    glm::vec2 m_velocity{0.0f};
};

} // namespace engine::ui

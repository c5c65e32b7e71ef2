// The tutorial's pointing hand: one picture on the UI root that points at what the player must
// touch next, drawn above every window and never taking a touch itself. While it follows a
// target (a marker moving with the turning planet) it moves there every frame.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/registry.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace endfall {

class hand : public engine::scene::behaviour {
public:
    // The one hand of the scene, or none.
    static hand* instance;

    // Where the hand points, in screen pixels from the lower left; none hides it for the frame.
    using target = std::function<std::optional<glm::vec2>()>;

    // Becomes the instance and hides itself.
    void wake() override;
    void on_destroy() override;
    // Follows the target, once per frame, while shown.
    void late_update(float dt) override;

    // Shows the hand at a screen position (a 3D position's depth is dropped) and puts it above
    // its siblings, so that it is drawn over every window.
    void show(glm::vec2 position);
    void show(glm::vec3 position) { show(glm::vec2(position)); }
    // Shows the hand and keeps it on `where` every frame until hide or another show.
    void follow(target where);
    void hide();
    bool shown() const;
    // Where the fingertip is, in screen pixels from the lower left; none while hidden.
    std::optional<glm::vec2> pointing_at() const;

private:
    void place(glm::vec2 position);
    target m_target;
    glm::vec2 m_position{0};
};

void register_hand(engine::scene::component_registry& types);

} // namespace endfall

// The pointing hand's placement above the other windows and its following of a moving target.
#include "tutorial/hand.hpp"

#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

#include <glm/common.hpp>

#include <limits>

namespace endfall {

hand* hand::instance = nullptr;

void hand::wake()
{
    instance = this;
    // The hand only shows where to touch; the touch goes to what lies under it.
    for (engine::ui::graphic* picture : owner().get_components_in_children<engine::ui::graphic>(true))
        picture->raycast_target = false;
    owner().set_active(false);
}

void hand::on_destroy()
{
    if (instance == this) instance = nullptr;
}

void hand::late_update(float /*dt*/)
{
    if (m_target) {
        if (const std::optional<glm::vec2> at = m_target()) place(*at);
    }
    // A window opened after the hand was shown would be drawn over it.
    owner().set_as_last_sibling();
}

void hand::show(glm::vec2 position)
{
    m_target = nullptr;
    owner().set_active(true);
    place(position);
}

void hand::follow(target where)
{
    m_target = std::move(where);
    owner().set_active(true);
    if (const std::optional<glm::vec2> at = m_target()) place(*at);
}

void hand::hide()
{
    m_target = nullptr;
    owner().set_active(false);
}

bool hand::shown() const
{
    return owner().active_self();
}

std::optional<glm::vec2> hand::pointing_at() const
{
    if (!shown()) return std::nullopt;
    return m_position;
}

void hand::place(glm::vec2 position)
{
    m_position = position;
    if (auto* rect = owner().get_component<engine::ui::rect_transform>()) {
        // The picture hangs below and to the right of the fingertip. Near the right or the bottom
        // edge (a button in a corner) it is mirrored about the fingertip so that it stays on screen.
        owner().set_local_scale({1, 1, 1});
        rect->set_world_position(position);
        glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const glm::vec3& corner : rect->world_corners()) {
            low = glm::min(low, glm::vec2(corner));
            high = glm::max(high, glm::vec2(corner));
        }
        const glm::vec2 screen = engine::ui::screen_size();
        owner().set_local_scale({high.x > screen.x ? -1.0f : 1.0f, low.y < 0 ? -1.0f : 1.0f, 1.0f});
    }
    owner().set_as_last_sibling();
}

void register_hand(engine::scene::component_registry& types)
{
    if (!types.find("hand")) types.add<hand>("hand");
}

} // namespace endfall

// The pointing hand's placement above the other windows and its following of a moving target.
#include "tutorial/hand.hpp"

#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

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
    if (auto* rect = owner().get_component<engine::ui::rect_transform>()) rect->set_world_position(position);
    owner().set_as_last_sibling();
}

void register_hand(engine::scene::component_registry& types)
{
    if (!types.find("hand")) types.add<hand>("hand");
}

} // namespace endfall

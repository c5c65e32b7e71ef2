// Components and behaviours: their tie to the object and the world.
#include "engine/scene/component.hpp"

#include "engine/scene/world.hpp"

namespace engine::scene {

component::~component() = default;

world& component::owner_world() const
{
    return m_owner->owner_world();
}

void component::destroy()
{
    if (m_owner) m_owner->owner_world().destroy(*this);
}

void behaviour::set_enabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (alive() && owner_world().m_building == 0) owner_world().refresh_component(*this);
}

} // namespace engine::scene

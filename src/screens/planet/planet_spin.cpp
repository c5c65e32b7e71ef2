// The planet's idle turn and its registration.
#include "screens/planet/planet_spin.hpp"

#include "engine/scene/object.hpp"
#include "engine/scene/registry.hpp"
#include "render/planet_scene.hpp"

namespace endfall {

// Passes the frame's dt to spin_planet while the flag is on, and exposes that flag to the scene
// file.
void planet_spin::update(float dt)
{
    if (m_planet_rotating) spin_planet(owner(), dt);
}

void register_planet_components(engine::scene::component_registry& reg)
{
    // A repeated call finds the name and leaves the registry as it is.
    if (reg.find("planet_spin")) return;
    reg.add<planet_spin>("planet_spin").field("rotating", &planet_spin::m_planet_rotating);
}

} // namespace endfall

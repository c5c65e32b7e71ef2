// The planet's idle turn: a behaviour on "Planet" that turns it once every 24 seconds of the
// engine's scaled time, as the planet screen's tick does. It stands in until the planet screen
// exists; that screen takes the turn over (and its on/off switch for the tutorial's slow mode).
// DOES NOT drag the camera or draw anything.
#pragma once
#include "engine/scene/component.hpp"

namespace engine::scene {
class component_registry;
}

namespace endfall {

class planet_spin : public engine::scene::behaviour {
public:
    // Turning at all; the scene file sets it as "rotating".
    bool m_planet_rotating = true;

    void update(float dt) override;
};

// Registers "planet_spin" for the scene file.
void register_planet_components(engine::scene::component_registry& reg);

} // namespace endfall

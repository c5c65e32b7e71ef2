// The button sound: window templates put it on buttons (and every new window adds it to the
// buttons that lack it) so that a click plays `m_sound`.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/registry.hpp"
#include "sound/sounds.hpp"

namespace endfall {

class ui_sound_helper : public engine::scene::behaviour {
public:
    sounds::sound_name m_sound = sounds::sound_name::button_click;

    // With a button on the object: a click listener that plays m_sound. Without one: nothing.
    void start() override;
};

// Registers ui_sound_helper (field "m_sound" takes a sound table name: "button_click", ...).
// The host calls it at start with the other registrations; a second call does nothing.
void register_sound_components(engine::scene::component_registry& reg);

} // namespace endfall

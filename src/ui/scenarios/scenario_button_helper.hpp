// On a scenario button of a template: styles the button, its lock, text, picture and the
// achievements and records buttons as available or not, at start and every frame.
#pragma once
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/component.hpp"

#include <memory>

namespace endfall {

class scenario_button_helper : public engine::scene::behaviour {
public:
    bool m_available = true;
    std::shared_ptr<const engine::gfx::sprite> available_sprite;
    std::shared_ptr<const engine::gfx::sprite> not_available_sprite;

    void start() override { process(); }
    void update(float) override { process(); }
    // Stops at the first piece that is missing: the button, then "Text" and "Image".
    void process();
};

} // namespace endfall

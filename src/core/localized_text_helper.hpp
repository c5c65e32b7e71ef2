// The behaviour that keeps the text component of its object in the current language: at start and
// every frame it looks up its key and writes the text, cased as asked. Code that writes into a bound
// text is overwritten in the next frame. DOES NOT do anything on an object without a text.
#pragma once
#include "engine/scene/component.hpp"

#include <cstdint>
#include <string>

namespace engine::scene {
class component_registry;
}

namespace endfall {

class localized_text_helper : public engine::scene::behaviour {
public:
    enum class text_case : std::int32_t { NORMAL = 0, UPPER = 1, LOWER = 2 };

    std::string m_localization_id;
    text_case m_case = text_case::NORMAL;

    void start() override { localize(); }
    void update(float) override { localize(); }
    // Refreshes the bound text now.
    void localize();

private:
    std::string m_cased; // reused every frame, so casing does not allocate once it has grown
};

// Registers "localized_text_helper" with its fields "m_localization_id" and "m_case" (NORMAL, UPPER, LOWER).
void register_localization_components(engine::scene::component_registry& reg);

} // namespace endfall

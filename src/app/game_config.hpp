// The sprites and sizes that the custom views draw with: a component on a scene object, filled by
// the scene file rather than in code. The first one woken is `instance`; a later one destroys its
// own object, so a scene that is loaded twice keeps one.
#pragma once
#include "engine/scene/component.hpp"

#include <memory>

namespace engine::gfx {
struct sprite;
}
namespace engine::scene {
class component_registry;
}

namespace endfall {

class game_config : public engine::scene::component {
public:
    using sprite_ref = std::shared_ptr<const engine::gfx::sprite>;

    sprite_ref option_1, option_2, option_3, option_4, option_5; // tree node frames
    sprite_ref selection;                                        // tree selection mark
    sprite_ref circle_texture;                                   // tree nodes and planet view
    sprite_ref square;                                           // tree connections
    sprite_ref lock_texture;                                     // locks of the tree
    sprite_ref satellite_texture;                                // planet satellites
    sprite_ref lens_flare_0, lens_flare_1, lens_flare_2, lens_flare_3, lens_flare_4;
    float lens_flare_size_0 = 0.3f, lens_flare_size_1 = 0.3f, lens_flare_size_2 = 0.3f, lens_flare_size_3 = 0.3f,
          lens_flare_size_4 = 0.3f;
    sprite_ref sin_on_earth, sin_behind_earth; // carried; not drawn
    sprite_ref area_sprite_0, area_sprite_1, area_sprite_2, area_sprite_3, area_sprite_4;

    static game_config* instance() { return s_instance; }

    void wake() override;
    void on_destroy() override;

private:
    static game_config* s_instance;
};

// Registers "game_config" with every field above, by its name.
void register_game_config(engine::scene::component_registry& reg);

} // namespace endfall

// The sprites and sizes that the custom views draw with, set in the scene rather than in code.
// The first one woken is `instance`; a later one gives way (its owner destroys its object).
#pragma once
#include <array>
#include <memory>

namespace engine::gfx {
struct sprite;
}

namespace endfall {

struct game_config {
    using sprite_ref = std::shared_ptr<const engine::gfx::sprite>;

    std::array<sprite_ref, 5> option{};   // option_1 … option_5: tree node frames
    sprite_ref selection;                 // tree selection mark
    sprite_ref circle_texture;            // tree nodes and planet view
    sprite_ref square;                    // tree connections
    sprite_ref lock_texture;              // locks of the tree
    sprite_ref satellite_texture;         // planet satellites
    std::array<sprite_ref, 5> lens_flare{};
    std::array<float, 5> lens_flare_size{0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
    sprite_ref sin_on_earth;
    sprite_ref sin_behind_earth;
    std::array<sprite_ref, 5> area_sprite{};

    game_config() = default;
    game_config(const game_config&) = delete;
    game_config& operator=(const game_config&) = delete;
    ~game_config();

    // Becomes `instance` when there is none; false when another one already is (destroy this one).
    bool wake();

    static game_config* instance() { return s_instance; }

private:
    static game_config* s_instance;
};

} // namespace endfall

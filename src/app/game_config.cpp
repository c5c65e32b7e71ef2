// The one game_config of the scene and its registration for the scene file.
#include "app/game_config.hpp"

#include "engine/scene/object.hpp"
#include "engine/ui/components.hpp"

namespace endfall {

// Keeps one component reachable through a static pointer and ties its fields to the names used in
// the scene file. The pointer is claimed on wake and released on destruction, so instance() is
// null before the first wake and again once its holder is destroyed.
game_config* game_config::s_instance = nullptr;

void game_config::wake()
{
    if (!s_instance) s_instance = this;
    // Destroys the whole owning object, not just this component, so a duplicate should not share
    // an object with anything that must stay.
    if (s_instance != this) owner().destroy();
}

void game_config::on_destroy()
{
    // Only the holder clears the pointer; a duplicate going away must leave the first one
    // reachable.
    if (s_instance == this) s_instance = nullptr;
}

void register_game_config(engine::scene::component_registry& reg)
{
    // The name looked up must match the one added below, or a repeated call would not be noticed.
    if (reg.find("game_config")) return;
    using g = game_config;
    reg.add<game_config>("game_config")
        .field("option_1", &g::option_1)
        .field("option_2", &g::option_2)
        .field("option_3", &g::option_3)
        .field("option_4", &g::option_4)
        .field("option_5", &g::option_5)
        .field("selection", &g::selection)
        .field("circle_texture", &g::circle_texture)
        .field("square", &g::square)
        .field("lock_texture", &g::lock_texture)
        .field("satellite_texture", &g::satellite_texture)
        .field("lens_flare_0", &g::lens_flare_0)
        .field("lens_flare_1", &g::lens_flare_1)
        .field("lens_flare_2", &g::lens_flare_2)
        .field("lens_flare_3", &g::lens_flare_3)
        .field("lens_flare_4", &g::lens_flare_4)
        .field("lens_flare_size_0", &g::lens_flare_size_0)
        .field("lens_flare_size_1", &g::lens_flare_size_1)
        .field("lens_flare_size_2", &g::lens_flare_size_2)
        .field("lens_flare_size_3", &g::lens_flare_size_3)
        .field("lens_flare_size_4", &g::lens_flare_size_4)
        .field("sin_on_earth", &g::sin_on_earth)
        .field("sin_behind_earth", &g::sin_behind_earth)
        .field("area_sprite_0", &g::area_sprite_0)
        .field("area_sprite_1", &g::area_sprite_1)
        .field("area_sprite_2", &g::area_sprite_2)
        .field("area_sprite_3", &g::area_sprite_3)
        .field("area_sprite_4", &g::area_sprite_4);
}

} // namespace endfall

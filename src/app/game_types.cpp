// The registrations of every subsystem, in one place.
#include "app/game_types.hpp"

#include "app/game_config.hpp"
#include "app/game_screens.hpp"
#include "app/main.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/ui/components.hpp"
#include "screens/planet/planet_screens.hpp"
#include "screens/tree/tree_screen_maker.hpp"
#include "sound/ui_sound_helper.hpp"
#include "tutorial/tutorial_helper.hpp"
#include "ui/results/results_components.hpp"
#include "ui/ui_components.hpp"

namespace endfall {

// Fills the given registry by calling each subsystem's registration in turn; a separate function
// sets up the makers of the play-through's screens and windows. Nothing is registered here
// directly, so a subsystem's names and fields are changed in its own function.
void register_game_types(engine::scene::component_registry& types)
{
    engine::scene::register_components(types);
    engine::ui::register_components(types);
    engine::gfx::register_components(types);
    main::register_type(types);
    register_ui_components(types);
    register_localization_components(types);
    register_sound_components(types);
    register_game_config(types);
    register_results_components(types);
    register_tutorial_components(types);
}

// run_game calls this right after registering the types, while run_bot itself registers the types
// alone.
void register_game_screens()
{
    register_tree_screen();
    register_planet_screens(game_screens());
}

} // namespace endfall

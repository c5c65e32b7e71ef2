// The planet screen and its windows as the controller makes them: the makers of game_screens()
// for the planet screen, the escape, people-saved and praying windows, the news list and the world
// information.
#pragma once

namespace endfall {

struct game_screen_makers;

// Sets each maker that is not set yet.
void register_planet_screens(game_screen_makers& makers);

} // namespace endfall

// How the application makes the tree screen of a running game: the controller's game_screens().tree
// maker, set when the program registers the play-through's screens (register_game_screens).
#pragma once

namespace endfall {

// Sets game_screens().tree to make a story_ui_4 wired to the controller.
void register_tree_screen();

} // namespace endfall

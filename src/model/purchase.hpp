// The one rule of buying a tree node, used by the tree screen and by headless players (--simulate,
// the balance bot): which nodes start open, which may be bought, and what a purchase changes in the
// game (node states, sibling allowance, kill speed or obstacle). Points are not spent here: whether
// the player can pay is the caller's question (the screen's buy button asks can_buy, developer mode
// and --simulate buy without paying).
// DOES NOT play sounds, place news pictures or earn achievements (the screen does).
#pragma once
#include "model/evolving_tree.hpp"
#include "model/game.hpp"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace endfall {

// what() says why the node cannot be bought, naming it.
struct purchase_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Before anything is read from the save: a top-level node (a child of the tree's first root) that
// is not of type escape is unlocked, every other node locked. Escape nodes stay locked at every
// level: nothing unlocks them, so they are never bought.
state initial_node_state(const serialize::tree_node& node, bool top_level);

// The node's state in this play-through: the saved lists over initial_node_state.
state current_node_state(const game& g, const serialize::tree_node& node, bool top_level);

struct purchase {
    const serialize::tree_node* node = nullptr;
    const serialize::tree_node* parent = nullptr; // null for a top-level node
    float strength = 0;                           // the kill speed or slowdown it added
};

// Buys the node with this key among the descendants of the tree's first root when it is unlocked:
// it becomes activated, its locked children unlocked, and once its parent's allowance of bought
// children is used up the parent's other unlocked children are disabled (locked ones stay locked);
// a disaster adds its kill speed, any other node slows the escape by it. `strength` replaces the
// node's kill speed at the game's level (the tutorial strengthens its first purchase). `tree` is the
// play-through's adjusted tree (intermediates). Throws purchase_error and then changes nothing.
purchase buy_node(game& g, const serialize::evolving_tree& tree, std::string_view key,
                  std::optional<float> strength = std::nullopt);

} // namespace endfall

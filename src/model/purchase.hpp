// Buying a tree node without a screen, as the tree screen does it (node states, sibling allowance,
// kill speed or obstacle), for the --simulate command and the balance bot. Points are not spent:
// the caller decides whether to pay (decrease_points with final_price).
// DOES NOT play sounds, place news pictures or earn achievements.
#pragma once
#include "model/evolving_tree.hpp"
#include "model/game.hpp"

#include <stdexcept>
#include <string_view>

namespace endfall {

// what() says why the node cannot be bought, naming it.
struct purchase_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A node may be bought when it is not bought or disabled yet and it heads a branch (a child of the
// first root that is not the escape node), or its parent is bought, or its parent is the escape node
// (the countermeasures). `tree` is the play-through's adjusted tree (intermediates).
// Returns the bought node; throws purchase_error.
const serialize::tree_node& buy_node(game& g, const serialize::evolving_tree& tree, std::string_view key);

} // namespace endfall

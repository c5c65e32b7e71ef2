// The node purchase rule shared by the tree screen and headless players.
#include "model/purchase.hpp"

#include <string>

namespace endfall {

namespace {

using serialize::tree_node;
using serialize::tree_node_type;

// A purchase runs in three stages: a depth-first search finds the node and its parent by key, the
// node's current state decides whether it may be bought, and only then are states and the kill
// speed or obstacle written. The refusals are thrown before the first write. A state is the saved
// entry over a default that depends on type and level, so the checks must know whether a node is
// top-level; a null parent carries that from the search to them.
struct found_node {
    const tree_node* node = nullptr;
    const tree_node* parent = nullptr; // null for a top-level node
};

bool find_below(const tree_node& parent, bool top_level, std::string_view key, found_node& out)
{
    for (const tree_node& child : parent.m_children) {
        if (child.m_loc_desc == key) {
            // The search starts at the root itself, so the root would be the parent here; null
            // replaces it, which also keeps top-level nodes out of the sibling allowance. With
            // duplicate keys the first match in depth-first order wins.
            out = {&child, top_level ? nullptr : &parent};
            return true;
        }
        if (find_below(child, false, key, out)) return true;
    }
    return false;
}

std::string in_quotes(std::string_view key)
{
    std::string out;
    out.reserve(key.size() + 2);
    out.append(1, '"').append(key).append(1, '"');
    return out;
}

} // namespace

state initial_node_state(const tree_node& node, bool top_level)
{
    return top_level && node.m_type != tree_node_type::escape ? state::unlocked : state::locked;
}

state current_node_state(const game& g, const tree_node& node, bool top_level)
{
    return g.get_node_state(initial_node_state(node, top_level), node.m_loc_desc);
}

purchase buy_node(game& g, const serialize::evolving_tree& tree, std::string_view key, std::optional<float> strength)
{
    if (tree.m_roots.empty()) throw purchase_error("the tree has no root");
    found_node found;
    if (!find_below(tree.m_roots.front(), true, key, found))
        throw purchase_error(in_quotes(key) + " is not a node of the " + g.get_game_data().m_scenario_name + " tree");
    const tree_node& node = *found.node;
    const tree_node* parent = found.parent;

    switch (current_node_state(g, node, parent == nullptr)) {
    case state::activated: throw purchase_error(in_quotes(key) + " is bought already");
    case state::disabled: throw purchase_error(in_quotes(key) + " is closed by a sibling bought before it");
    case state::locked:
        if (node.m_type == tree_node_type::escape)
            throw purchase_error(in_quotes(key) + " is humanity's escape: it is never for sale");
        throw purchase_error(in_quotes(key) + " needs " + in_quotes(parent ? parent->m_loc_desc : std::string()) +
                             " bought first");
    case state::unlocked: break;
    }

    for (const tree_node& child : node.m_children)
        if (current_node_state(g, child, false) == state::locked) g.set_node_state(child.m_loc_desc, state::unlocked);

    if (parent) {
        int bought = 1; // this node, whose own state is written last
        for (const tree_node& sibling : parent->m_children)
            if (&sibling != &node && current_node_state(g, sibling, false) == state::activated) ++bought;
        // With an allowance of 2 and one sibling activated, the count is 2 and the unlocked
        // siblings left are disabled. The test is equality, so an allowance of 0 closes nothing,
        // as the count starts at 1.
        if (bought == parent->m_allowed)
            for (const tree_node& sibling : parent->m_children)
                if (&sibling != &node && current_node_state(g, sibling, false) == state::unlocked)
                    g.set_node_state(sibling.m_loc_desc, state::disabled);
    }

    const float added = strength.value_or(node.kill_speed(g.m_scenario, g.get_game_data().m_difficulty_level));
    if (node.m_type == tree_node_type::disaster)
        g.add_disaster(node.m_loc_desc, added);
    else
        g.add_obstacle(added, 0);
    g.set_node_state(node.m_loc_desc, state::activated);
    // Both pointers point into the caller's tree and are good only while it lives.
    return {&node, parent, added};
}

} // namespace endfall

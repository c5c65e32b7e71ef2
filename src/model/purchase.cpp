// Node purchase rules shared by headless players.
#include "model/purchase.hpp"

#include <string>

namespace endfall {

// Buys one node found by its key. Every refusal is thrown before the first state is written, so a
// purchase_error leaves the game unchanged. After the checks the children are unlocked, the node
// is activated, its siblings may be closed, and its strength enters the game as a disaster or an
// obstacle. The result refers into the tree, so the tree must outlive it.
const serialize::tree_node& buy_node(game& g, const serialize::evolving_tree& tree, std::string_view key)
{
    using serialize::tree_node_type;
    const std::string name(key);
    if (tree.m_roots.empty()) throw purchase_error("the tree has no root");
    const serialize::tree_node& root = tree.m_roots.front();
    auto [node, parent] = serialize::find_node(tree, key);
    if (!node || node == &root) throw purchase_error("\"" + name + "\" is not a node of the " + g.get_game_data().m_scenario_name + " tree");

    const state current = g.get_node_state(state::locked, key);
    if (current == state::activated) throw purchase_error("\"" + name + "\" is bought already");
    if (current == state::disabled) throw purchase_error("\"" + name + "\" is closed by a sibling bought before it");

    const bool heads_branch = parent == &root && node->m_type != tree_node_type::escape;
    const bool under_escape = parent && parent != &root && parent->m_type == tree_node_type::escape &&
                              serialize::find_node(tree, parent->m_loc_desc).second == &root;
    const bool parent_bought = parent && g.get_node_state(state::locked, parent->m_loc_desc) == state::activated;
    if (!heads_branch && !under_escape && !parent_bought)
        throw purchase_error("\"" + name + "\" needs \"" + (parent ? parent->m_loc_desc : std::string()) + "\" bought first");

    // Only locked children change: one below the escape node may have been bought before its
    // parent and must stay activated.
    for (const auto& child : node->m_children)
        if (g.get_node_state(state::locked, child.m_loc_desc) == state::locked) g.set_node_state(child.m_loc_desc, state::unlocked);

    g.set_node_state(key, state::activated);
    if (parent && parent != &root) {
        int activated = 0;
        // The node was activated just above, so it counts itself. With m_allowed 1 and three
        // unlocked siblings, the first purchase makes the count 1 and disables the other two.
        for (const auto& sibling : parent->m_children)
            if (g.get_node_state(state::locked, sibling.m_loc_desc) == state::activated) ++activated;
        if (activated == parent->m_allowed)
            for (const auto& sibling : parent->m_children)
                if (g.get_node_state(state::locked, sibling.m_loc_desc) == state::unlocked)
                    g.set_node_state(sibling.m_loc_desc, state::disabled);
    }

    const float strength = node->kill_speed(g.m_scenario, g.get_game_data().m_difficulty_level);
    if (node->m_type == tree_node_type::disaster)
        g.add_disaster(node->m_loc_desc, strength);
    else
        g.add_obstacle(strength, 0);
    return *node;
}

} // namespace endfall


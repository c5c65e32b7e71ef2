// Small trees built in code for the tree screen's tests: a node is a key, a position, a type and its
// children, so each test shows the numbers it depends on.
#pragma once
#include "model/evolving_tree.hpp"

#include <string>
#include <vector>

namespace tree_fixture {

using endfall::serialize::tree_node;
using endfall::serialize::tree_node_type;

inline tree_node node(std::string key, glm::vec2 position, std::vector<tree_node> children = {},
                      tree_node_type type = tree_node_type::disaster, int allowed = 1)
{
    tree_node n;
    n.m_loc_desc = std::move(key);
    n.m_position = position;
    n.m_children = std::move(children);
    n.m_type = type;
    n.m_allowed = allowed;
    n.m_price = 1;
    n.m_kill_speed = 0.5f;
    return n;
}

inline endfall::serialize::evolving_tree tree(std::vector<tree_node> top_level)
{
    endfall::serialize::evolving_tree t;
    t.m_roots.push_back(node("ROOT", {0, 0}, std::move(top_level)));
    return t;
}

} // namespace tree_fixture

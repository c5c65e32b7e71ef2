// The XML form of the tree records and the per-difficulty node formulas.
#include "model/evolving_tree.hpp"

#include "core/binding.hpp"
#include "model/scenario.hpp"

namespace endfall::serialize {

// Each binding function returns one static table, built on its first call, that ties XML names to
// members. Nodes contain nodes under the same element name, so a tree can nest to any depth. The
// per-difficulty values are computed on request from a node's stored price and strength and a
// scenario, without changing the node. Lookup walks the same nested vectors and returns pointers
// into them.
const data::record<area>& area::binding()
{
    static const data::record<area> record{"area", data::attribute("m_value", "value", &area::m_value)};
    return record;
}

const data::record<tree_node>& tree_node::binding()
{
    static const data::record<tree_node> record{
        "node",
        data::element("m_children", "node", &tree_node::m_children),
        data::attribute("m_sprite_texture_name", "sprite_texture_name", &tree_node::m_sprite_texture_name),
        data::attribute("m_sprite_rect_name", "sprite_rect_name", &tree_node::m_sprite_rect_name),
        data::attribute("m_news_texture_name", "news_texture_name", &tree_node::m_news_texture_name),
        data::attribute("m_news_rect_name", "news_rect_name", &tree_node::m_news_rect_name),
        data::attribute("m_loc_desc", "loc_desc", &tree_node::m_loc_desc),
        data::attribute("m_type", "type", &tree_node::m_type),
        data::attribute("m_id", "id", &tree_node::m_id),
        data::attribute("m_allowed", "allowed", &tree_node::m_allowed),
        data::attribute("m_kill_speed", "kill_speed", &tree_node::m_kill_speed),
        data::attribute("m_price", "price", &tree_node::m_price),
        data::element("m_areas", "area", &tree_node::m_areas),
        data::attribute("position", "position", &tree_node::m_position),
    };
    return record;
}

const data::record<evolving_tree::branch_info_entry>& evolving_tree::branch_info_entry::binding()
{
    // Here the id is a child element, whereas a node's id is an attribute, so the two are not
    // interchangeable in the data.
    static const data::record<branch_info_entry> record{
        "branch_info",
        data::element("m_id", "id", &branch_info_entry::m_id),
        data::element("m_title_localization_id", "title_localization_id", &branch_info_entry::m_title_localization_id),
    };
    return record;
}

const data::record<evolving_tree>& evolving_tree::binding()
{
    static const data::record<evolving_tree> record{
        "evolving_tree",
        data::element("m_roots", "node", &evolving_tree::m_roots),
        data::element("m_branch_infos", "branch_info", &evolving_tree::m_branch_infos),
    };
    return record;
}

namespace {

// The price and strength factors of the difficulty part that governs this node's type.
struct factors {
    float price;
    float multiplier;
};

factors factors_of(const tree_node& node, const scenario& s, int difficulty_level)
{
    // The checked access throws for a level outside the list. A negative level turns into a huge
    // index in the cast and throws too.
    const auto& difficulty = s.difficulty.at(static_cast<std::size_t>(difficulty_level));
    // Only disasters use the disaster part; precondition and escape nodes both fall through to
    // resistance.
    if (node.m_type == tree_node_type::disaster) return {difficulty.disaster.price, difficulty.disaster.multiplier};
    return {difficulty.resistance.price, difficulty.resistance.multiplier};
}

} // namespace

std::int32_t tree_node::final_price(const scenario& s, int difficulty_level) const
{
    // A price of 15 with a factor of 1.25 gives 18.75 and so costs 18. The product has to fit in
    // 32 bits for the conversion to be defined.
    const float price = m_price * factors_of(*this, s, difficulty_level).price;
    return static_cast<std::int32_t>(price);
}

float tree_node::kill_speed(const scenario& s, int difficulty_level) const
{
    // The fraction is kept here, unlike in the price: 0.5 with a multiplier of 1.5 stays 0.75.
    return m_kill_speed * factors_of(*this, s, difficulty_level).multiplier;
}

namespace {

std::pair<const tree_node*, const tree_node*> find_in(const std::vector<tree_node>& nodes, const tree_node* parent,
                                                      std::string_view key)
{
    for (const auto& node : nodes) {
        // The key is compared with m_loc_desc, not m_id. If several nodes share it, the first in
        // depth-first order wins.
        if (node.m_loc_desc == key) return {&node, parent};
        // The current node becomes the parent for the level below. Success is judged by the first
        // pointer, since a null parent is a valid result for a root.
        if (auto found = find_in(node.m_children, &node, key); found.first) return found;
    }
    return {nullptr, nullptr};
}

} // namespace

std::pair<const tree_node*, const tree_node*> find_node(const evolving_tree& tree, std::string_view key)
{
    // The pointers refer to nodes inside the tree's vectors, so they last only while the tree
    // exists and those vectors are unchanged.
    return find_in(tree.m_roots, nullptr, key);
}

} // namespace endfall::serialize

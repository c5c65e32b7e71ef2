// The evolution tree records as read from a scenario's "tree" resource, and the per-difficulty price
// and strength of one node. DOES NOT adjust prices for a play-through (intermediates does).
#pragma once
#include "core/binding_fwd.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace endfall {
struct scenario;
}

namespace endfall::serialize {

enum class tree_node_type : std::int32_t { disaster = 0, precondition = 1, escape = 2 };

constexpr std::array<std::pair<tree_node_type, const char*>, 3> enum_names(tree_node_type)
{
    return {{{tree_node_type::disaster, "disaster"},
             {tree_node_type::precondition, "precondition"},
             {tree_node_type::escape, "escape"}}};
}

// A value per society area; carried in the trees, not used by the game.
struct area {
    float m_value = 0;
    static const data::record<area>& binding();
};

struct tree_node {
    static constexpr int num_areas = 5;

    std::vector<tree_node> m_children;
    glm::vec2 m_position{0, 0};
    std::string m_sprite_texture_name;
    std::string m_sprite_rect_name;
    std::string m_news_texture_name;
    std::string m_news_rect_name;
    std::string m_loc_desc;
    tree_node_type m_type = tree_node_type::disaster;
    std::string m_id;
    std::int32_t m_allowed = 0;
    float m_kill_speed = 0;
    float m_price = 0;
    std::vector<area> m_areas;

    void set_price(float value) { m_price = value; }
    // m_price × the difficulty's disaster (disasters) or resistance (the other types) price factor,
    // in single precision, truncated toward zero.
    std::int32_t final_price(const scenario& s, int difficulty_level) const;
    // m_kill_speed × the same part's multiplier.
    float kill_speed(const scenario& s, int difficulty_level) const;

    static const data::record<tree_node>& binding();
};

struct evolving_tree {
    struct branch_info_entry {
        std::string m_id;
        std::string m_title_localization_id;
        static const data::record<branch_info_entry>& binding();
    };

    std::vector<tree_node> m_roots;
    std::vector<branch_info_entry> m_branch_infos;

    static const data::record<evolving_tree>& binding();
};

// Depth-first, parents before children, in data order.
template <class Nodes, class Visit>
void for_each_node(Nodes& nodes, Visit&& visit)
{
    for (auto& node : nodes) {
        visit(node);
        for_each_node(node.m_children, visit);
    }
}

// The node with this key and its parent (nullptr for a root), or {nullptr, nullptr}.
std::pair<const tree_node*, const tree_node*> find_node(const evolving_tree& tree, std::string_view key);

} // namespace endfall::serialize

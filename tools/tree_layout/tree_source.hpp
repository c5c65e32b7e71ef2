// The compact tree sources of content/trees/*.tree: reading them (structure by indentation, texts
// in both languages), laying them out (leaves evenly spaced, parents centred over their children)
// and turning them into the game's tree records and localisation rows.
// DOES NOT write files (main.cpp does) and knows nothing of screens.
#pragma once
#include "model/evolving_tree.hpp"

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tree_layout {

// what() names the source and line: "content/trees/past.tree:12: ...".
struct source_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct text_pair {
    std::string english;
    std::string russian;
    bool empty() const { return english.empty() && russian.empty(); }
};

struct source_node {
    std::string key;
    endfall::serialize::tree_node_type type = endfall::serialize::tree_node_type::disaster;
    bool root = false;
    std::string icon;      // the picture's name in the scenario's node and news sheets
    float strength = 0;    // kill speed of a disaster, escape slowdown of the other kinds
    text_pair description; // the node key's own text
    text_pair title;       // "TITLE_" + key: branch heads only
    text_pair achievement; // "ACHIEVEMENT_" + key: the nodes worth celebrating
    int line = 0;
    std::vector<source_node> children;
};

struct tree_source {
    std::string file;       // for messages
    std::string scenario;   // "nowadays"
    std::string sheet;      // node icons: "sprites/nodes/nowadays"
    std::string news_sheet; // news pictures: "sprites/news/nowadays"
    source_node root;
};

// One row of the localisation table.
struct text_row {
    std::string id;
    text_pair text;
};

// Layout spacing in the tree's world units.
struct layout_settings {
    float leaf_spacing = 6;  // between neighbouring leaves of one branch
    float level_spacing = 6; // between one depth and the next
};

// Throws source_error for anything malformed, naming the line.
tree_source parse_tree_source(std::string_view text, const std::string& file);

// The tree records, laid out: every branch (a child of the root) on its own, its leaves
// `leaf_spacing` apart in source order, each parent centred over its first and last child, the
// branch head at x = 0; depth d at y = (1 - d) * level_spacing, the root above at level_spacing.
// `base_price(key, depth)` gives the price attribute (the game replaces it on loading; the tool
// writes what it will be at level 1).
template <class Price>
endfall::serialize::evolving_tree build_tree(const tree_source& source, const layout_settings& layout,
                                             Price&& base_price);

// Node texts and branch titles in tree order (pre-order: a node's text, then its title), and the
// achievements of the tree in the same order, kept apart so the table can list them together.
void collect_rows(const tree_source& source, std::vector<text_row>& texts, std::vector<text_row>& achievements);

// Keys the tool owns in the table: the trees' texts, titles and achievements and the news. Every
// other row (menus, windows, ranks...) is written by hand in data.csv and kept as it stands.
bool is_generated_key(std::string_view key, const std::set<std::string, std::less<>>& made);

struct made_table {
    std::vector<std::string> generated_lines;   // what the sources give, in order
    std::vector<std::string> current_generated; // the tool's rows as the table holds them now
    std::string text;                           // the table with the hand rows first, then the tool's
};

// `rows` as table lines merged into the `current` table text (its header kept): the hand-written
// rows stay in their order, the tool's rows (generated now or stale) are replaced by `rows`.
// Throws source_error for a key given twice or a table without its header.
made_table make_table(const std::vector<text_row>& rows, std::string_view current, const std::string& file);

// "A text, with a comma" stays in quotes; anything a table cell cannot hold throws.
std::string csv_cell(std::string_view text, std::string_view where);

// Called by build_tree: x positions of one branch, relative to its own head.
void place(const source_node& node, int depth, const layout_settings& layout, float& next_leaf_x,
           std::vector<std::pair<const source_node*, glm::vec2>>& out);

template <class Price>
endfall::serialize::evolving_tree build_tree(const tree_source& source, const layout_settings& layout,
                                             Price&& base_price)
{
    using endfall::serialize::tree_node;
    struct builder {
        const tree_source& source;
        Price& price;
        tree_node make(const source_node& from, int depth, glm::vec2 position)
        {
            tree_node node;
            node.m_loc_desc = from.key;
            node.m_type = from.type;
            node.m_kill_speed = from.strength;
            node.m_price = price(from.key, depth);
            node.m_allowed = depth == 0 ? static_cast<std::int32_t>(from.children.size()) : 1;
            node.m_position = position;
            if (!from.icon.empty()) {
                node.m_sprite_texture_name = source.sheet;
                node.m_sprite_rect_name = from.icon;
                node.m_news_texture_name = source.news_sheet;
                node.m_news_rect_name = from.icon;
            }
            return node;
        }
    };
    builder b{source, base_price};
    endfall::serialize::evolving_tree tree;
    tree_node root = b.make(source.root, 0, {0, layout.level_spacing});
    for (const source_node& head : source.root.children) {
        std::vector<std::pair<const source_node*, glm::vec2>> placed;
        float next = 0;
        place(head, 1, layout, next, placed);
        const float head_x = placed.back().second.x; // place() appends a parent after its children
        // Rebuild the branch as records, parents before children, at positions relative to the head.
        auto find = [&](const source_node* n) {
            for (const auto& [node, at] : placed)
                if (node == n) return at - glm::vec2(head_x, 0);
            return glm::vec2(0);
        };
        auto build = [&](auto& self, const source_node& n, int depth) -> tree_node {
            tree_node node = b.make(n, depth, find(&n));
            for (const source_node& child : n.children) node.m_children.push_back(self(self, child, depth + 1));
            return node;
        };
        root.m_children.push_back(build(build, head, 1));
        if (head.type != endfall::serialize::tree_node_type::escape)
            tree.m_branch_infos.push_back({head.key, "TITLE_" + head.key});
    }
    tree.m_roots.push_back(std::move(root));
    return tree;
}

} // namespace tree_layout

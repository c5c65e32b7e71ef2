// The tree screen's branch order, branch offsets and node size.
#include "screens/tree/tree_layout.hpp"

#include <algorithm>

namespace endfall {

namespace {

// Measures and places the tree's branches. lay_out_tree walks the children of the first root,
// boxes each non-escape subtree through extend_by_subtree, and gathers the widths as it goes. The
// sorts come next and the offsets last, because an offset depends on a branch's final index.
void extend_by_subtree(math::bbox2d& box, const serialize::tree_node& node)
{
    box.extend(node.m_position + tree_layout::margin);
    box.extend(node.m_position - tree_layout::margin);
    for (const serialize::tree_node& child : node.m_children) extend_by_subtree(box, child);
}

} // namespace

tree_layout lay_out_tree(const serialize::tree_node& first_root)
{
    tree_layout out;
    float width_sum = 0;
    for (std::size_t i = 0; i < first_root.m_children.size(); ++i) {
        const serialize::tree_node& head = first_root.m_children[i];
        if (head.m_type == serialize::tree_node_type::escape) continue;
        tree_layout::branch b;
        b.head = i;
        b.bounds = math::bbox2d(head.m_position, head.m_position);
        extend_by_subtree(b.bounds, head);
        width_sum += b.bounds.size_x();
        out.branches.push_back(b);
    }
    // A tree without branches (refused by the content check) keeps the defaults: an empty screen.
    if (out.branches.empty()) return out;

    const auto type_of = [&](const tree_layout::branch& b) { return first_root.m_children[b.head].m_type; };
    // Puts the widest branch at the front for the line below. The later sort by type is stable, so
    // this order survives inside each type.
    std::stable_sort(out.branches.begin(), out.branches.end(),
                     [](const auto& a, const auto& b) { return a.bounds.size_x() > b.bounds.size_x(); });
    out.widest = out.branches.front().bounds.size_x();
    // The divisor counts the escape node too: widths 10 and 20 beside an escape node give 30 / 3 *
    // 0.65 = 6.5, and a radius of 1.3.
    out.orthographic_size = width_sum / static_cast<float>(first_root.m_children.size()) * 0.65f;
    out.radius = out.orthographic_size / 5;
    std::stable_sort(out.branches.begin(), out.branches.end(),
                     [&](const auto& a, const auto& b) { return type_of(a) < type_of(b); });
    // With a widest branch of 20, the centres land at x = 0, 30, 60.
    for (std::size_t i = 0; i < out.branches.size(); ++i)
        out.branches[i].offset =
            -out.branches[i].bounds.center() + glm::vec2(1.5f * out.widest * static_cast<float>(i), 0);
    return out;
}

} // namespace endfall

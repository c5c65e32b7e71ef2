// The tree screen's layout against positions worked out by hand: branch order, offsets, node size,
// and the trees with one branch or none that used to divide by zero.
#include "screens/tree/tree_layout.hpp"
#include "tree_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tree_fixture;

// A branch whose nodes span `half` either side of x = 0, so its bounds are 2 × half + 4 wide.
tree_node branch_of_width(std::string key, float width, tree_node_type type = tree_node_type::disaster)
{
    // Bounds reach 2 beyond the outermost nodes on each side, 4 in all. A width of 10 gives half =
    // 3: nodes at -3 and 3, bounds from -5 to 5.
    const float half = (width - 4) / 2;
    return node(key, {0, 0}, {node(key + "_L", {-half, -6}, {}, type), node(key + "_R", {half, -6}, {}, type)}, type);
}

TEST(tree_layout, orders_by_type_then_width_and_sets_branches_side_by_side)
{
    // The input order is deliberately wrong in both respects: the precondition comes first and the
    // narrower disaster stands before the wider one.
    const auto t =
        tree({branch_of_width("PRE", 10, tree_node_type::precondition), branch_of_width("TWENTY", 20),
              node("ESCAPE", {0, 0}, {node("WALL", {1, -6}, {}, tree_node_type::escape)}, tree_node_type::escape),
              branch_of_width("THIRTY", 30)});
    const auto layout = endfall::lay_out_tree(t.m_roots.front());
    ASSERT_EQ(layout.branches.size(), 3u) << "the escape node forms no branch";
    // Indices into the top-level list as given: THIRTY is 3, TWENTY is 1 and PRE is 0. The escape
    // node keeps its index 2 although it forms no branch, so heads are not renumbered.
    const std::size_t heads[] = {3, 1, 0};
    const float widths[] = {30, 20, 10};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& b = layout.branches[i];
        EXPECT_EQ(b.head, heads[i]);
        EXPECT_FLOAT_EQ(b.bounds.size_x(), widths[i]);
        EXPECT_FLOAT_EQ(b.bounds.size_y(), 10) << "from y = 2 down to y = -8";
        // A branch is placed by adding its offset to its own coordinates. The bounds run from -8
        // to 2, so their centre is at y = -3 and the offset must bring it up to 0.
        const glm::vec2 centre = b.bounds.center() + b.offset;
        // The spacing is 1.5 × 30 = 45 for all branches, which puts the centres at 0, 45 and 90
        // whatever their own widths are.
        EXPECT_FLOAT_EQ(centre.x, 45.0f * static_cast<float>(i)) << "1.5 × the widest apart";
        EXPECT_NEAR(centre.y, 0, 1e-6);
    }
    EXPECT_FLOAT_EQ(layout.widest, 30);
    // (30 + 20 + 10) / 4 top-level nodes, the escape node counted, × 0.65.
    EXPECT_FLOAT_EQ(layout.orthographic_size, 9.75f);
    // The radius is a fifth of the zoom: 9.75 / 5 = 1.95.
    EXPECT_FLOAT_EQ(layout.radius, 1.95f);
}

TEST(tree_layout, equal_widths_keep_the_data_order)
{
    // All four are 12 wide, so only the type may move them: C and D come first, then B and E, each
    // pair in the order it was given.
    const auto t = tree({branch_of_width("B", 12, tree_node_type::precondition), branch_of_width("C", 12),
                         branch_of_width("D", 12), branch_of_width("E", 12, tree_node_type::precondition)});
    const auto layout = endfall::lay_out_tree(t.m_roots.front());
    std::vector<std::size_t> heads;
    for (const auto& b : layout.branches) heads.push_back(b.head);
    EXPECT_EQ(heads, (std::vector<std::size_t>{1, 2, 0, 3}));
}

TEST(tree_layout, one_branch_is_centred_on_the_origin)
{
    struct row {
        const char* what;
        std::vector<tree_node> top_level;
        float orthographic_size;
    };
    // The head stands off the origin so that a missing offset would show. Its bounds are (3, 5) ±
    // 2, from (1, 3) to (5, 7). The escape node adds no width but counts as a node, which halves
    // the zoom: 4 / 2 × 0.65 = 1.3.
    const row rows[] = {
        // A leaf head: bounds 4 × 4 around it, so the zoom is 4 / 1 × 0.65.
        {"a lone leaf", {node("HEAD", {3, 5})}, 2.6f},
        {"a leaf beside the escape", {node("HEAD", {3, 5}), node("ESC", {0, 0}, {}, tree_node_type::escape)}, 1.3f},
    };
    for (const row& r : rows) {
        const auto t = tree(r.top_level);
        const auto layout = endfall::lay_out_tree(t.m_roots.front());
        ASSERT_EQ(layout.branches.size(), 1u) << r.what;
        const auto& b = layout.branches.front();
        EXPECT_EQ(b.bounds.min, glm::vec2(1, 3)) << r.what;
        EXPECT_EQ(b.bounds.max, glm::vec2(5, 7)) << r.what;
        EXPECT_EQ(b.offset, glm::vec2(-3, -5)) << r.what << ": the head lands on the origin";
        EXPECT_FLOAT_EQ(layout.orthographic_size, r.orthographic_size) << r.what;
        EXPECT_FLOAT_EQ(layout.radius, r.orthographic_size / 5) << r.what;
    }
}

TEST(tree_layout, no_branch_gives_an_empty_layout_with_finite_sizes)
{
    // The first tree has no top-level node at all, the second has one that forms no branch; in
    // both the widths add up to zero.
    for (const auto& t : {tree({}), tree({node("ESC", {0, 0}, {node("WALL", {0, -6})}, tree_node_type::escape)})}) {
        const auto layout = endfall::lay_out_tree(t.m_roots.front());
        EXPECT_TRUE(layout.branches.empty());
        // Zero is refused as well as infinity and NaN, since the widths alone would give a zoom of
        // 0.
        EXPECT_TRUE(std::isfinite(layout.orthographic_size) && layout.orthographic_size > 0);
        EXPECT_TRUE(std::isfinite(layout.radius) && layout.radius > 0);
    }
}

} // namespace

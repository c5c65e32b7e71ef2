// Where the tree screen puts a scenario's tree: its branches (the top-level nodes that are not the
// escape node) in slider order, each moved so that its centre lies on y = 0 beside the others, and
// the node size that follows from the branches' widths. Pure arithmetic over the tree records, so
// the screen and the content check lay the tree out alike. DOES NOT frame a branch with the camera
// (the screen does, from node states).
#pragma once
#include "core/math.hpp"
#include "model/evolving_tree.hpp"

#include <cstddef>
#include <vector>

namespace endfall {

struct tree_layout {
    struct branch {
        std::size_t head = 0; // index among the first root's children
        math::bbox2d bounds;  // the data positions of the branch, widened by 2 on every side
        glm::vec2 offset{0};  // added to every data position of the branch on the screen
    };

    // How far the bounds reach beyond the outermost nodes of a branch.
    static constexpr float margin = 2;

    std::vector<branch> branches; // disaster branches first, each type widest first
    float widest = 0;             // bounds width of the widest branch; centres lie 1.5 × apart
    // The zoom the node size comes from: the widths' sum over the number of top-level nodes
    // (the escape node counted) × 0.65; 20 when there is no branch.
    float orthographic_size = 20;
    // The diameter of a node's disc in world units: orthographic_size / 5, so that a node of a
    // branch framed at the least zoom of 20 is large enough to show its icon and take a finger.
    float radius = 4;
};

// Lays out the children of `first_root` (the tree's first root).
tree_layout lay_out_tree(const serialize::tree_node& first_root);

} // namespace endfall

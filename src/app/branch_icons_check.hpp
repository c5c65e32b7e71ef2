// The content check's rule for the trees' pictures: within a branch every node has an icon of its
// own, so that the branch reads at phone size as a story and not as one picture five times.
#pragma once
#include "app/content_check.hpp"
#include "model/evolving_tree.hpp"

#include <string>

namespace endfall {

// Reports every node of a branch below `root` whose icon an earlier node of the same branch shows.
void check_branch_icons(content_report& report, const std::string& file, const serialize::tree_node& root);

} // namespace endfall

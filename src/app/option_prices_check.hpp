// The content check's rule for the trees' choices: below a branch head the player takes one of a
// node's options, so an option that costs what a sibling costs and does less is never worth taking.
#pragma once
#include "app/content_check.hpp"
#include "model/evolving_tree.hpp"

#include <string>

namespace endfall {

// Warns of every option below `root` that has a sibling of the same price and a greater strength
// (kill speed for disasters, the slowing of the escape for countermeasures). The branch heads are
// not options: a player can buy them all.
void check_option_prices(content_report& report, const std::string& file, const serialize::tree_node& root);

} // namespace endfall

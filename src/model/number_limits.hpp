// The ranges in which the numbers of a tree and of the catalogue make a game: finite, and far from
// the values that end a game in a moment or never. The loaders refuse content outside them and the
// content check reports it, both naming the node or scenario.
// DOES NOT judge balance: anything inside the ranges is the designer's choice.
#pragma once
#include "model/evolving_tree.hpp"
#include "model/scenario.hpp"

#include <string>
#include <vector>

namespace endfall {

struct number_problem {
    std::string key;     // the node's key, or the scenario's name
    std::string message; // "kill_speed is nan, not a number from 0 to 1000"
};

std::vector<number_problem> number_problems(const serialize::evolving_tree& tree);
std::vector<number_problem> number_problems(const scenarios& catalogue);

// Throws parse_error naming `file`, the key and the number of the first problem, if there is one.
void refuse_absurd_numbers(const std::string& file, const std::vector<number_problem>& problems);

} // namespace endfall

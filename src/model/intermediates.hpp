// A scenario's evolution tree made ready for one difficulty level: every node's base price from its
// depth and key, how many of its children may be bought, and a small random kill-speed boost.
// DOES NOT cache: every screen that needs a tree builds its own, with its own boosts.
#pragma once
#include "model/evolving_tree.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace endfall {

struct scenario;

// The string hash that fixes each key's price offset: two interleaved djb2 halves over the key's
// UTF-16 code units (UTF-8 is decoded; a malformed byte counts as U+FFFD), stopping at a 0 unit.
std::int32_t string_hash(std::string_view key);
// −1, 0 or +1 for every key: (|h| mod 3) − 1, with |h| taken in 64 bits so that every hash has one.
int price_offset(std::string_view key);

class intermediates {
public:
    // Loads the resource scenario.tree_path() and adjusts it for `difficulty_level`; throws what the
    // loader throws for a missing or malformed tree, and std::out_of_range for a missing level.
    intermediates(const scenario& s, int difficulty_level);
    // Adjusts a tree already read (for tests and tools).
    intermediates(serialize::evolving_tree tree, const scenario& s, int difficulty_level);

    static void add_contrast(std::vector<serialize::tree_node>& nodes, int level, bool add, float price_mult);

    serialize::evolving_tree m_tree;
};

} // namespace endfall

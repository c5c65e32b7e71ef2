// The rules that turn a won game into stars, and the closing sound of a finished branch: plain
// functions of their inputs, so the bounds are checked without a running game.
#pragma once
#include "model/evolving_tree.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace endfall {

struct victory_bounds {
    std::int64_t kill_speed_low = 0;
    std::int64_t kill_speed_high = 0;
    float days_low = 0;
    float days_high = 0;
};

// The bounds of a scenario by its name; an unknown name gets the bounds of "future" without days.
victory_bounds victory_bounds_for(std::string_view scenario_name);

// 1 at or below the low bound, 3 at or above the high one, 2 between.
int kill_speed_stars(std::int64_t kill_speed, const victory_bounds& bounds);
// 3 at or below the low bound, 1 at or above the high one, 2 between (fewer days is better).
int days_stars(float days, const victory_bounds& bounds);

struct victory_stars {
    int kill_speed = 0;
    int days = 0;
};
// Both kinds, and 1 and 0 whatever they were when humanity escaped first.
victory_stars stars_for_win(std::string_view scenario_name, std::int64_t kill_speed, float days, bool humanity_escaped);

// The closing sound of a branch whose last node was bought: "sounds/scenario/T{t}B{b}" for the
// first pattern the key contains (t from 1 to 4, within each b from 1 to 6), else
// "sounds/scenario/R_shield" for an escape node without children, else nothing.
std::optional<std::string> closing_sound_for(const serialize::tree_node& node);

} // namespace endfall

// Stars of a won game and the closing sound of a branch.
#include "app/victory.hpp"

namespace endfall {

// Grades a win by comparing kill speed and days with bounds picked by scenario name, and
// separately maps a tree node to a sound path. stars_for_win fetches the bounds once and hands
// them to both graders; nothing is kept between calls.
victory_bounds victory_bounds_for(std::string_view scenario_name)
{
    if (scenario_name == "nowadays" || scenario_name == "mystic") return {100000000, 170000000, 3420, 3960};
    if (scenario_name == "future") return {180000000, 230000000, 3240, 3779};
    if (scenario_name == "past") return {12000000, 17000000, 2700, 3060};
    // With both day bounds at 0, a game longer than zero days gets 1 star for days.
    return {180000000, 230000000, 0, 0};
}

int kill_speed_stars(std::int64_t kill_speed, const victory_bounds& bounds)
{
    if (kill_speed <= bounds.kill_speed_low) return 1;
    if (kill_speed >= bounds.kill_speed_high) return 3;
    return 2;
}

// For "past", 2700 days give 3 stars, 2701 give 2 and 3060 give 1.
int days_stars(float days, const victory_bounds& bounds)
{
    if (days <= bounds.days_low) return 3;
    if (days >= bounds.days_high) return 1;
    return 2;
}

victory_stars stars_for_win(std::string_view scenario_name, std::int64_t kill_speed, float days, bool humanity_escaped)
{
    if (humanity_escaped) return {1, 0};
    const victory_bounds bounds = victory_bounds_for(scenario_name);
    return {kill_speed_stars(kill_speed, bounds), days_stars(days, bounds)};
}

std::optional<std::string> closing_sound_for(const serialize::tree_node& node)
{
    for (int t = 1; t <= 4; ++t)
        for (int b = 1; b <= 6; ++b) {
            const char pattern[] = {'T', static_cast<char>('0' + t), 'B', static_cast<char>('0' + b), '\0'};
            // The search order decides, not the position in the key: one holding "T2B1" before
            // "T1B6" yields T1B6.
            if (node.m_loc_desc.find(pattern) != std::string::npos) return std::string("sounds/scenario/") + pattern;
        }
    if (node.m_type == serialize::tree_node_type::escape && node.m_children.empty())
        return std::string("sounds/scenario/R_shield");
    return std::nullopt;
}

} // namespace endfall

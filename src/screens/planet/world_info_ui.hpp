// The figures of the running game: scenario, difficulty, days, dead, alive, date, escape progress
// and the escape countermeasures bought so far (or that nobody is leaving yet).
#pragma once
#include "screens/planet/event_windows.hpp"

#include <string>
#include <vector>

namespace endfall {

namespace serialize {
struct evolving_tree;
}

// The localisation ids of the escape countermeasures the game has bought, in tree order (what the
// tree screen calls its activated escape nodes).
std::vector<std::string> activated_escape_node_ids(const game& running, const serialize::evolving_tree& tree);

class world_info_ui : public planet_window {
public:
    // `escape_node_ids`: the localisation ids of the tree's activated escape nodes, in tree order.
    world_info_ui(const game& running, const std::vector<std::string>& escape_node_ids, std::function<void()> on_exit);

    // The difficulty's text key: easy, medium, or hard for any other level.
    static const char* difficulty_key(int level);

private:
    // The panel ends a margin under the last escape line it shows (none, one or two countermeasures).
    void end_under_the_last_line();
};

} // namespace endfall

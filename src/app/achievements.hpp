// Achievements: derived from the localisation keys that contain "ACHIEVEMENT_" (their texts are the
// titles) and from the nodes bought, kept in the progress record's win_opened_nodes.
// DOES NOT announce anything (the tree screen opens the window) or save (the caller does).
#pragma once
#include "app/application_data.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace endfall {

struct achievements {
    // Every key of the current language that contains "ACHIEVEMENT_", in the table's order.
    static std::vector<std::string> get_achievements();
    static bool is_achievement(std::string_view id);
    static std::string node_to_achievements_id(std::string_view node_localization_id);
    static bool has_node_opening_achievements(std::string_view node_localization_id);

    // Drops repeated keys from win_opened_nodes (first occurrence kept), then the achievements of
    // those keys in that order; a key without an achievement in the current language adds nothing.
    static std::vector<std::string> get_unlocked_achievements(application_data& progress);

    // After buying a node: when it has an achievement not yet earned, its key joins win_opened_nodes
    // and true is returned (the caller saves the progress and announces it).
    static bool earn(application_data& progress, std::string_view node_localization_id);
};

// Strings compared exactly and hashed with the game's string hash.
struct ItemEqualityComparer {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    std::size_t operator()(std::string_view key) const;
};

} // namespace endfall

// Achievement ids from the localisation table and the earned ones from the progress record.
#include "app/achievements.hpp"

#include "core/localization.hpp"
#include "engine/device/log.hpp"
#include "model/intermediates.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace endfall {

namespace {
// Used both to pick ids out of the table and to build them from node ids, so the two always agree.
constexpr std::string_view prefix = "ACHIEVEMENT_";
}

std::size_t ItemEqualityComparer::operator()(std::string_view key) const
{
    // Passing through 32 unsigned bits makes the widening to size_t fill the upper bits with
    // zeros, never with a copied sign.
    return static_cast<std::uint32_t>(string_hash(key));
}

// Walks the whole table on every call and copies the matching keys, in table order. The prefix may
// stand anywhere in a key, not just at its start. Without a loaded table the result is empty.
std::vector<std::string> achievements::get_achievements()
{
    std::vector<std::string> ids;
    if (const text_table* dictionary = localization::dictionary())
        for (const auto& [key, text] : *dictionary)
            if (key.find(prefix) != std::string::npos) ids.push_back(key);
    return ids;
}

bool achievements::is_achievement(std::string_view id)
{
    engine::log::info("is_achievement");
    const auto ids = get_achievements();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Only joins the strings, without checking that the id exists: "FLOOD" becomes
// "ACHIEVEMENT_FLOOD".
std::string achievements::node_to_achievements_id(std::string_view node_localization_id)
{
    return std::string(prefix) + std::string(node_localization_id);
}

bool achievements::has_node_opening_achievements(std::string_view node_localization_id)
{
    const auto ids = get_achievements();
    return std::find(ids.begin(), ids.end(), node_to_achievements_id(node_localization_id)) != ids.end();
}

// Also rewrites the progress record: repeated nodes are dropped and the first of each keeps its
// place, so A, B, A becomes A, B. That is why it takes the record by non-const reference.
std::vector<std::string> achievements::get_unlocked_achievements(application_data& progress)
{
    std::unordered_set<std::string_view, ItemEqualityComparer, ItemEqualityComparer> seen;
    std::vector<std::string> unique;
    for (const std::string& key : progress.win_opened_nodes)
        if (seen.insert(key).second) unique.push_back(key);
    // The views point into the strings that the next assignment destroys, so they are dropped
    // first.
    seen.clear();
    progress.win_opened_nodes = std::move(unique);

    const auto ids = get_achievements();
    std::vector<std::string> unlocked;
    // Nodes with no matching achievement are left out of the result but stay in the record.
    for (const std::string& key : progress.win_opened_nodes) {
        const std::string id = node_to_achievements_id(key);
        for (const std::string& candidate : ids)
            if (candidate == id) unlocked.push_back(candidate);
    }
    return unlocked;
}

// Returns true only when the achievement is newly earned. An unknown id leaves the record
// untouched, while an already earned one may still have its duplicates removed.
bool achievements::earn(application_data& progress, std::string_view node_localization_id)
{
    const std::string id = node_to_achievements_id(node_localization_id);
    if (!is_achievement(id)) return false;
    const auto unlocked = get_unlocked_achievements(progress);
    if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) return false;
    // The record stores the bare node id, because get_unlocked_achievements adds the prefix
    // itself.
    if (std::find(progress.win_opened_nodes.begin(), progress.win_opened_nodes.end(), node_localization_id) ==
        progress.win_opened_nodes.end())
        progress.win_opened_nodes.emplace_back(node_localization_id);
    return true;
}

} // namespace endfall

// The XML form of the progress record, the fresh record and the best-result bookkeeping.
#include "app/application_data.hpp"

#include "app/ranks.hpp"
#include "core/binding.hpp"
#include "core/localization.hpp"
#include "model/scenario.hpp"

#include <algorithm>
#include <cmath>

namespace endfall {

// Maps the progress record and its two nested entry types to named XML elements and attributes,
// and holds the rules that change or judge that record. Each binding() hands out one shared
// description, while fresh() builds a first record from nothing but two strings. find_record and
// submit_record use the same key, scenario name plus level, and submit_record adds an entry only
// when that pair has none. open_next_scenario follows the catalogue's order, and unusable_reason
// inspects a filled record without changing it.
const data::record<application_data::record>& application_data::record::binding()
{
    // Built on the first call and reused by later ones. The quoted names are the stored format:
    // renaming one changes what a saved file has to contain, while renaming the C++ member alone
    // does not.
    static const data::record<record> binding{
        "records",
        data::element("days", &record::days),
        data::element("difficulty_level", &record::difficulty_level),
        data::element("scenario_name", &record::scenario_name),
    };
    return binding;
}

const data::record<application_data::challenge>& application_data::challenge::binding()
{
    static const data::record<challenge> binding{"challenges", data::attribute("name", &challenge::name)};
    return binding;
}

const data::record<application_data>& application_data::binding()
{
    using a = application_data;
    static const data::record<application_data> binding{
        "application_data",
        data::element("unlocked_scenarios", &a::unlocked_scenarios),
        data::element("language", &a::language),
        data::element("rank_index", &a::rank_index),
        data::element("rank_progress", &a::rank_progress),
        data::element("music", &a::music),
        data::element("sounds", &a::sounds),
        data::element("tutorial", &a::tutorial),
        data::element("show_rate_app", &a::show_rate_app),
        data::element("special_event_sent", &a::special_event_sent),
        data::element("win_opened_nodes", &a::win_opened_nodes),
        data::element("records", &a::records),
        data::element("challenges", &a::challenges),
    };
    return binding;
}

application_data application_data::fresh(const std::string& first_scenario, const std::string& system_language)
{
    // Members not set below keep their header defaults: rank 0, no records, special_event_sent
    // false.
    application_data data;
    data.unlocked_scenarios.push_back(first_scenario);
    const bool russian = system_language == "be" || system_language == "ru" || system_language == "uk";
    data.language = static_cast<std::int32_t>(russian ? localization::language_name::russian
                                                      : localization::language_name::english);
    data.music = true;
    data.sounds = true;
    data.tutorial = true;
    data.show_rate_app = true;
    return data;
}

const application_data::record* application_data::find_record(const std::string& scenario_name,
                                                              int difficulty_level) const
{
    // The result points into records, so a later submit_record that appends an entry can leave it
    // dangling.
    for (const record& entry : records)
        if (entry.scenario_name == scenario_name && entry.difficulty_level == difficulty_level) return &entry;
    return nullptr;
}

bool application_data::submit_record(const std::string& scenario_name, int difficulty_level, float days)
{
    for (record& entry : records) {
        if (entry.scenario_name != scenario_name || entry.difficulty_level != difficulty_level) continue;
        // Only strictly fewer days count: with 120 stored, 110 replaces it and returns true, while
        // 120 or 130 returns false.
        if (entry.days > days) {
            entry.days = days;
            return true;
        }
        return false;
    }
    records.push_back(record{days, difficulty_level, scenario_name});
    return true;
}

std::optional<std::string> application_data::open_next_scenario(const scenarios& catalogue, const std::string& won)
{
    const auto& list = catalogue.m_scenarios;
    // Testing i + 1 keeps list[i + 1] in range and copes with an empty catalogue, where size() - 1
    // would wrap around. Winning the last scenario matches nothing and opens nothing.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].name != won) continue;
        const std::string next = list[i + 1].name.value_or("");
        // Winning the same scenario again ends here, so its successor is not listed twice.
        if (std::find(unlocked_scenarios.begin(), unlocked_scenarios.end(), next) != unlocked_scenarios.end())
            return std::nullopt;
        unlocked_scenarios.push_back(next);
        return next;
    }
    return std::nullopt;
}

std::optional<std::string> unusable_reason(const application_data& progress)
{
    // The upper bound is inclusive: all_earned itself is accepted.
    if (progress.rank_index < 0 || progress.rank_index > ranks::all_earned)
        return "rank_index is " + std::to_string(progress.rank_index);
    if (progress.rank_progress < 0) return "rank_progress is " + std::to_string(progress.rank_progress);
    // The finite test is needed beside the sign test, because NaN < 0 is false and would slip
    // through.
    for (const application_data::record& entry : progress.records)
        if (!std::isfinite(entry.days) || entry.days < 0)
            return "the record of " + entry.scenario_name + " is " + std::to_string(entry.days) + " days";
    return std::nullopt;
}

} // namespace endfall

// The progress record of the install ("application_data.xml"): settings, opened scenarios, best
// records, ranks and the nodes whose achievements were earned. DOES NOT read or write the file
// (user_files does) and DOES NOT decide when progress changes (the controller does).
#pragma once
#include "core/binding_fwd.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace endfall {

struct scenarios;

struct application_data {
    struct record {
        float days = 0;
        std::int32_t difficulty_level = 0;
        std::string scenario_name;
        static const data::record<record>& binding();
    };
    struct challenge {
        std::string name;
        static const data::record<challenge>& binding();
    };

    std::vector<std::string> unlocked_scenarios;
    std::int32_t language = 0;
    std::int32_t rank_index = 0;
    std::int32_t rank_progress = 0;
    bool music = false;
    bool sounds = false;
    bool tutorial = false;
    bool show_rate_app = false;
    bool special_event_sent = false;
    std::vector<std::string> win_opened_nodes;
    std::vector<record> records;
    std::vector<challenge> challenges;

    static const data::record<application_data>& binding();

    // The record of a fresh install: the catalogue's first scenario opened, the language from the
    // device's language ("be", "ru", "uk" → Russian, anything else English), music, sounds and the
    // tutorial on.
    static application_data fresh(const std::string& first_scenario, const std::string& system_language);

    // The best result of a scenario at a level, or nullptr.
    const record* find_record(const std::string& scenario_name, int difficulty_level) const;
    // Keeps the fewer days: replaces a slower record or creates one; returns whether anything changed.
    bool submit_record(const std::string& scenario_name, int difficulty_level, float days);
    // After a clean win of `won`: the catalogue entry after it joins unlocked_scenarios unless it is
    // there already; returns its name, or nothing when no scenario was newly opened.
    std::optional<std::string> open_next_scenario(const scenarios& catalogue, const std::string& won);
};

// Why a readable progress record cannot be used (a rank the ladder does not have, negative rank
// progress, a record whose days are negative, NaN or infinite), or nothing.
std::optional<std::string> unusable_reason(const application_data& progress);

} // namespace endfall

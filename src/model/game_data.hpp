// The complete persisted state of one play-through (the save file "game_data.xml") and the small
// records and enumerations of the model. DOES NOT simulate anything (game does).
#pragma once
#include "core/binding_fwd.hpp"
#include "model/play_report.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace endfall {

struct scenarios;

enum class game_state : std::int32_t { paused = 0, active = 1, win = 2 };
enum class state : std::int32_t { locked = 0, unlocked = 1, activated = 2, disabled = 3 };
enum class area_type : std::int32_t {
    health = 0,
    society = 1,
    ecology = 2,
    economy = 3,
    technology = 4,
    food = 5,
    spirit = 6,
    media = 7,
    infrastructure = 8,
    count = 9,
};

// One bought disaster: the node's key and the relative kill speed it adds.
struct disaster {
    std::string m_name;
    float m_kill_speed = 0;
    static const data::record<disaster>& binding();
};

// One news item of the ticker: a localisation key and the horror level (0..2) it belongs to.
struct news {
    std::string message;
    std::int32_t level = 0;
    static const data::record<news>& binding();
};

struct game_data {
    std::string m_scenario_name;
    float m_days = 0;
    float m_day = 0;
    std::int32_t m_escape_start_percentage = 0;
    std::int64_t m_population_escaped = 0;
    std::int32_t m_month = 0;
    std::int32_t m_year = 0;
    float m_initial_day = 0;
    std::int32_t m_initial_month = 0;
    std::int32_t m_initial_year = 0;
    std::int64_t m_population = 0;
    std::int64_t m_initial_population = 0;
    float m_time = 0;
    float m_escape_time = 0;
    float m_dead_speed = 0;
    std::int32_t m_num_points = 0;
    std::vector<disaster> m_disasters;
    std::vector<std::string> m_activated_nodes;
    std::vector<std::string> m_unlocked_nodes;
    std::vector<std::string> m_disabled_nodes;
    std::vector<news> m_news;
    std::vector<news> m_showen_news;
    float m_escape = 0;
    float m_escape_duration = 0;
    float m_escape_speed_reduce = 1;
    float m_total_percentage = 0;
    std::int32_t m_spend = 0;
    std::int32_t m_difficulty_level = 0;
    bool m_dialog_showen = false;
    bool m_people_saved_dialog_showen = false;
    bool m_people_pray_dialog_showen = false;
    // Absent in saves written before the report existed; the game then starts one where it continues.
    std::optional<play_report> m_report;

    static const data::record<game_data>& binding();
};

// Why a readable save cannot be played (an unknown scenario, a difficulty level the scenario does
// not have, a negative, NaN or infinite number where the model needs a real one, a calendar date
// the calendar never holds), or nothing.
std::optional<std::string> unplayable_reason(const game_data& data, const scenarios& catalogue);

} // namespace endfall

// The XML form of a saved play-through and the test of whether a readable save can be played.
#include "model/game_data.hpp"

#include "core/binding.hpp"
#include "model/scenario.hpp"

#include <cmath>
#include <limits>

namespace endfall {

// Ties the fields of disaster, news and game_data to their names in the save, and decides whether
// a state that was read back can be played on. The records of disaster and news describe the items
// of the lists that game_data holds, so a whole play-through is described by three tables.
// unplayable_reason runs on a filled game_data: it looks up the scenario first, because the level
// can only be checked against it, then tests the numbers, and returns the first problem it meets
// as text.
const data::record<disaster>& disaster::binding()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and a call made during static initialisation still finds a finished record.
    static const data::record<disaster> record{
        "disaster",
        data::element("m_name", &disaster::m_name),
        data::element("m_kill_speed", &disaster::m_kill_speed),
    };
    return record;
}

const data::record<news>& news::binding()
{
    static const data::record<news> record{
        "news",
        data::attribute("message", &news::message),
        data::attribute("level", &news::level),
    };
    return record;
}

const data::record<game_data>& game_data::binding()
{
    using g = game_data;
    // The quoted names are the file format: renaming one cuts off that value in existing saves,
    // even if the member keeps its name. A new member of game_data is not saved until it has a
    // line here.
    static const data::record<game_data> record{
        "game_data",
        data::element("m_scenario_name", &g::m_scenario_name),
        data::element("m_days", &g::m_days),
        data::element("m_day", &g::m_day),
        data::element("m_escape_start_percentage", &g::m_escape_start_percentage),
        data::element("m_population_escaped", &g::m_population_escaped),
        data::element("m_month", &g::m_month),
        data::element("m_year", &g::m_year),
        data::element("m_initial_day", &g::m_initial_day),
        data::element("m_initial_month", &g::m_initial_month),
        data::element("m_initial_year", &g::m_initial_year),
        data::element("m_population", &g::m_population),
        data::element("m_initial_population", &g::m_initial_population),
        data::element("m_time", &g::m_time),
        data::element("m_escape_time", &g::m_escape_time),
        data::element("m_dead_speed", &g::m_dead_speed),
        data::element("m_num_points", &g::m_num_points),
        data::element("m_disasters", &g::m_disasters),
        data::element("m_activated_nodes", &g::m_activated_nodes),
        data::element("m_unlocked_nodes", &g::m_unlocked_nodes),
        data::element("m_disabled_nodes", &g::m_disabled_nodes),
        data::element("m_news", &g::m_news),
        data::element("m_showen_news", &g::m_showen_news),
        data::element("m_escape", &g::m_escape),
        data::element("m_escape_duration", &g::m_escape_duration),
        data::element("m_escape_speed_reduce", &g::m_escape_speed_reduce),
        data::element("m_total_percentage", &g::m_total_percentage),
        data::element("m_spend", &g::m_spend),
        data::element("m_difficulty_level", &g::m_difficulty_level),
        data::element("m_dialog_showen", &g::m_dialog_showen),
        data::element("m_people_saved_dialog_showen", &g::m_people_saved_dialog_showen),
        data::element("m_people_pray_dialog_showen", &g::m_people_pray_dialog_showen),
        data::element("m_report", &g::m_report),
    };
    return record;
}

std::optional<std::string> unplayable_reason(const game_data& data, const scenarios& catalogue)
{
    const std::optional<scenario> s = catalogue.get_scenario(data.m_scenario_name);
    if (!s) return "unknown scenario \"" + data.m_scenario_name + "\"";
    // Levels count from 0, so with three levels 2 passes and 3 is refused. The cast is needed to
    // compare with the unsigned size.
    if (data.m_difficulty_level < 0 || static_cast<std::size_t>(data.m_difficulty_level) >= s->difficulty.size())
        return "scenario \"" + data.m_scenario_name + "\" has no difficulty level " +
               std::to_string(data.m_difficulty_level);

    // Each value travels with its field name so that one loop can test them all and still say
    // which one is wrong.
    const std::pair<const char*, float> reals[] = {
        {"m_days", data.m_days},
        {"m_day", data.m_day},
        {"m_time", data.m_time},
        {"m_escape_time", data.m_escape_time},
        {"m_dead_speed", data.m_dead_speed},
        {"m_escape", data.m_escape},
        {"m_escape_duration", data.m_escape_duration},
        {"m_escape_speed_reduce", data.m_escape_speed_reduce},
        {"m_total_percentage", data.m_total_percentage},
    };
    // The finiteness test is needed beside the sign test, since NaN < 0 is false and NaN would
    // pass. Zero is accepted.
    for (const auto& [name, value] : reals)
        if (!std::isfinite(value) || value < 0) return std::string(name) + " is " + std::to_string(value);
    for (const disaster& item : data.m_disasters)
        if (!std::isfinite(item.m_kill_speed) || item.m_kill_speed < 0)
            return "the kill speed of " + item.m_name + " is " + std::to_string(item.m_kill_speed);
    // These are integers, so only the sign needs a test. A population of 0 passes.
    if (data.m_population < 0 || data.m_initial_population < 0 || data.m_population_escaped < 0)
        return "a population is negative";
    // The calendar only ever holds a day below 32, and it must be able to count on past the year.
    if (data.m_day >= 32) return "m_day is " + std::to_string(data.m_day);
    if (data.m_year == std::numeric_limits<std::int32_t>::max()) return "m_year is " + std::to_string(data.m_year);
    return std::nullopt;
}

} // namespace endfall

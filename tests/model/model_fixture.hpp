// Small scenarios and games built in code, so a test shows the numbers it depends on.
#pragma once
#include "model/game.hpp"
#include "model/scenario.hpp"

#include <string>

namespace model_fixture {

// One scenario with three levels of plain factors: prices ×1, kill speed ×1, dying speed 1e6 people
// per second per unit of kill speed, escape threshold 95 %, escape duration 10 s.
inline endfall::scenario make_scenario(const std::string& name = "nowadays", std::int64_t population = 1'000'000'000)
{
    endfall::scenario s;
    s.name = name;
    s.localization_id = "NOWADAYS";
    s.directory = "scenarios/" + name;
    s.day = 28;
    s.month = 2;
    s.year = 2024;
    s.population = population;
    s.difficulty.resize(3);
    for (auto& d : s.difficulty) {
        d.disaster.price = 1;
        d.disaster.multiplier = 1;
        d.resistance.price = 1;
        d.resistance.multiplier = 1;
        d.humanity.dying_speed = 1'000'000;
        d.humanity.escape_duration = 10;
        d.humanity.population_percentage_to_escape = 95;
        d.points.price_growing_speed = 1.5f;
    }
    return s;
}

inline endfall::scenarios make_catalogue()
{
    endfall::scenarios catalogue;
    for (const char* name : {"nowadays", "mystic", "future", "past"})
        catalogue.m_scenarios.push_back(make_scenario(name));
    return catalogue;
}

// A fresh game of the named scenario at level 1, escape start at 25 %.
inline endfall::game make_game(const std::string& name = "nowadays")
{
    const auto catalogue = make_catalogue();
    auto data = endfall::game::new_game_data(*catalogue.get_scenario(name), 1);
    data->m_escape_start_percentage = 25;
    return endfall::game(nullptr, *data, catalogue);
}

} // namespace model_fixture

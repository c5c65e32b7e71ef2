// The small catalogue the model targets play against: the four scenario names, three levels each.
#pragma once
#include "model/scenario.hpp"

inline const endfall::scenarios& fuzz_catalogue()
{
    static const endfall::scenarios catalogue = [] {
        endfall::scenarios c;
        for (const char* name : {"nowadays", "mystic", "future", "past"}) {
            endfall::scenario s;
            s.name = name;
            s.population = 1'000'000'000;
            s.difficulty.resize(3);
            for (auto& d : s.difficulty) {
                d.humanity.dying_speed = 1e6f;
                d.humanity.escape_duration = 10;
            }
            c.m_scenarios.push_back(s);
        }
        return c;
    }();
    return catalogue;
}

// The headless simulation for content authors, tests and the balance bot: a new game of one
// scenario at one level, the named nodes bought at the start, then ticks at a fixed dt with no
// screens until the world is empty or the time is up. DOES NOT spawn or gather points.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace endfall {

struct simulation_settings {
    std::string scenario;
    int level = 1;
    std::vector<std::string> buy; // node keys, bought in this order
    double seconds = 3600;        // game seconds at most
    float dt = 1.0f / 60.0f;      // game seconds per tick
    double report_days = 360;     // a progress line every this many game days
};

struct simulation_result {
    bool won = false;
    bool humanity_escaped = false;
    float escaped_on_day = -1; // the day humanity had escaped; -1 when it never did
    float days = 0;
    float seconds = 0;
    long long population = 0;
    long long ticks = 0;
};

// Prints the header, the bought nodes, progress lines and the result to `out`. Returns nothing
// when the scenario, the level or a node cannot be used (the reason is printed to `errors`).
bool run_simulation(const simulation_settings& settings, std::FILE* out, std::FILE* errors,
                    simulation_result* result = nullptr);

// Splits "A,B,C" into keys; empty pieces are dropped.
std::vector<std::string> split_keys(const std::string& text);

} // namespace endfall

// The balance the trees and the catalogue promise (docs/balance.md): at level 1 a lone branch head
// lets humanity escape and a whole branch wins cleanly, in every scenario.
#include "app/simulate.hpp"
#include "engine/device/random.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

endfall::simulation_result simulate(const char* scenario, const char* keys)
{
    engine::device::seed_shared_random(1);
    endfall::simulation_settings settings;
    settings.scenario = scenario;
    settings.level = 1;
    settings.buy = endfall::split_keys(keys);
    settings.seconds = 150; // past every escape, short of a lone head's slow win
    settings.dt = 1.0f / 30.0f;
    std::FILE* sink = std::tmpfile();
    endfall::simulation_result result;
    EXPECT_TRUE(endfall::run_simulation(settings, sink, sink, &result)) << scenario << " " << keys;
    std::fclose(sink);
    return result;
}

TEST(balance, a_lone_head_loses_and_a_whole_branch_wins_at_level_1)
{
    struct row {
        const char* scenario;
        const char* head;
        const char* branch;
    };
    const row rows[] = {
        {"nowadays", "T1B1_PANDEMIC", "T1B1_PANDEMIC,T1B1_AIRBORNE,T1B1_HOLIDAY_SEASON"},
        {"mystic", "T2B1_CURSE", "T2B1_CURSE,T2B1_EVIL_EYE,T2B1_WITHERING"},
        {"future", "T3B1_MACHINES", "T3B1_MACHINES,T3B1_ROGUE_AI,T3B1_DRONE_SWARMS"},
        {"past", "T4B1_FAMINE", "T4B1_FAMINE,T4B1_BLIGHT,T4B1_BREAD_RIOTS"},
    };
    for (const row& r : rows) {
        const auto lone = simulate(r.scenario, r.head);
        EXPECT_FALSE(lone.won) << r.scenario;
        EXPECT_TRUE(lone.humanity_escaped) << r.scenario;
        const auto whole = simulate(r.scenario, r.branch);
        EXPECT_TRUE(whole.won) << r.scenario;
        EXPECT_FALSE(whole.humanity_escaped) << r.scenario;
    }
}

} // namespace

// The headless simulation command on the shipped content.
#include "app/simulate.hpp"
#include "engine/device/random.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs the simulation command in-process and inspects what it would print. simulate seeds the
// shared random generator, hands run_simulation two temporary files in place of the output and
// error streams, and gathers both texts, the return value and the result in one struct. The tests
// then check a winning build, a losing one, and settings that the command must refuse with a
// message.
struct captured {
    bool ran = false;
    std::string out, errors;
    endfall::simulation_result result;
};

// Takes over the file: closing a tmpfile also deletes it, so the caller must not use the handle
// again. The rewind is needed both to get back to the start and to switch the stream from writing
// to reading.
std::string read_all(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    std::fclose(file);
    return text;
}

captured simulate(const endfall::simulation_settings& settings)
{
    // Reseeded on each call, so a test's outcome does not depend on how many simulations ran
    // before it.
    engine::device::seed_shared_random(11);
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    captured c;
    c.ran = endfall::run_simulation(settings, out, errors, &c.result);
    c.out = read_all(out);
    c.errors = read_all(errors);
    return c;
}

} // namespace

TEST(simulate, a_strong_build_wins_cleanly_and_a_weak_one_lets_humanity_escape)
{
    endfall::simulation_settings strong;
    strong.scenario = "nowadays";
    // The keys are bought from left to right, so within a branch a node has to stand after the one
    // that unlocks it.
    strong.buy = endfall::split_keys("T1B1_PANDEMIC,T1B1_AIRBORNE,T1B1_HOLIDAY_SEASON,T1B2_CLIMATE,T1B2_HEATWAVE,"
                                     "T1B2_CROP_FAILURE,T1B3_WAR,T1B3_NUCLEAR_STRIKE,T1B3_NUCLEAR_WINTER");
    const auto won = simulate(strong);
    ASSERT_TRUE(won.ran) << won.errors;
    EXPECT_TRUE(won.result.won);
    EXPECT_FALSE(won.result.humanity_escaped) << won.out;
    EXPECT_NE(won.out.find("result: win after"), std::string::npos) << won.out;
    EXPECT_NE(won.out.find("bought T1B3_NUCLEAR_WINTER (disaster"), std::string::npos);

    endfall::simulation_settings weak = strong;
    // A copy of the strong settings with one purchase left, so the build and the time limit are
    // the only differences.
    weak.buy = {"T1B1_PANDEMIC"};
    weak.seconds = 200;
    const auto slow = simulate(weak);
    ASSERT_TRUE(slow.ran);
    EXPECT_FALSE(slow.result.won);
    EXPECT_TRUE(slow.result.humanity_escaped);
    // The escape does not end the run: it goes on to the limit of 200 seconds. The tolerance
    // allows for time advancing in whole ticks.
    EXPECT_NEAR(slow.result.seconds, 200, 0.1);
    // A lost game says so, with the day it was lost on.
    EXPECT_NE(slow.out.find("result: lost: humanity escaped on day "), std::string::npos) << slow.out;
    // Days count from 1 here, so 0 would mean that no escape day was recorded.
    EXPECT_GT(slow.result.escaped_on_day, 0);
    EXPECT_LE(slow.result.escaped_on_day, slow.result.days);
}

TEST(simulate, what_cannot_be_used_is_named)
{
    struct row {
        const char* scenario;
        int level;
        const char* buy;
        const char* says;
    };
    // In the row that names T4B1_FAMINE twice the first purchase succeeds, and the second still
    // makes the whole run fail. The last row uses a key that exists, but in the tree of another
    // scenario.
    const row rows[] = {
        {"atlantis", 1, "", "no scenario \"atlantis\" (the catalogue has nowadays, mystic, future, past)"},
        {"past", 7, "", "scenario \"past\" has no difficulty level 7"},
        {"past", 1, "T4B1_BLIGHT", "\"T4B1_BLIGHT\" needs \"T4B1_FAMINE\" bought first"},
        {"past", 1, "T4B1_FAMINE,T4B1_FAMINE", "\"T4B1_FAMINE\" is bought already"},
        {"past", 1, "T1B1_PANDEMIC", "\"T1B1_PANDEMIC\" is not a node of the past tree"},
    };
    for (const auto& r : rows) {
        endfall::simulation_settings settings;
        settings.scenario = r.scenario;
        settings.level = r.level;
        settings.buy = endfall::split_keys(r.buy);
        const auto c = simulate(settings);
        EXPECT_FALSE(c.ran) << r.buy;
        EXPECT_NE(c.errors.find(r.says), std::string::npos) << c.errors;
    }
    // Empty pieces are dropped, which is why the rows with an empty buy text purchase nothing.
    EXPECT_EQ(endfall::split_keys(",A,,B,"), (std::vector<std::string>{"A", "B"}));

    // A --fixed-dt that becomes 0 as a float, or gives more ticks than can be counted, never runs.
    for (const float dt : {0.0f, 1e-40f}) {
        endfall::simulation_settings settings;
        settings.scenario = "past";
        // 1e-40 is a subnormal float, still greater than 0, so a test for a positive step would
        // let it pass. One simulated second would take about 1e40 ticks, far beyond a 64-bit
        // counter.
        settings.dt = dt;
        const auto c = simulate(settings);
        EXPECT_FALSE(c.ran) << dt;
        EXPECT_NE(c.errors.find("--fixed-dt: "), std::string::npos) << c.errors;
    }
}

// The play-through's report: samples at a fixed game-time step that stay bounded over any length of
// game, the purchases with their days, the save carrying it (and saves without it still playing),
// and the verdict's numbers.
#include "core/serializer.hpp"
#include "model/game.hpp"
#include "model/model_fixture.hpp"
#include "model/play_report.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using endfall::play_report;
using endfall::play_verdict;

// The 12 samples fall at 0.1, 0.6 and so on up to 5.6 s. Stopping at 5.8 s leaves ticks to spare
// on both sides, since the next sample is due at 6.1 s, so float rounding can't shift the count.
TEST(report, samples_come_every_step_of_game_time_and_stay_bounded_over_a_long_game)
{
    auto g = model_fixture::make_game();
    g.add_disaster("SLOW", 1e-4f);
    for (int i = 0; i < 58; ++i) g.tick(0.1f); // 5.8 s: the first tick, then every 0.5 s
    // This reference is taken once and read again after the long loop, so the game has to keep
    // thinning this same report object; swapping in a new one would leave it dangling.
    const play_report& report = *g.get_game_data().m_report;
    EXPECT_EQ(report.m_samples.size(), 12u);
    EXPECT_NEAR(report.m_samples[2].m_days - report.m_samples[1].m_days, 15.0f, 0.01f)
        << "0.5 s of game time is 15 days";

    // 200000 ticks of 0.1 s are 20000 s, or 600000 days. At the opening 0.5 s step that would make
    // about 40000 samples, so the step itself has to grow.
    for (int i = 0; i < 200000; ++i) g.tick(0.1f); // hours of game time
    EXPECT_LE(report.m_samples.size(), play_report::max_samples);
    EXPECT_GE(report.m_samples.size(), play_report::max_samples / 2) << "thinned, not emptied";
    EXPECT_GT(report.m_step, play_report::first_step);
    EXPECT_NEAR(report.m_samples.front().m_days, 0.0f, 3.0f) << "the start stays in";
    // Days run at 30 a game second and m_step is in seconds, so the last sample may lag by one
    // step in days plus one 0.1 s tick, which is 3 days.
    EXPECT_NEAR(report.m_samples.back().m_days, g.get_game_data().m_days, report.m_step * 30 + 3);
    // Thinning must keep the order and leave no two samples on one day. The assert stops at the
    // first bad pair instead of printing thousands.
    for (std::size_t i = 1; i < report.m_samples.size(); ++i)
        ASSERT_GT(report.m_samples[i].m_days, report.m_samples[i - 1].m_days) << i;
    EXPECT_GE(report.m_samples.back().m_escape_timer, 1.0f) << "humanity escaped in this long game";
}

TEST(report, the_last_tick_before_a_win_is_sampled_and_purchases_keep_their_days)
{
    auto g = model_fixture::make_game();
    g.set_node_state("FIRST", endfall::state::activated);
    // A node that is only unlocked is no purchase: the list below holds just the two activated
    // ones.
    g.set_node_state("ONLY_UNLOCKED", endfall::state::unlocked);
    g.add_disaster("FIRST", 5.0f);
    // Ten ticks are 1 s, which puts the second purchase on day 30.
    for (int i = 0; i < 10; ++i) g.tick(0.1f);
    g.set_node_state("SECOND", endfall::state::activated);
    g.add_disaster("SECOND", 500.0f);
    // The loop has no limit of its own and ends only with a win, so the disasters must be strong
    // enough to empty the world.
    while (g.tick(0.1f) != endfall::game_state::win) {}
    const play_report& report = *g.get_game_data().m_report;
    ASSERT_EQ(report.m_purchases.size(), 2u);
    EXPECT_EQ(report.m_purchases[0].m_node, "FIRST");
    EXPECT_FLOAT_EQ(report.m_purchases[0].m_days, 0.0f);
    EXPECT_EQ(report.m_purchases[1].m_node, "SECOND");
    EXPECT_NEAR(report.m_purchases[1].m_days, 30.0f, 0.01f);
    ASSERT_FALSE(report.m_samples.empty());
    // The winning tick rarely falls on a sampling step, so the end has to be sampled out of turn
    // for the population to reach 0 here.
    EXPECT_EQ(report.m_samples.back().m_population, 0) << "the chart ends where the world did";
    EXPECT_GT(report.m_samples.back().m_kill_speed, report.m_samples.front().m_kill_speed);
}

TEST(report, the_save_carries_the_report_and_a_save_without_one_still_plays)
{
    auto g = model_fixture::make_game();
    g.set_node_state("FIRST", endfall::state::activated);
    g.add_disaster("FIRST", 1.0f);
    for (int i = 0; i < 30; ++i) g.tick(0.1f);
    const std::string xml = endfall::serializer::to_string(g.get_game_data());
    EXPECT_NE(xml.find("<m_report>"), std::string::npos);
    const auto restored = endfall::serializer::from_string<endfall::game_data>(xml);
    ASSERT_TRUE(restored.m_report);
    EXPECT_EQ(restored.m_report->m_samples.size(), g.get_game_data().m_report->m_samples.size());
    EXPECT_EQ(restored.m_report->m_purchases.size(), 1u);
    // Writing the restored data again catches a field lost on reading as well as a float that
    // doesn't survive the trip through text.
    EXPECT_EQ(endfall::serializer::to_string(restored), xml) << "byte for byte";

    // An older save: the same file with no report in it.
    std::string old = xml;
    // The cut starts at the two-space indent and ends after the closing tag's newline, so it
    // depends on the serializer's layout. The second argument is a length, hence the start
    // subtracted from the end.
    old.erase(old.find("  <m_report>"),
              old.find("</m_report>") + std::string("</m_report>\n").size() - old.find("  <m_report>"));
    ASSERT_EQ(old.find("m_report"), std::string::npos);
    const auto older = endfall::serializer::from_string<endfall::game_data>(old);
    EXPECT_FALSE(older.m_report);
    endfall::game continued(nullptr, older, model_fixture::make_catalogue());
    continued.tick(0.1f);
    ASSERT_TRUE(continued.get_game_data().m_report);
    ASSERT_EQ(continued.get_game_data().m_report->m_samples.size(), 1u) << "the report starts where the game continues";
    // Sample days are counted from the start of the game, not of the report: 30 ticks brought the
    // save to day 90, so one more tick gives 93.
    EXPECT_NEAR(continued.get_game_data().m_report->m_samples[0].m_days, older.m_days + 3.0f, 0.01f);
}

TEST(report, a_damaged_report_is_cut_back_or_started_anew_instead_of_trusted)
{
    play_report huge;
    huge.m_samples.resize(play_report::max_samples * 40);
    // The expected size is one under the limit because the NaN sample is among those kept by the
    // cut and is then dropped. The others all stand on day 0, so repeated days alone don't get a
    // sample removed.
    huge.m_samples[3].m_days = NAN;
    huge.m_purchases.resize(play_report::max_purchases + 9);
    huge.repair();
    EXPECT_EQ(huge.m_samples.size(), play_report::max_samples - 1);
    EXPECT_EQ(huge.m_purchases.size(), play_report::max_purchases);

    play_report bad_step;
    // A step that can't move time forward costs the report all its samples, and sampling begins
    // again at the first step.
    bad_step.m_step = -1;
    bad_step.m_samples.resize(4);
    bad_step.repair();
    EXPECT_TRUE(bad_step.m_samples.empty());
    EXPECT_EQ(bad_step.m_step, play_report::first_step);
}

TEST(report, the_verdict_finds_the_day_of_the_escape_and_the_day_the_kill_speed_reached_the_bound)
{
    play_report r;
    // The population stays at 1000 throughout, so only the day, the kill speed and the escape
    // timer tell the samples apart.
    auto add = [&](float days, std::int64_t kill, float timer) { r.m_samples.push_back({days, 1000, kill, timer, 0}); };
    add(0, 0, 0);
    add(1500, 50'000'000, 0.6f);
    add(3420, 120'000'000, 0.95f);
    add(3600, 150'000'000, 1.0f);
    struct row {
        bool won, escaped;
        std::int64_t bound;
        play_verdict::kind outcome;
        float escape_day, bound_day;
    };
    // The outcome follows the two flags, while the days come from the samples. The escape is dated
    // by the first full timer, 3600 and not 3420 at 0.95, even where the flag is false. The bound
    // counts when merely equalled, 50 M on day 1500, and gives -1 when no sample reaches it.
    const row rows[] = {
        {true, true, 100'000'000, play_verdict::kind::win_after_escape, 3600, 3420},
        {false, true, 100'000'000, play_verdict::kind::escaped, 3600, 3420},
        {true, false, 200'000'000, play_verdict::kind::clean_win, 3600, -1},
        {false, false, 50'000'000, play_verdict::kind::playing, 3600, 1500},
    };
    for (const row& x : rows) {
        const play_verdict v = endfall::judge(r, x.won, x.escaped, 3700, x.bound);
        EXPECT_EQ(v.outcome, x.outcome);
        EXPECT_EQ(v.escape_day, x.escape_day);
        EXPECT_EQ(v.bound_day, x.bound_day);
        EXPECT_EQ(v.end_day, 3700);
    }
    // Escaped between the last sample and now: the escape is dated now.
    const play_verdict late = endfall::judge(play_report{}, false, true, 812, 1);
    // An empty report has no sample with a full timer, so the day passed to judge is the only date
    // left.
    EXPECT_EQ(late.escape_day, 812);
}

} // namespace

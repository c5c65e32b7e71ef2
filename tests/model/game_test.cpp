// The simulation: tick order, win, escape timer, calendar, points, node states, horror and news.
#include "core/localization.hpp"
#include "engine/device/log.hpp"
#include "engine/device/system_info.hpp"
#include "model/evolving_tree.hpp"
#include "model/game_creator.hpp"
#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstdio>
#include <glm/geometric.hpp>
#include <fstream>
#include <sstream>

using endfall::game;
using endfall::game_state;
using endfall::state;
using model_fixture::make_game;

TEST(calendar, leap_years_follow_the_gregorian_rule)
{
    struct row {
        int year;
        bool leap;
    };
    for (const auto& r : {row{1900, false}, row{2000, true}, row{2024, true}, row{2100, false}, row{2023, false}}) {
        EXPECT_EQ(game::is_leap_year(r.year), r.leap) << r.year;
        // Months count from 1, so 2 is February, and its length must agree with the leap year
        // answer.
        EXPECT_EQ(game::days_in_month(2, r.year), r.leap ? 29 : 28) << r.year;
    }
}

TEST(calendar, day_portions)
{
    struct row {
        int day, month, year;
        std::vector<float> portions;
        float end_day;
        int end_month, end_year;
    };
    // The month ends when the day reaches its length plus one. In February 2024, 28 + 1.5 = 29.5
    // is below 30 and stays; adding 1 more gives 30.5 and moves to 1 March. In 1900 the limit is
    // 29, so 28 + 1 already moves on. The huge month must be compared before it is raised, as
    // adding one to it would overflow.
    const row rows[] = {
        {28, 2, 2024, {1.5f}, 29.5f, 2, 2024},   {28, 2, 2024, {1.5f, 1.0f}, 1, 3, 2024},
        {28, 2, 2000, {1.0f}, 29, 2, 2000}, // divisible by 400: a leap year
        {28, 2, 1900, {1.0f}, 1, 3, 1900},  // a century: not one
        {1, 1, 2025, {40}, 1, 2, 2025},     // the overshoot is dropped: one boundary per call
        {31, 12, 2025, {1}, 1, 1, 2026},         {30, 4, 2025, {0.5f}, 30.5f, 4, 2025},
        {31, 2147483647, 2025, {1}, 1, 1, 2026}, // a save's month past 12 moves on to January
        {31, 11, 2025, {1}, 1, 12, 2025},
    };
    for (const auto& r : rows) {
        auto g = make_game();
        auto& s = g.get_game_data();
        s.m_day = static_cast<float>(r.day);
        s.m_month = r.month;
        s.m_year = r.year;
        for (float portion : r.portions) g.add_day_portion(portion);
        SCOPED_TRACE(std::to_string(r.day) + "." + std::to_string(r.month) + "." + std::to_string(r.year));
        EXPECT_FLOAT_EQ(s.m_day, r.end_day);
        EXPECT_EQ(s.m_month, r.end_month);
        EXPECT_EQ(s.m_year, r.end_year);
    }
}

TEST(tick, without_disasters_only_the_calendar_runs)
{
    auto g = make_game();
    // Ten steps of 0.1 make one second, which is 30 days of game time.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g.tick(0.1f), game_state::active);
    const auto& s = g.get_game_data();
    EXPECT_EQ(s.m_escape_time, 0.0f);
    EXPECT_FLOAT_EQ(s.m_days, 30.0f);
    EXPECT_FLOAT_EQ(s.m_time, 1.0f);
    EXPECT_EQ(g.population(), 1'000'000'000);
    EXPECT_FALSE(g.is_escaping());
}

TEST(tick, paused_changes_nothing)
{
    auto g = make_game();
    g.add_disaster("D", 1);
    g.pause();
    EXPECT_EQ(g.tick(1), game_state::paused);
    EXPECT_EQ(g.get_game_data().m_time, 0.0f);
    // The disaster is present, yet the death speed is still zero: a paused tick returns before
    // working it out.
    EXPECT_EQ(g.get_game_data().m_dead_speed, 0.0f);
    g.resume();
    EXPECT_EQ(g.tick(1), game_state::active);
    // A disaster of strength 1 kills a million people a second; the other tests here build on that
    // figure.
    EXPECT_EQ(g.population(), 1'000'000'000 - 1'000'000);
}

TEST(tick, the_players_pause_outlasts_a_window_and_the_speed_multiplies_game_time)
{
    auto g = make_game();
    g.add_disaster("D", 1);
    // Two separate pauses: resume lifts the one set by pause and leaves the player's alone, so the
    // game runs only when neither holds.
    g.set_player_paused(true);
    g.pause();
    g.resume(); // a window closes: the player's pause holds
    EXPECT_TRUE(g.is_paused());
    EXPECT_EQ(g.tick(1), game_state::paused);
    EXPECT_EQ(g.get_game_data().m_days, 0.0f);
    g.set_player_paused(false);

    // Of these requests 1, 2 and 4 are kept, and the rest fall back to 1. Speed 4 over half a
    // second gives 0.5 × 30 × 4 = 60 days and two million dead.
    struct {
        int asked, speed;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {3, 1}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) {
        // A fresh game for each speed, because days and deaths add up over ticks.
        auto run = make_game();
        run.add_disaster("D", 1);
        run.set_speed(c.asked);
        EXPECT_EQ(run.speed(), c.speed) << c.asked;
        run.tick(0.5f);
        EXPECT_FLOAT_EQ(run.get_game_data().m_days, 15.0f * static_cast<float>(c.speed)) << c.asked;
        EXPECT_EQ(run.dead(), 500'000 * c.speed) << c.asked;
    }
}
TEST(tick, reaching_zero_is_active_then_win)
{
    auto g = make_game();
    g.get_game_data().m_population = 1'000'000;
    g.add_disaster("D", 1);
    // The tick that kills the last people still reports active. The next one starts with nobody
    // left and reports the win, and so do those after it.
    EXPECT_EQ(g.tick(1), game_state::active);
    EXPECT_EQ(g.population(), 0);
    EXPECT_EQ(g.tick(1), game_state::win);
    EXPECT_EQ(g.tick(1), game_state::win);
}

TEST(tick, overshooting_deaths_stop_at_zero_and_populations_are_64_bit)
{
    auto g = make_game();
    // Neither this population nor the three billion deaths of one tick fit in a signed 32-bit
    // number.
    g.get_game_data().m_population = 8'000'000'000;
    g.get_game_data().m_initial_population = 8'000'000'000;
    g.add_disaster("D", 3000);
    EXPECT_EQ(g.tick(1), game_state::active);
    EXPECT_EQ(g.population(), 8'000'000'000 - 3'000'000'000);
    EXPECT_EQ(g.dead(), 3'000'000'000);
    // The population goes from 5 to 2 billion here. The next tick would take it to minus one
    // billion and must stop at zero.
    g.tick(1);
    EXPECT_EQ(g.tick(1), game_state::active);
    EXPECT_EQ(g.population(), 0);
}

TEST(tick, escape_timer_boundaries)
{
    auto g = make_game(); // 120 s, escape start at 25 %: 30 s
    auto& s = g.get_game_data();
    EXPECT_FLOAT_EQ(g.escape_start_time(), 30);
    s.m_escape_time = 30;
    EXPECT_FALSE(g.is_escaping()) << "strictly after the start";
    s.m_escape_time = 30.001f;
    EXPECT_TRUE(g.is_escaping());
    // Progress runs from the escape start to the winning duration: (75 - 30) / (120 - 30) = 0.5.
    s.m_escape_time = 75;
    EXPECT_FLOAT_EQ(g.get_escaping_progress(), 0.5f);
    s.m_escape_time = 120;
    EXPECT_FALSE(g.is_people_managed_to_escape()) << "strictly after the winning duration";
    EXPECT_FLOAT_EQ(g.get_escaping_progress(), 1.0f);
    s.m_escape_time = 120.01f;
    EXPECT_TRUE(g.is_people_managed_to_escape());
}

TEST(tick, escape_timer_runs_only_while_killing_and_escaped_people_count_per_tick)
{
    auto g = make_game();
    // About a thousand deaths a second: enough to keep the timer running, yet small beside a
    // billion people over two minutes.
    g.add_disaster("D", 0.001f);
    for (int i = 0; i < 121; ++i) g.tick(1);
    EXPECT_FLOAT_EQ(g.get_game_data().m_escape_time, 121);
    EXPECT_TRUE(g.is_people_managed_to_escape());
    // The last of the 121 ticks began at exactly 120, which is not past the winning duration, so
    // nobody was counted.
    EXPECT_EQ(g.get_game_data().m_population_escaped, 0) << "each tick counts from where the timer stood before it";
    g.tick(1);
    EXPECT_EQ(g.get_game_data().m_population_escaped, 13);
    g.tick(0.5f);
    EXPECT_EQ(g.get_game_data().m_population_escaped, 26) << "13 per tick, whatever dt";

    // One person left: the first tick kills them, the second finds zero and reports the win.
    g.get_game_data().m_population = 1;
    g.tick(1);
    EXPECT_EQ(g.tick(1), game_state::win) << "a win after the escape is still a win";
}

TEST(tick, the_clock_keeps_time_late_in_a_long_game)
{
    // 100 s of 1/60 s frames, from a save 300,000 s in (and in a fresh game for comparison):
    // summed in float, each step there would round to 1/32 s and the clock would run 87 % fast.
    struct row {
        float start_time;
        float start_days;
    };
    // The second start is as hard on the days: a float near 9,000,000 moves in steps of 1, while a
    // frame adds only 30 / 60 = 0.5.
    for (const row r : {row{0, 0}, row{300'000, 9'000'000}}) {
        auto g = make_game();
        auto& s = g.get_game_data();
        s.m_time = r.start_time;
        s.m_escape_time = r.start_time;
        s.m_days = r.start_days;
        // Pushed far away, so that a timer starting at 300,000 does not already count as past the
        // end.
        g.m_winning_game_duration_sec = 1e9f;
        // So weak that practically nobody dies, but a disaster must exist for the escape timer to
        // run.
        g.add_disaster("D", 1e-9f);
        for (int i = 0; i < 6000; ++i) g.tick(1.0f / 60);
        SCOPED_TRACE(r.start_time);
        // 6000 frames of 1/60 s are 100 s. The tolerance is a little over the 1/32 s spacing of
        // floats at the late start.
        EXPECT_NEAR(s.m_time, r.start_time + 100, 0.05);
        EXPECT_NEAR(s.m_escape_time, r.start_time + 100, 0.05);
        EXPECT_NEAR(s.m_days, r.start_days + 3000, 1.0);
    }
}

TEST(tick, counters_at_the_top_of_their_range_stay_there)
{
    // Values a very long game or a damaged save can hold; adding to them must not overflow.
    auto g = make_game();
    auto& s = g.get_game_data();
    // Well past the 120 s limit, so each of the two ticks tries to add 13 escaped people.
    s.m_escape_time = 1000;
    s.m_population_escaped = std::numeric_limits<std::int64_t>::max() - 20;
    g.tick(1);
    g.tick(1);
    // The first tick goes from 20 below the top to 7 below. Another 13 would not fit, so the
    // second adds nothing and does not fill up the last 7.
    EXPECT_EQ(s.m_population_escaped, std::numeric_limits<std::int64_t>::max() - 7)
        << "the last step that fits is taken";

    // The gathering limit is lifted out of the way, so the range of the number is what stops the
    // sum. Unlike the escaped people, points do fill up to the top: 1 of the 5 is taken.
    g.set_gathering_limit(std::numeric_limits<std::int32_t>::max());
    s.m_num_points = std::numeric_limits<std::int32_t>::max() - 1;
    g.increase_points(5);
    EXPECT_EQ(g.num_points(), std::numeric_limits<std::int32_t>::max());
}

// The escape start is a percentage of this duration, so a change here moves both moments.
TEST(tick, winning_durations_by_scenario)
{
    struct row {
        const char* name;
        float seconds;
    };
    for (const auto& r : {row{"nowadays", 120}, row{"mystic", 120}, row{"future", 114}, row{"past", 114}})
        EXPECT_EQ(make_game(r.name).m_winning_game_duration_sec, r.seconds) << r.name;
}

TEST(tick, escape_percentage_grows_below_the_threshold_slowed_by_obstacles)
{
    struct row {
        float reduce;
        float after_one_second;
    };
    // Duration 10 s: 0.1 per second at full speed, a quarter of that at the strongest slowdown.
    for (const auto& r : {row{1, 0.1f}, row{0, 0.025f}, row{0.5f, 0.0625f}}) {
        auto g = make_game();
        g.get_game_data().m_population = 900'000'000; // below 95 %
        g.get_game_data().m_escape_speed_reduce = r.reduce;
        g.tick(1);
        EXPECT_FLOAT_EQ(g.escape(), r.after_one_second) << r.reduce;
    }
    auto g = make_game();
    g.get_game_data().m_population = 900'000'000;
    // Above one half the rate doubles: 0.6 + 2 × 0.1 = 0.8.
    g.get_game_data().m_escape = 0.6f;
    g.tick(1);
    EXPECT_FLOAT_EQ(g.escape(), 0.8f) << "twice as fast above one half";
    // Ten seconds at that rate would add 2, so the value has to be held at 1.
    g.tick(10);
    EXPECT_EQ(g.escape(), 1.0f);
    EXPECT_EQ(g.escape_percentage_lable(), "100%");

    auto above = make_game();
    above.tick(1);
    EXPECT_EQ(above.escape(), 0.0f) << "at full population nobody leaves";
}

TEST(tick, zero_escape_duration_jumps_to_one_and_a_still_frame_adds_nothing)
{
    auto g = make_game();
    g.get_game_data().m_escape_duration = 0;
    g.get_game_data().m_population = 900'000'000;
    // With a zero duration and a zero step the plain division is 0 / 0, which is not a number and
    // would spoil all later sums.
    g.tick(0);
    EXPECT_EQ(g.escape(), 0.0f);
    EXPECT_FALSE(std::isnan(g.escape()));
    // Now the share is a positive number over zero, and the result must end at 1, not at infinity.
    g.tick(0.01f);
    EXPECT_EQ(g.escape(), 1.0f);
}

TEST(obstacles, reduce_is_clamped_and_total_sums)
{
    auto g = make_game();
    g.add_obstacle(0.7f, 0);
    g.add_obstacle(0.7f, 1);
    // The factor starts at 1 and loses 0.7 twice, which would be -0.4, so it stops at 0. The total
    // keeps the plain sum and can pass 1.
    EXPECT_EQ(g.get_game_data().m_escape_speed_reduce, 0.0f);
    EXPECT_FLOAT_EQ(g.total_slowdown_percentage(), 1.4f);
}

TEST(points, limit_and_spending)
{
    auto g = make_game();
    g.increase_points(30);
    // 30 + 30 is cut to the fixture's limit of 40. Raising the limit later does not give back the
    // 20 lost: the next 30 leads to 70.
    g.increase_points(30);
    EXPECT_EQ(g.num_points(), 40);
    g.set_gathering_limit(100);
    g.increase_points(30);
    EXPECT_EQ(g.num_points(), 70);
    g.decrease_points(100);
    EXPECT_EQ(g.num_points(), -30) << "no lower bound: callers check can_buy";
    // Spending is recorded as a negative sum.
    EXPECT_EQ(g.get_game_data().m_spend, -100);

    endfall::serialize::tree_node node;
    node.m_price = 3;
    // Set directly, as the balance is -30 by now. A balance equal to the price is enough.
    g.get_game_data().m_num_points = 2;
    EXPECT_FALSE(g.can_buy(node));
    g.get_game_data().m_num_points = 3;
    EXPECT_TRUE(g.can_buy(node));
}

TEST(node_state, precedence_disabled_activated_unlocked)
{
    auto g = make_game();
    g.set_node_state("A", state::unlocked);
    g.set_node_state("A", state::activated);
    g.set_node_state("B", state::activated);
    g.set_node_state("B", state::disabled);
    // Setting locked leaves no record, so the lookup for C below returns the state passed in as
    // its default.
    g.set_node_state("C", state::locked);
    EXPECT_EQ(g.get_node_state(state::locked, "A"), state::activated);
    EXPECT_EQ(g.get_node_state(state::locked, "B"), state::disabled);
    EXPECT_EQ(g.get_node_state(state::unlocked, "C"), state::unlocked);
    // Activating A leaves it among the unlocked nodes, and disabling B leaves it among the
    // activated ones. The lookup therefore has to test disabled first, then activated, then
    // unlocked.
    EXPECT_TRUE(g.get_game_data().m_unlocked_nodes.size() == 1 && g.get_game_data().m_activated_nodes.size() == 2);
}

TEST(horror, levels_and_praying)
{
    struct row {
        std::int64_t population;
        int level;
        bool praying;
    };
    // The levels change at exactly 90 % and 50 % of the initial billion, with the boundary in the
    // higher level. Praying needs fewer people than a third rounded down: 333,333,333 is not
    // enough, one less is.
    const row rows[] = {
        {1'000'000'000, 0, false}, {900'100'000, 0, false}, {900'000'000, 1, false}, {500'100'000, 1, false},
        {500'000'000, 2, false},   {333'333'333, 2, false}, {333'333'332, 2, true},  {0, 2, true},
    };
    for (const auto& r : rows) {
        auto g = make_game();
        g.get_game_data().m_population = r.population;
        EXPECT_EQ(g.get_current_horror_level(), r.level) << r.population;
        EXPECT_EQ(g.is_people_praying(), r.praying) << r.population;
    }
}

TEST(kill_speed, absolute_values_truncate)
{
    auto g = make_game();
    g.add_disaster("A", 0.25f);
    g.add_disaster("B", 1.0f);
    EXPECT_EQ(g.get_full_absolute_kill_speed(), 1'250'000);
    EXPECT_EQ(g.calc_absolute_kill_speed(1.0f, 0.0000015f), 1) << "1.5 people per tick is 1";
    // No tick runs after this, so the sum must come from the current disasters, not from a value
    // the last tick stored: 250,000 plus two times a million.
    g.pause();
    g.add_disaster("C", 1.0f);
    EXPECT_EQ(g.get_full_absolute_kill_speed(), 2'250'000) << "current while paused";
}

TEST(news_image, placement_and_hit_test)
{
    auto g = make_game();
    g.add_news_image(nullptr, "A");
    EXPECT_EQ(g.news_images(), nullptr) << "no picture, no image";
    // The game only keeps the picture; a stand-in pointer that is never dereferenced will do.
    const auto owner = std::make_shared<int>(0);
    // This constructor shares ownership of the int while pointing at the sprite type, so the last
    // release frees the int and no sprite destructor runs.
    g.add_news_image(
        std::shared_ptr<const engine::gfx::sprite>(owner, reinterpret_cast<const engine::gfx::sprite*>(owner.get())),
        "B");
    ASSERT_NE(g.news_images(), nullptr);
    const auto& image = g.news_images()->at(0);
    // The direction is left open; the test asks only that the picture sits at distance 1 from the
    // origin.
    EXPECT_NEAR(glm::length(image.m_local_position), 1.0f, 1e-5f);
    EXPECT_EQ(image.m_message_id, "B");
    game::news_image box;
    box.m_viewport_position = {0.5f, 0.5f};
    // The size is measured from the centre to the side: an offset of 0.05 hits, one of 0.1 does
    // not.
    box.m_viewport_size = {0.1f, 0.1f};
    EXPECT_TRUE(box.is_over({0.55f, 0.45f}));
    EXPECT_FALSE(box.is_over({0.6f, 0.5f})) << "the edge is outside";
}

namespace {

// A file that cannot be opened gives an empty string, so the search in it fails as a normal check.
std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(new_game_data, fresh_state_news_and_missing_level)
{
    // Two of the four qualify. News must name the scenario and carry a level: the second row has
    // no level, the third belongs to another scenario. The match may start inside the key, as the
    // last row shows.
    endfall::CSVReader::row rows[] = {
        {{"id", "NEWS_PAST_L0_A"}, {"english", "a"}},
        {{"id", "NEWS_PAST_B"}, {"english", "b"}},
        {{"id", "NEWS_NOWADAYS_L1"}, {"english", "c"}},
        {{"id", "X_NEWS_PAST_L2_C"}, {"english", "d"}},
    };
    // Loads the rows straight into the dictionary without a file; new_game_data takes its news
    // from there.
    endfall::localization::apply_rows({std::begin(rows), std::end(rows)}, "english");
    const auto s = model_fixture::make_scenario("past");
    const auto data = game::new_game_data(s, 2);
    // Cleared before the first ASSERT, which could leave the test early with these rows still
    // loaded. The news hold keys, so they outlive the table.
    endfall::localization::reset();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_scenario_name, "past");
    EXPECT_EQ(data->m_difficulty_level, 2);
    EXPECT_EQ(data->m_population, s.population);
    EXPECT_EQ(data->m_initial_population, s.population);
    EXPECT_EQ(data->m_escape_duration, 10);
    EXPECT_EQ(data->m_escape_speed_reduce, 1);
    EXPECT_EQ(data->m_day, 28);
    EXPECT_EQ(data->m_month, 2);
    // The start differs from game to game, so only its bounds are checked, both included.
    EXPECT_GE(data->m_escape_start_percentage, 25);
    EXPECT_LE(data->m_escape_start_percentage, 74);
    ASSERT_EQ(data->m_news.size(), 2u);
    EXPECT_EQ(data->m_news[0].message, "NEWS_PAST_L0_A");
    EXPECT_EQ(data->m_news[0].level, 0);
    EXPECT_EQ(data->m_news[1].message, "X_NEWS_PAST_L2_C");
    EXPECT_EQ(data->m_news[1].level, 2);

    const std::string log = testing::TempDir() + "endfall_new_game_data.log";
    // A line left by an earlier run would satisfy the search below.
    std::remove(log.c_str());
    ASSERT_TRUE(engine::log::open_file(log.c_str()));
    // Levels count from 0 and the scenario has three escape durations, so 2 is the last valid one
    // and 3 is refused with a logged reason.
    EXPECT_FALSE(game::new_game_data(s, 3));
    // Closed before reading, so that the line has reached the file.
    engine::log::close_file();
    EXPECT_NE(
        read_text(log).find("error: new_game_data: scenario.humanity.escape_duration.Count <= difficulty_level_index"),
        std::string::npos);
}

TEST(new_game_data, current_date_replaces_the_scenario_date)
{
    auto s = model_fixture::make_scenario();
    // The flag must win over the 28 February that the fixture's scenario carries.
    s.use_current_date = true;
    const auto today = engine::device::local_time();
    const auto data = game::new_game_data(s, 1);
    EXPECT_EQ(data->m_year, today.year);
    EXPECT_EQ(data->m_month, today.month);
}

TEST(game_creator, refuses_what_cannot_be_played)
{
    const auto catalogue = model_fixture::make_catalogue();
    auto data = *game::new_game_data(catalogue.m_scenarios[0], 1);
    // The untouched data is accepted first, so each refusal below comes down to the one field
    // changed before it.
    EXPECT_NE(endfall::game_creator::create(nullptr, data, catalogue), nullptr);
    data.m_difficulty_level = 5;
    EXPECT_EQ(endfall::game_creator::create(nullptr, data, catalogue), nullptr);
    // The level is made valid again, otherwise the unknown name would not be what is tested.
    data.m_difficulty_level = 1;
    data.m_scenario_name = "atlantis";
    EXPECT_EQ(endfall::game_creator::create(nullptr, data, catalogue), nullptr);
}

TEST(game, state_is_a_copy)
{
    const auto catalogue = model_fixture::make_catalogue();
    auto data = *game::new_game_data(catalogue.m_scenarios[0], 1);
    game g(nullptr, data, catalogue);
    g.add_disaster("D", 1);
    EXPECT_TRUE(data.m_disasters.empty());
    // 95 % of the scenario's billion; the escape percentage grows while the population is below
    // this.
    EXPECT_EQ(g.m_population_to_escape, 950'000'000);
}

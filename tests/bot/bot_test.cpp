// The bot plays the real screens: who wins and who loses at level 1, and the strategy names the
// command line takes.
#include "app/bot.hpp"
#include "app/command_line.hpp"
#include "app/game_types.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using endfall::bot_strategy;

class bot_games : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* resources = std::getenv("ENDFALL_RESOURCES");
        ASSERT_TRUE(resources) << "ENDFALL_RESOURCES names the real resources (ctest sets it)";
        engine::res::set_root(resources);
        endfall::register_game_types();
    }

    std::vector<endfall::bot_game_result> play(bot_strategy strategy, std::string scenario, int games, double max_days,
                                               int level = 1)
    {
        endfall::bot_settings s;
        s.strategy = strategy;
        s.scenario = std::move(scenario);
        s.level = level;
        s.games = games;
        s.max_days = max_days;
        std::vector<endfall::bot_game_result> results;
        EXPECT_EQ(endfall::run_bot(s, stdout, stderr, &results), 0);
        return results;
    }
};

// The balance's main lines at level 1: a skilled player wins before humanity escapes with nearly
// every star, a casual player wins later than the skilled one, and a player who only watches never
// wins. A change to the catalogue or the trees that breaks one of them fails here.
TEST_F(bot_games, skilled_wins_cleanly_casual_later_idle_never)
{
    const auto skilled = play(bot_strategy::skilled, "nowadays", 2, 36500);
    const auto casual = play(bot_strategy::casual, "nowadays", 2, 36500);
    const auto idle = play(bot_strategy::idle, "nowadays", 1, 9000);
    ASSERT_EQ(skilled.size(), 2u);
    ASSERT_EQ(casual.size(), 2u);
    ASSERT_EQ(idle.size(), 1u);
    for (std::size_t i = 0; i < skilled.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(skilled[i].seed));
        EXPECT_TRUE(skilled[i].won);
        EXPECT_FALSE(skilled[i].humanity_escaped);
        EXPECT_GE(skilled[i].kill_speed_stars + skilled[i].days_stars, 5);
        EXPECT_GT(skilled[i].nodes_bought, 0);
        EXPECT_GT(skilled[i].points_gathered, 0);
        EXPECT_TRUE(casual[i].won);
        EXPECT_GT(casual[i].days, skilled[i].days);
    }
    EXPECT_FALSE(idle[0].won);
    EXPECT_EQ(idle[0].nodes_bought, 0);
    EXPECT_EQ(idle[0].points_gathered, 0);
    EXPECT_GE(idle[0].days, 9000.0f) << "the idle game stood still instead of running its time out";
}

// Every scenario on seed 1: a skilled player wins before humanity escapes at level 1 and at the
// harder level 2, and a casual player wins later than the skilled one at level 1.
TEST_F(bot_games, every_scenario_is_won_cleanly_by_the_skilled_at_levels_1_and_2)
{
    for (const char* scenario : {"nowadays", "mystic", "future", "past"}) {
        SCOPED_TRACE(scenario);
        const auto easier = play(bot_strategy::skilled, scenario, 1, 36500, 1);
        const auto harder = play(bot_strategy::skilled, scenario, 1, 36500, 2);
        const auto casual = play(bot_strategy::casual, scenario, 1, 36500, 1);
        ASSERT_EQ(easier.size() + harder.size() + casual.size(), 3u);
        EXPECT_TRUE(easier[0].won && !easier[0].humanity_escaped);
        EXPECT_TRUE(harder[0].won && !harder[0].humanity_escaped);
        EXPECT_GT(harder[0].days, easier[0].days) << "level 2 is the harder";
        EXPECT_TRUE(casual[0].won);
        EXPECT_GT(casual[0].days, easier[0].days);
    }
}

// Games of one run share the process (caches, the window list, sounds): game k must still play
// as seed N + k does on its own, or a table row would depend on the rows before it.
TEST_F(bot_games, a_game_plays_the_same_after_others_as_alone)
{
    endfall::bot_settings s;
    s.strategy = bot_strategy::casual;
    s.games = 2;
    std::vector<endfall::bot_game_result> in_a_row;
    ASSERT_EQ(endfall::run_bot(s, stdout, stderr, &in_a_row), 0);
    s.seed = 2;
    s.games = 1;
    std::vector<endfall::bot_game_result> alone;
    ASSERT_EQ(endfall::run_bot(s, stdout, stderr, &alone), 0);
    ASSERT_EQ(in_a_row.size(), 2u);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(in_a_row[1].seed, 2u);
    EXPECT_EQ(in_a_row[1].frames, alone[0].frames);
    EXPECT_EQ(in_a_row[1].days, alone[0].days);
    EXPECT_EQ(in_a_row[1].points_gathered, alone[0].points_gathered);
    EXPECT_EQ(in_a_row[1].nodes_bought, alone[0].nodes_bought);
    EXPECT_NE(in_a_row[0].frames, in_a_row[1].frames) << "two seeds that play alike show nothing";
}

TEST_F(bot_games, an_unknown_scenario_is_refused)
{
    endfall::bot_settings s;
    s.scenario = "atlantis";
    EXPECT_EQ(endfall::run_bot(s, stdout, stderr), 1);
}

TEST(bot_command_line, takes_the_three_strategies_and_refuses_others)
{
    for (const char* name : {"skilled", "casual", "idle"}) {
        const std::string_view args[] = {"--bot", name, "--scenario", "past", "--games", "3", "--level", "2"};
        const endfall::command_line options = endfall::parse_command_line(args);
        ASSERT_TRUE(options.bot);
        EXPECT_EQ(endfall::bot_strategy_name(*endfall::parse_bot_strategy(*options.bot)), std::string(name));
        EXPECT_EQ(options.scenario, "past");
        EXPECT_EQ(options.games, 3);
        EXPECT_EQ(options.level, 2);
    }
    const std::string_view lazy[] = {"--bot", "lazy"};
    EXPECT_THROW(endfall::parse_command_line(lazy), endfall::command_line_error);
    const std::string_view none[] = {"--bot", "idle", "--games", "0"};
    EXPECT_THROW(endfall::parse_command_line(none), endfall::command_line_error);
    // What only the bot reads is refused without it; the simulation's own options without it too.
    const std::string_view games_alone[] = {"--games", "3"};
    EXPECT_THROW(endfall::parse_command_line(games_alone), endfall::command_line_error);
    const std::string_view buy_with_bot[] = {"--bot", "idle", "--level", "1", "--buy", "T1B1_PANDEMIC"};
    EXPECT_THROW(endfall::parse_command_line(buy_with_bot), endfall::command_line_error);
}

} // namespace

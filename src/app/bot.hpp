// The --bot command: a player program that plays whole games headless through the planet and tree
// screens with the touches a player makes (markers at their projected places, the evolve, speed,
// slider, node, buy and back buttons, the windows' buttons), one line per game and a summary.
// It reads the game and the screens to decide, and never calls the model's actions.
// DOES NOT render, wait on real time or save: each game lives in a world of its own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace endfall {

enum class bot_strategy {
    skilled, // gathers every marker, buys the strongest affordable disaster line first
    casual,  // gathers about half the markers after a reaction delay, buys the first affordable node
    idle,    // starts the game and does nothing more
};

std::optional<bot_strategy> parse_bot_strategy(std::string_view name);
const char* bot_strategy_name(bot_strategy strategy);

struct bot_settings {
    bot_strategy strategy = bot_strategy::skilled;
    std::string scenario = "nowadays";
    int level = 1;
    std::uint64_t seed = 1; // the first game's; game k plays seed + k
    int games = 1;
    float dt = 1.0f / 20.0f; // screen seconds per frame
    double max_days = 36500; // a game that has not been won after 100 years is lost
};

struct bot_game_result {
    std::string scenario;
    int level = 1;
    std::uint64_t seed = 0;
    bool won = false;
    bool humanity_escaped = false;
    float days = 0;
    int kill_speed_stars = 0;
    int days_stars = 0;
    int nodes_bought = 0;
    std::int64_t points_gathered = 0;
    double game_seconds = 0;
    double wall_seconds = 0;
    std::int64_t frames = 0;
};

// One game; throws std::runtime_error when the scenario or the level cannot be played.
bot_game_result play_bot_game(const bot_settings& settings, std::uint64_t seed);

// Every game of the settings: a line each to `out`, then the summary. 0, or 1 with the reason on
// `errors`. Needs the game's types registered and the resource root set.
int run_bot(const bot_settings& settings, std::FILE* out, std::FILE* errors,
            std::vector<bot_game_result>* results = nullptr);

} // namespace endfall

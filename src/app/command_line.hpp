// The program's options: one table of rows (name, value, help, how to store it) read by one parser.
// DOES NOT act on the options: program.cpp does. To add an option, add its field to `command_line`
// and its row to the table in command_line.cpp; the usage text is made from the table.
#pragma once
#include "engine/device/log.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace endfall {

struct command_line {
    bool help = false;
    bool version = false;
    bool headless = false;              // no window, no GL context, null audio
    bool no_analytics = false;          // no analytics.jsonl, no uploads (docs/services.md)
    std::optional<std::int64_t> frames; // quit through the normal quit path after this many frames
    std::optional<double> fixed_dt;     // every frame lasts exactly this many seconds of engine time
    std::optional<std::uint64_t> seed;  // seed of the shared random generator; else the clock
    std::filesystem::path data_dir;     // empty: the per-user data directory
    std::filesystem::path resources;    // empty: $ENDFALL_RESOURCES, else ./resources
    int width = 540;
    int height = 960;
    bool size_given = false; // --size was given: the remembered window size does not count
    bool fullscreen = false;
    engine::log::level log_level = engine::log::level::info;
    std::string template_name;                   // --template: render this window template alone
    std::filesystem::path screenshot;            // --screenshot: the PNG the template or the last frame goes to
    std::optional<std::int64_t> bench_frames;    // --bench-frames: time this many frames and print the table
    std::optional<int> language;                 // --lang en|ru: 0 English, 1 Russian
    std::optional<std::array<int, 4>> safe_area; // --safe-area X,Y,W,H: pixels clear of a notch
    // --simulate SCENARIO: run the headless simulation (app/simulate.hpp) instead of the game.
    std::optional<std::string> simulate;
    int level = 1;
    std::vector<std::string> buy;
    double seconds = 3600;
    bool check_content = false;   // --check-content: app/content_check.hpp
    std::filesystem::path record; // --record FILE: write the session to FILE (app/replay.hpp)
    std::filesystem::path replay; // --replay FILE: play a recorded session back
    std::filesystem::path script; // --script: app/script_runner.hpp
    int max_fps = 0;              // --max-fps: 0 keeps the game's own cap
    std::string simulation_only;  // the last option given that only --simulate reads
    // --bot STRATEGY: play whole games headless through the screens (app/bot.hpp).
    std::optional<std::string> bot;
    std::string scenario = "nowadays";
    int games = 1;
    std::string bot_only; // the last option given that only --bot reads
};

// what() is the one line that says what is wrong, e.g. "--frames: \"x\" is not a whole number from 1 to 1000000000".
struct command_line_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arguments without the program name; "--name value" and "--name=value" are both accepted and a
// later repeat of an option replaces the earlier value. Throws command_line_error.
command_line parse_command_line(std::span<const std::string_view> arguments);
command_line parse_command_line(int argc, char** argv);

// "usage: endfall [options]" and one line per option.
std::string usage();

// Value readers for the rows of the table; they throw std::invalid_argument with a message that
// describes the values they accept, which the parser puts after the option's name.
std::int64_t parse_integer(std::string_view text, std::int64_t min, std::int64_t max);
std::uint64_t parse_unsigned(std::string_view text);
double parse_number(std::string_view text, double min_exclusive, double max_inclusive);
// For a value the game uses as a float: the float must be in range too ("1e-50" is above 0 as a
// double and 0 as a float, which would stop the game clock).
double parse_float_number(std::string_view text, float min_exclusive, float max_inclusive);

} // namespace endfall

// The option table and its parser. Values are read with from_chars, so the locale never changes them.
#include "app/command_line.hpp"

#include "app/bot.hpp"
#include "app/simulate.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

namespace endfall {
namespace {

// Turns the program's arguments into a command_line by looking each one up in a single table that
// also produces the usage text. A row couples the option's spelling with a function that converts
// the value and stores it. The small parsers throw std::invalid_argument with the end of a
// sentence, and parse_command_line puts the option and the quoted value in front and rethrows it
// as command_line_error. Rules that involve several options are checked after the loop, so the
// order of the arguments does not matter to them.
struct option {
    std::string_view name;  // "--frames"
    // Also steers the parser: an empty text means that a value is refused, any other text that one
    // is required.
    std::string_view value; // what the value looks like in the usage text; empty for a flag
    std::string_view help;
    // May throw std::invalid_argument, worded to follow the value, as in --lang: "de" is not one
    // of en, ru.
    void (*apply)(command_line& options, std::string_view value);
};

using engine::log::level;

// Existence is not checked, so a directory that is yet to be created is accepted;
// parse_existing_directory adds that check.
std::filesystem::path parse_directory(std::string_view text)
{
    if (text.empty()) throw std::invalid_argument("is not a directory");
    return std::filesystem::path(std::string(text));
}

std::filesystem::path parse_existing_directory(std::string_view text)
{
    std::filesystem::path path = parse_directory(text);
    std::error_code error;
    // The overload with an error code returns false when the path cannot be examined. The throwing
    // one would raise filesystem_error, which the parser's handler for invalid_argument does not
    // catch.
    if (!std::filesystem::is_directory(path, error)) throw std::invalid_argument("is not an existing directory");
    return path;
}

void parse_size(std::string_view text, command_line& options)
{
    // Splits at the first x, so 540x960 gives 540 and 960, while in 540x960x2 the second part
    // 960x2 fails as a number.
    const size_t x = text.find('x');
    constexpr std::int64_t smallest = 64, largest = 16384;
    try {
        // Thrown without a text because the handler below replaces it: a missing x, a bad number
        // and a side out of range share one message.
        if (x == std::string_view::npos) throw std::invalid_argument("");
        options.width = static_cast<int>(parse_integer(text.substr(0, x), smallest, largest));
        options.height = static_cast<int>(parse_integer(text.substr(x + 1), smallest, largest));
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("is not a size WxH with both sides from 64 to 16384");
    }
}

std::filesystem::path parse_file(std::string_view text)
{
    std::filesystem::path path{std::string(text)};
    std::error_code error;
    // A directory is refused too, since only a regular file passes.
    if (text.empty() || !std::filesystem::is_regular_file(path, error))
        throw std::invalid_argument("is not an existing file");
    return path;
}

// Excluding the dot also refuses a name given with its extension, such as window.xml.
std::string parse_template_name(std::string_view text)
{
    // A name, not a path: it is put into a resource path.
    if (text.empty() || text.find_first_of("/\\.") != std::string_view::npos)
        throw std::invalid_argument("is not a template name (letters, digits, '_')");
    return std::string(text);
}

std::filesystem::path parse_file_path(std::string_view text)
{
    // Only the form is checked: the file need not exist, but a trailing slash would name a
    // directory.
    if (text.empty() || text.ends_with('/')) throw std::invalid_argument("is not a file name");
    return std::filesystem::path(std::string(text));
}

std::filesystem::path parse_png_path(std::string_view text)
{
    // The length test refuses a bare .png, which has four characters and no name; a.png is the
    // shortest accepted.
    if (text.size() < 5 || !text.ends_with(".png")) throw std::invalid_argument("is not a file name ending in .png");
    return std::filesystem::path(std::string(text));
}

std::array<int, 4> parse_safe_area(std::string_view text)
{
    std::array<int, 4> area{};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth number runs to the end of the text, so a fifth one lands in it and fails to
        // parse. For 0,34,540,892 the commas are found at 1, 4 and 8.
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos) throw std::invalid_argument("is not X,Y,W,H in pixels");
        try {
            area[static_cast<size_t>(i)] = static_cast<int>(parse_integer(text.substr(start, comma - start), 0, 16384));
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("is not X,Y,W,H in pixels (whole numbers from 0 to 16384)");
        }
        start = comma + 1;
    }
    return area;
}

int parse_language(std::string_view text)
{
    if (text == "en") return 0;
    if (text == "ru") return 1;
    throw std::invalid_argument("is not one of en, ru");
}

std::string parse_name(std::string_view text)
{
    if (text.empty()) throw std::invalid_argument("is not a scenario name");
    return std::string(text);
}

std::string parse_bot_name(std::string_view text)
{
    // The name is only checked here and kept as text, so the code that starts the bot has to
    // convert it again.
    if (!parse_bot_strategy(text)) throw std::invalid_argument("is not a strategy (skilled, casual or idle)");
    return std::string(text);
}

level parse_level(std::string_view text)
{
    if (text == "info") return level::info;
    if (text == "warning") return level::warning;
    if (text == "error") return level::error;
    throw std::invalid_argument("is not one of info, warning, error");
}

// One row per option, in the order the usage lists them.
const option s_options[] = {
    {"--help", "", "show this help and exit", [](command_line& o, std::string_view) { o.help = true; }},
    {"--version", "", "show the version and exit", [](command_line& o, std::string_view) { o.version = true; }},
    {"--headless", "", "run without a window, GL context or sound",
     [](command_line& o, std::string_view) { o.headless = true; }},
    {"--no-analytics", "", "record and send no analytics at all",
     [](command_line& o, std::string_view) { o.no_analytics = true; }},
    {"--frames", "N", "quit (saving as usual) after N frames",
     [](command_line& o, std::string_view v) { o.frames = parse_integer(v, 1, 1'000'000'000); }},
    {"--fixed-dt", "S", "every frame lasts S seconds of game time (0 < S <= 1)",
     [](command_line& o, std::string_view v) { o.fixed_dt = parse_float_number(v, 0.0f, 1.0f); }},
    {"--seed", "N", "seed of the random numbers (default: the clock)",
     [](command_line& o, std::string_view v) { o.seed = parse_unsigned(v); }},
    {"--data-dir", "DIR", "where progress, the saved game and the log go",
     [](command_line& o, std::string_view v) { o.data_dir = parse_directory(v); }},
    {"--resources", "DIR", "the game's resources (default: ./resources)",
     [](command_line& o, std::string_view v) { o.resources = parse_existing_directory(v); }},
    {"--size", "WxH", "window size in pixels (default 540x960, or the window's size when it was last closed)",
     [](command_line& o, std::string_view v) {
         parse_size(v, o);
         // Set after parse_size has succeeded. It tells a requested size from the default, which
         // the last window size may replace.
         o.size_given = true;
     }},
    {"--fullscreen", "", "start full screen", [](command_line& o, std::string_view) { o.fullscreen = true; }},
    {"--log-level", "LEVEL", "info, warning or error (default info)",
     [](command_line& o, std::string_view v) { o.log_level = parse_level(v); }},
    {"--template", "NAME", "draw the window template resources/ui/NAME.xml alone (with --screenshot)",
     [](command_line& o, std::string_view v) { o.template_name = parse_template_name(v); }},
    {"--screenshot", "FILE.png", "write the last frame (--frames N, default 1) or the --template, windowless",
     [](command_line& o, std::string_view v) { o.screenshot = parse_png_path(v); }},
    {"--bench-frames", "N", "run N frames windowless; print median and p99 ms of update, canvas fill, GL submit, frame",
     [](command_line& o, std::string_view v) { o.bench_frames = parse_integer(v, 1, 1'000'000); }},
    {"--lang", "en|ru", "the language of the texts",
     [](command_line& o, std::string_view v) { o.language = parse_language(v); }},
    {"--safe-area", "X,Y,W,H", "the part of the screen clear of notches, in pixels from the lower left",
     [](command_line& o, std::string_view v) { o.safe_area = parse_safe_area(v); }},
    {"--simulate", "SCENARIO", "play SCENARIO headless at a fixed dt (--fixed-dt, default 1/60) and print the result",
     [](command_line& o, std::string_view v) { o.simulate = parse_name(v); }},
    {"--level", "L", "difficulty level of --simulate and --bot (default 1)",
     [](command_line& o, std::string_view v) { o.level = static_cast<int>(parse_integer(v, 0, 2)); }},
    {"--buy", "KEY[,KEY...]", "tree nodes that --simulate buys at the start, in order",
     [](command_line& o, std::string_view v) { o.buy = split_keys(std::string(v)); }},
    {"--seconds", "S", "game seconds that --simulate runs at most (default 3600)",
     [](command_line& o, std::string_view v) { o.seconds = parse_number(v, 0.0, 1'000'000.0); }},
    {"--record", "FILE", "record the session (seed, frame times, every input event) to FILE for --replay",
     [](command_line& o, std::string_view v) { o.record = parse_file_path(v); }},
    {"--replay", "FILE", "play a --record FILE back in a data directory of its own and compare the files it ends with",
     [](command_line& o, std::string_view v) { o.replay = parse_file_path(v); }},
    {"--script", "FILE", "play the steps of FILE against the game (docs/scripts.md); a step that fails exits 3",
     [](command_line& o, std::string_view v) { o.script = parse_file(v); }},
    {"--max-fps", "N", "draw at most N frames a second (default 300)",
     [](command_line& o, std::string_view v) { o.max_fps = static_cast<int>(parse_integer(v, 1, 1000)); }},
    {"--bot", "STRATEGY",
     "play whole games headless as skilled, casual or idle and print a line per game and a summary",
     [](command_line& o, std::string_view v) { o.bot = parse_bot_name(v); }},
    {"--scenario", "NAME", "scenario --bot plays (default nowadays)",
     [](command_line& o, std::string_view v) { o.scenario = parse_name(v); }},
    {"--games", "K", "games --bot plays, seeds N, N+1, ... (default 1)",
     [](command_line& o, std::string_view v) { o.games = static_cast<int>(parse_integer(v, 1, 100000)); }},
    {"--check-content", "",
     "check the resources against everything that refers to them, print the problems and exit (1 on errors)",
     [](command_line& o, std::string_view) { o.check_content = true; }},
};

// Names must match exactly, without abbreviations. The pointer refers to the constant table and
// stays valid for the whole run.
const option* find_option(std::string_view name)
{
    for (const option& row : s_options)
        if (row.name == name) return &row;
    return nullptr;
}

[[noreturn]] void throw_not_a_number_in(double min_exclusive, double max_inclusive)
{
    // Two %g numbers take at most 13 characters each and the words between them 13, so 64 is
    // ample.
    char range[64];
    std::snprintf(range, sizeof range, "%g and at most %g", min_exclusive, max_inclusive);
    throw std::invalid_argument(std::string("is not a number above ") + range);
}

std::string quoted(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result.append(1, '"').append(text).append(1, '"');
    return result;
}

} // namespace

// Both bounds are inclusive and the entire text has to be the number. from_chars stops at the
// first foreign character, so 60fps would read as 60 without the comparison of end. A number too
// large for 64 bits is reported through error.
std::int64_t parse_integer(std::string_view text, std::int64_t min, std::int64_t max)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw std::invalid_argument("is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

// A minus sign is refused, because from_chars accepts one only for signed types; the strtoull
// family would wrap -1 around to the largest value instead.
std::uint64_t parse_unsigned(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("is not a whole number from 0 to 18446744073709551615");
    return value;
}

// The lower bound is excluded and the upper included: with 0 and 1, the text 0 fails and 1 passes.
// from_chars also reads inf and nan, hence the isfinite test.
double parse_number(std::string_view text, double min_exclusive, double max_inclusive)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        !(value > min_exclusive) || value > max_inclusive)
        throw_not_a_number_in(min_exclusive, max_inclusive);
    return value;
}

double parse_float_number(std::string_view text, float min_exclusive, float max_inclusive)
{
    // Checked twice, because narrowing can move a value onto or past a bound. 1e-50 is above 0 as
    // a double but becomes 0 as a float, which would give a frame no duration.
    const double value = parse_number(text, min_exclusive, max_inclusive);
    const float narrowed = static_cast<float>(value);
    if (!(narrowed > min_exclusive) || narrowed > max_inclusive) throw_not_a_number_in(min_exclusive, max_inclusive);
    return value;
}

// Accepts both --name value and --name=value. Rows assign rather than accumulate, so when an
// option is repeated the last value wins.
command_line parse_command_line(std::span<const std::string_view> arguments)
{
    command_line options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i];
        std::optional<std::string_view> value;
        // Only the first equals sign splits, so the value may contain more of them. An argument
        // without the leading dashes stays whole and is quoted complete in the error.
        if (const size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const option* row = find_option(name);
        if (!row) {
            if (!name.starts_with("-")) throw command_line_error("unexpected argument " + quoted(name));
            throw command_line_error("unknown option " + std::string(name));
        }
        // Even --help= is refused: the value is present though empty, which is why value is an
        // optional and not a plain string.
        if (row->value.empty() && value) throw command_line_error(std::string(name) + " takes no value");
        if (!row->value.empty() && !value) {
            if (i + 1 == arguments.size())
                throw command_line_error(std::string(name) + " needs a value " + std::string(row->value));
            // The next argument is taken as it stands, even if it looks like an option: in --seed
            // --headless, the seed's parser receives --headless and refuses it.
            value = arguments[++i];
        }
        try {
            row->apply(options, value.value_or(""));
        } catch (const std::invalid_argument& error) {
            // Reading *value is sound here because the flags' functions only set a bool and throw
            // nothing; only rows that take a value can get this far.
            throw command_line_error(std::string(name) + ": " + quoted(*value) + " " + error.what());
        }
        // Remembers the option to name in the error below. --buy and --seconds overwrite a stored
        // --level, but --level never overwrites them. Otherwise --buy A --level 2 --bot idle would
        // be stored as --level, be cleared for the bot, and --buy would be ignored without a word.
        if (name == "--buy" || name == "--seconds" || (name == "--level" && options.simulation_only.empty()))
            options.simulation_only = std::string(name);
        if (name == "--scenario" || name == "--games") options.bot_only = std::string(name);
    }
    // A played-back session takes its seed and frame times from the recording.
    if (!options.replay.empty()) {
        // Recording while playing back is refused here, before the seed and frame times are looked
        // at.
        if (!options.record.empty()) throw command_line_error("--record and --replay cannot be used together");
        if (options.seed || options.fixed_dt)
            throw command_line_error(
                "--replay takes the seed and the frame times from the recording (no --seed, no --fixed-dt)");
    }
    // Options that would be ignored silently are refused: the run would not be what was asked for.
    // --level counts for the bot too.
    if (options.simulation_only == "--level" && options.bot) options.simulation_only.clear();
    // Must come after the bot's exception above. --level 2 alone fails, with --simulate or --bot
    // it passes, and --seconds passes only with --simulate.
    if (!options.simulation_only.empty() && !options.simulate)
        throw command_line_error(options.simulation_only + " only counts with --simulate SCENARIO");
    if (!options.bot_only.empty() && !options.bot)
        throw command_line_error(options.bot_only + " only counts with --bot STRATEGY");
    if (options.headless && !options.screenshot.empty())
        throw command_line_error("--screenshot draws a picture and --headless draws nothing: leave out --headless "
                                 "(screenshots are drawn offscreen without a window)");
    return options;
}

command_line parse_command_line(int argc, char** argv)
{
    // Skips the program's name. With argc 0 the minimum is 0 as well, so the range is empty
    // instead of starting past its end.
    std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    return parse_command_line(arguments);
}

std::string usage()
{
    size_t width = 0;
    // The widest left column decides the padding: --screenshot FILE.png needs 12 + 1 + 8 = 21
    // characters. Flags are counted with the blank too, which at most widens the column by one.
    for (const option& row : s_options) width = std::max(width, row.name.size() + 1 + row.value.size());
    std::string text = "usage: endfall [options]\n";
    for (const option& row : s_options) {
        std::string left(row.name);
        if (!row.value.empty()) left.append(1, ' ').append(row.value);
        // Only ever pads with blanks, never cuts, because width is the maximum over the same rows.
        left.resize(width, ' ');
        text.append("  ").append(left).append("  ").append(row.help).append(1, '\n');
    }
    return text;
}

} // namespace endfall

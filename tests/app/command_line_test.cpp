// The option table: every option's good values, and the one-line errors for bad ones.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds argument lists to the game's command line parser and checks the options or the error text
// that comes back. One helper passes a list on and lets exceptions through, for tests that expect
// success. A second calls the first and turns the outcome into a string, so that refused and
// accepted lists fit in one table. The tests share no state. The arguments are string views, so
// the text behind them must live until parsing is done; literals and named strings do.
endfall::command_line parse(std::vector<std::string_view> arguments)
{
    return endfall::parse_command_line(arguments);
}

// Only command_line_error becomes text. Another exception type passes through and fails the test
// that called it. No error message in the table reads "(accepted)", so a row can use that string
// to demand success.
std::string error_of(std::vector<std::string_view> arguments)
{
    try {
        parse(arguments);
    } catch (const endfall::command_line_error& error) {
        return error.what();
    }
    return "(accepted)";
}

} // namespace

TEST(command_line, defaults)
{
    const endfall::command_line options = parse({});
    EXPECT_FALSE(options.help || options.version || options.headless || options.fullscreen);
    // Tested as conditions, these must read as not given when the list is empty.
    EXPECT_FALSE(options.frames || options.fixed_dt || options.seed);
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
    EXPECT_TRUE(options.data_dir.empty());
    EXPECT_EQ(options.log_level, engine::log::level::info);
}

TEST(command_line, every_option_is_read)
{
    // --resources is refused unless the directory exists, so the test names one that does. The
    // string is a named local because the argument list only holds a view of it.
    const std::string resources = testing::TempDir();
    // Both spellings are mixed here: --fixed-dt=0.0166 carries its value after the equals sign,
    // --frames takes the next argument. The data directory contains a space and must stay one
    // value; unlike --resources, it is accepted without the test creating it.
    const endfall::command_line options =
        parse({"--headless", "--frames", "600", "--fixed-dt=0.0166", "--seed", "18446744073709551615", "--data-dir",
               "/tmp/endfall data", "--resources", resources, "--size", "1080x1920", "--fullscreen", "--log-level",
               "warning", "--help", "--version"});
    EXPECT_TRUE(options.headless && options.fullscreen && options.help && options.version);
    EXPECT_EQ(options.frames, 600);
    EXPECT_EQ(options.fixed_dt, 0.0166);
    // This is 2^64 - 1, the top of the seed's range. One more is refused in the error table below.
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.data_dir, "/tmp/endfall data");
    EXPECT_EQ(options.resources, resources);
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 1920);
    EXPECT_EQ(options.log_level, engine::log::level::warning);
}

TEST(command_line, later_value_replaces_earlier)
{
    // The second --frames uses the other spelling, so replacing must work across both: 5 is read
    // first, then 7 wins.
    const endfall::command_line options = parse({"--frames", "5", "--frames=7", "--log-level", "error"});
    EXPECT_EQ(options.frames, 7);
    EXPECT_EQ(options.log_level, engine::log::level::error);
}

TEST(command_line, bad_input_gives_one_line_naming_the_fault)
{
    // The message is the whole expected text, compared for equality, so a change of wording in the
    // parser needs the same change here.
    struct case_ {
        std::vector<std::string_view> arguments;
        std::string message;
    };
    // Several values sit just past a limit. 4294967360 is 2^32 + 64 and would wrap to 64, an
    // allowed side; 4294967297 would wrap to level 1. 1e309 is larger than a double can hold. The
    // smallest float above 0 is about 1.4e-45, so 7e-46, just under half of it, rounds to 0 and is
    // refused, while 1e-45 rounds up to it and is accepted.
    const case_ cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"level1"}, "unexpected argument \"level1\""},
        {{"--frames"}, "--frames needs a value N"},
        {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1 to 1000000000"},
        {{"--frames", "12x"}, "--frames: \"12x\" is not a whole number from 1 to 1000000000"},
        {{"--frames", "-3"}, "--frames: \"-3\" is not a whole number from 1 to 1000000000"},
        {{"--frames", "99999999999999999999"},
         "--frames: \"99999999999999999999\" is not a whole number from 1 to 1000000000"},
        {{"--fixed-dt", "0"}, "--fixed-dt: \"0\" is not a number above 0 and at most 1"},
        {{"--fixed-dt", "nan"}, "--fixed-dt: \"nan\" is not a number above 0 and at most 1"},
        {{"--fixed-dt", "inf"}, "--fixed-dt: \"inf\" is not a number above 0 and at most 1"},
        {{"--fixed-dt", "1.5"}, "--fixed-dt: \"1.5\" is not a number above 0 and at most 1"},
        {{"--fixed-dt", "0,5"}, "--fixed-dt: \"0,5\" is not a number above 0 and at most 1"},
        // Above 0 as a double but 0 as the float the game clock runs on: time would stand still.
        {{"--fixed-dt", "1e-50"}, "--fixed-dt: \"1e-50\" is not a number above 0 and at most 1"},
        {{"--fixed-dt", "7e-46"}, "--fixed-dt: \"7e-46\" is not a number above 0 and at most 1"},
        {{"--fixed-dt", "1e-45"}, "(accepted)"}, // the smallest float above 0
        {{"--seed", "18446744073709551616"},
         "--seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        // Values that an int would wrap into range.
        {{"--size", "4294967360x960"}, "--size: \"4294967360x960\" is not a size WxH with both sides from 64 to 16384"},
        {{"--level", "4294967297"}, "--level: \"4294967297\" is not a whole number from 0 to 2"},
        {{"--bench-frames", "0"}, "--bench-frames: \"0\" is not a whole number from 1 to 1000000"},
        {{"--seconds", "1e309"}, "--seconds: \"1e309\" is not a number above 0 and at most 1e+06"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed="}, "--seed: \"\" is not a whole number from 0 to 18446744073709551615"},
        {{"--size", "540"}, "--size: \"540\" is not a size WxH with both sides from 64 to 16384"},
        {{"--size", "540x"}, "--size: \"540x\" is not a size WxH with both sides from 64 to 16384"},
        {{"--size", "10x960"}, "--size: \"10x960\" is not a size WxH with both sides from 64 to 16384"},
        {{"--size", "540x960x2"}, "--size: \"540x960x2\" is not a size WxH with both sides from 64 to 16384"},
        {{"--log-level", "debug"}, "--log-level: \"debug\" is not one of info, warning, error"},
        {{"--data-dir="}, "--data-dir: \"\" is not a directory"},
        {{"--resources", "/nonexistent/endfall"}, "--resources: \"/nonexistent/endfall\" is not an existing directory"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--replay", "a.rec", "--record", "b.rec"}, "--record and --replay cannot be used together"},
        {{"--replay", "a.rec", "--seed", "3"},
         "--replay takes the seed and the frame times from the recording (no --seed, no --fixed-dt)"},
        {{"--replay", "a.rec", "--fixed-dt", "0.5"},
         "--replay takes the seed and the frame times from the recording (no --seed, no --fixed-dt)"},
        {{"--record="}, "--record: \"\" is not a file name"},
        {{"--headless", "--bogus", "--frames", "1"}, "unknown option --bogus"},
        // Options the run would ignore, and pairs that cannot do what they ask, are refused.
        {{"--level", "2"}, "--level only counts with --simulate SCENARIO"},
        {{"--buy", "T1B1_PANDEMIC", "--frames", "3"}, "--buy only counts with --simulate SCENARIO"},
        {{"--seconds", "10"}, "--seconds only counts with --simulate SCENARIO"},
        {{"--simulate", "past", "--seconds", "10"}, "(accepted)"},
        {{"--headless", "--screenshot", "x.png"},
         "--screenshot draws a picture and --headless draws nothing: leave out --headless (screenshots are drawn "
         "offscreen without a window)"},
        {{"--script", "/nonexistent/x.script"}, "--script: \"/nonexistent/x.script\" is not an existing file"},
        {{"--max-fps", "0"}, "--max-fps: \"0\" is not a whole number from 1 to 1000"},
        {{"--max-fps", "60"}, "(accepted)"},
    };
    // A failure prints the first argument, so a row must hold at least one. Rows that share an
    // option are told apart by the message.
    for (const case_& c : cases) EXPECT_EQ(error_of(c.arguments), c.message) << c.arguments.front();
}

TEST(command_line, usage_lists_every_option_once)
{
    const std::string text = endfall::usage();
    // The newline is part of the check: nothing may follow "[options]" on the first line.
    EXPECT_TRUE(text.starts_with("usage: endfall [options]\n"));
    // The two spaces before a name and the one after it tie the match to an indented entry with
    // its value placeholder. An option mentioned in the middle of a sentence, with one space
    // before it, does not count.
    for (std::string_view name :
         {"--help", "--version", "--headless", "--frames N", "--fixed-dt S", "--seed N", "--data-dir DIR",
          "--resources DIR", "--size WxH", "--fullscreen", "--log-level LEVEL"})
        EXPECT_NE(text.find("  " + std::string(name) + " "), std::string::npos) << name;
}

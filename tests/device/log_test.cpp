// The log's threshold and file sink.
#include "engine/device/log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Drives the log through its free functions and reads back what reached the file or stderr. The
// threshold and the open file belong to the whole process, so a test that changes them closes the
// file and resets the threshold before it ends. Files are read only after closing, when their text
// is complete.
TEST(log, file_gets_messages_at_or_above_threshold)
{
    const std::string path = testing::TempDir() + "endfall_log_test.log";
    std::remove(path.c_str());
    ASSERT_TRUE(engine::log::open_file(path.c_str()));
    engine::log::set_threshold(engine::log::level::warning);
    engine::log::info("dropped line");
    engine::log::warning("kept warning");
    engine::log::error("kept error");
    engine::log::close_file();
    engine::log::set_threshold(engine::log::level::info);

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "warning: kept warning\nerror: kept error\n");
}

TEST(log, unopenable_file_is_reported)
{
    EXPECT_FALSE(engine::log::open_file("/nonexistent-dir/x/endfall.log"));
    // A failed open must leave the log usable; there is no file to inspect, so the call only has
    // to return.
    engine::log::info("still goes to stderr");
}

TEST(log, file_is_not_handed_to_programs_the_game_starts)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(testing::TempDir()) / "endfall_log_exec_test.log";
    ASSERT_TRUE(engine::log::open_file(path.c_str()));
    int found = -1;
    // Each entry here is a link from a descriptor number to its open file, which is how the log's
    // private descriptor is found. canonical() is needed because the links show resolved paths.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == fs::canonical(path)) found = std::stoi(entry.path().filename());
    }
    ASSERT_GE(found, 0);
    // With this flag the kernel closes the descriptor on exec.
    EXPECT_TRUE(::fcntl(found, F_GETFD) & FD_CLOEXEC);
    engine::log::close_file();
    fs::remove(path);
}

TEST(log, a_file_that_cannot_be_written_is_reported_once_with_the_reason)
{
    // stderr goes to a file for the test, so what the log says about its own file can be read back.
    const std::string captured = testing::TempDir() + "endfall_log_stderr.txt";
    std::fflush(stderr);
    // Keeps the real stderr so that it can be put back afterwards.
    const int saved = ::dup(2);
    const int out = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    ::dup2(out, 2);
    ::close(out);
    // /dev/full opens but refuses every write with ENOSPC, like a disk with no room left.
    const bool opened = engine::log::open_file("/dev/full");
    engine::log::warning("first line");
    engine::log::warning("second line");
    engine::log::close_file();
    // Flushed before the switch back, or buffered text would miss the captured file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);

    // Checked only now, because a failed ASSERT returns at once and would leave stderr redirected.
    ASSERT_TRUE(opened);
    std::ifstream in(captured);
    std::stringstream text;
    text << in.rdbuf();
    // The report follows the line whose write failed; the second line brings no further report.
    EXPECT_EQ(text.str(),
              "warning: first line\n"
              "warning: cannot write the log file /dev/full: No space left on device; logging to stderr only\n"
              "warning: second line\n");
}

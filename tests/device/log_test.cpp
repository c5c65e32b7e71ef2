// The log's threshold and file sink.
#include "engine/device/log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

TEST(log, file_gets_messages_at_or_above_threshold)
{
    const std::string path = testing::TempDir() + "endfall_log_test.log";
    // The whole text is compared at the end, so lines from an earlier run must not be in the file.
    std::remove(path.c_str());
    ASSERT_TRUE(engine::log::open_file(path.c_str()));
    engine::log::set_threshold(engine::log::level::warning);
    engine::log::info("dropped line");
    engine::log::warning("kept warning");
    engine::log::error("kept error");
    // Closing comes before reading, so that no line is still waiting in a buffer.
    engine::log::close_file();
    // The threshold is shared by the whole process and would otherwise silence info messages in
    // later tests.
    engine::log::set_threshold(engine::log::level::info);

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "warning: kept warning\nerror: kept error\n");
}

TEST(log, unopenable_file_is_reported)
{
    EXPECT_FALSE(engine::log::open_file("/nonexistent-dir/x/endfall.log"));
    engine::log::info("still goes to stderr");
}

TEST(log, file_is_not_handed_to_programs_the_game_starts)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(testing::TempDir()) / "endfall_log_exec_test.log";
    ASSERT_TRUE(engine::log::open_file(path.c_str()));
    int found = -1;
    // Each entry here is named after an open descriptor and links to its file, so the log's
    // descriptor can be found without asking the log for it. The links hold resolved paths, hence
    // canonical() on the other side.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == fs::canonical(path)) found = std::stoi(entry.path().filename());
    }
    ASSERT_GE(found, 0);
    EXPECT_TRUE(::fcntl(found, F_GETFD) & FD_CLOEXEC);
    engine::log::close_file();
    fs::remove(path);
}

// The atomic write: a write that fails part-way leaves the old file as it was and no temporary behind;
// and setting aside a file that grew past its limit.
#include "engine/device/files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lists the names directly inside a directory, so that a test can compare the whole content and
// notice a leftover temporary under whatever name. The sort is needed because directory_iterator
// promises no order.
std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(write_file_atomic, replaces_the_old_contents)
{
    const fs::path dir = fs::path(testing::TempDir()) / "endfall_files_replace";
    // An aborted earlier run may have left files here, which would upset the comparison of
    // directory entries.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::device::write_file_atomic(dir / "save.xml", "first");
    engine::device::write_file_atomic(dir / "save.xml", "second, longer");
    EXPECT_EQ(engine::device::read_file(dir / "save.xml"), "second, longer");
    // The temporary must have become the target by now; a second name in this list means it was
    // left behind.
    EXPECT_EQ(entries(dir), std::vector<std::string>{"save.xml"});
    fs::remove_all(dir);
}

TEST(write_file_atomic, full_disk_keeps_the_old_file_and_leaves_no_temporary)
{
    const fs::path dir = fs::path(testing::TempDir()) / "endfall_files_full";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "game_data.xml";
    const std::string old_contents = "<game_data>old and precious</game_data>";
    engine::device::write_file_atomic(save, old_contents);

    // The child may write at most 16 bytes per file, like a disk with no room left; root is bound
    // by this limit too, unlike a read-only directory. Ignoring SIGXFSZ turns the kill into EFBIG.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for a whole process, and an ordinary process cannot raise its hard limit
        // again, so it is set in a child to leave the test runner unaffected.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            engine::device::write_file_atomic(save, std::string(100000, 'n'));
        } catch (const engine::device::file_error& error) {
            // The child leaves through _exit so that it neither runs the remaining tests nor
            // flushes output buffers inherited from the parent. The verdict travels in the exit
            // status, and "File too large" is the system's text for EFBIG.
            const std::string text = error.what();
            ::_exit(text.find("game_data.xml") != std::string::npos && text.find("File too large") != std::string::npos ? 0 : 3);
        }
        ::_exit(2); // the write claimed success
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit status is meaningful only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the failed write was reported as success; 3: the error text names neither file nor cause";
    // The parent is free of the limit and checks what the failed write left on disk.
    EXPECT_EQ(engine::device::read_file(save), old_contents);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"game_data.xml"});
    fs::remove_all(dir);
}

TEST(write_file_atomic, missing_directory_is_an_error_naming_the_path)
{
    // The parent directory is not created first, so this also pins that the write does not create
    // missing directories by itself.
    const fs::path path = fs::path(testing::TempDir()) / "endfall_no_such_dir" / "application_data.xml";
    try {
        engine::device::write_file_atomic(path, "x");
        FAIL() << "the write claimed success";
    } catch (const engine::device::file_error& error) {
        EXPECT_NE(std::string(error.what()).find("application_data.xml"), std::string::npos) << error.what();
    }
}

TEST(set_aside_if_larger, only_a_file_past_the_limit_moves_and_replaces_the_old_one)
{
    const fs::path dir = fs::path(testing::TempDir()) / "endfall_files_set_aside";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "endfall.log";
    EXPECT_FALSE(engine::device::set_aside_if_larger(log, 4)); // no file yet
    EXPECT_EQ(entries(dir), std::vector<std::string>{});

    // An earlier set-aside file is put in place so that the move has something to replace.
    engine::device::write_file_atomic(dir / "endfall.log.old", "older");
    engine::device::write_file_atomic(log, "1234");
    EXPECT_FALSE(engine::device::set_aside_if_larger(log, 4)); // at the limit
    EXPECT_EQ(engine::device::read_file(log), "1234");

    // The comparison is strict: with a limit of 4, the four bytes above stayed and these five
    // move. Afterwards the log's own name is free, and only the newest set-aside copy remains.
    engine::device::write_file_atomic(log, "12345");
    EXPECT_TRUE(engine::device::set_aside_if_larger(log, 4));
    EXPECT_EQ(engine::device::read_file(dir / "endfall.log.old"), "12345");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"endfall.log.old"});
    fs::remove_all(dir);
}

// The atomic write: a write that fails part-way leaves the old file as it was and no temporary behind;
// clearing the temporaries a killed write left; setting aside a file that grew past its limit.
#include "engine/device/files.hpp"

#include "support/file_size_limit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Exercises the file functions on real directories and judges them by what is left on disk. Tests
// that need a directory clear and create their own under the test temp folder, then remove it at
// the end. entries() lists such a directory by name, so a stray temporary shows up as an extra
// entry; it sorts because directory iteration has no fixed order. The disk-full case runs its
// write in a child process, which reports back through its exit status and stderr.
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
    // Clears what an earlier run that stopped half-way may have left, which would spoil the
    // listing below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::device::write_file_atomic(dir / "save.xml", "first");
    engine::device::write_file_atomic(dir / "save.xml", "second, longer");
    EXPECT_EQ(engine::device::read_file(dir / "save.xml"), "second, longer");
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
    // Written by the parent, outside the limit: these 39 bytes would not fit into 16 either.
    engine::device::write_file_atomic(save, old_contents);

    // The child may write at most 16 bytes per file, like a disk with no room left.
    const auto child = test_support::run_with_file_size_limit(16, [&] {
        try {
            // Far beyond the 16 bytes allowed, so the write has to fail after it has begun, not
            // before.
            engine::device::write_file_atomic(save, std::string(100000, 'n'));
        } catch (const engine::device::file_error& error) {
            // The message travels to the parent over stderr, where it is compared as a whole; any
            // additional output from the child would fail the test.
            std::fputs(error.what(), stderr);
            return 0;
        }
        return 2; // the write claimed success
    });
    EXPECT_EQ(child.exit_status, 0) << "2: the failed write was reported as success";
    // The player knows the save, not the temporary it was being written to.
    EXPECT_EQ(child.error_output, "cannot write " + save.string() + ": File too large");
    // The old contents survive only if the new ones were never written into the save itself.
    EXPECT_EQ(engine::device::read_file(save), old_contents);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"game_data.xml"});
    fs::remove_all(dir);
}

TEST(write_file_atomic, missing_directory_is_an_error_naming_the_path)
{
    // The parent directory is deliberately not created, so no file can be made beside the target.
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

    // An older set-aside file is put in place first, to show that the move overwrites it instead
    // of failing.
    engine::device::write_file_atomic(dir / "endfall.log.old", "older");
    engine::device::write_file_atomic(log, "1234");
    // Four bytes against a limit of 4: only a larger file moves.
    EXPECT_FALSE(engine::device::set_aside_if_larger(log, 4)); // at the limit
    EXPECT_EQ(engine::device::read_file(log), "1234");

    // The fifth byte passes the limit. The log's own name is then free, and "older" is gone.
    engine::device::write_file_atomic(log, "12345");
    EXPECT_TRUE(engine::device::set_aside_if_larger(log, 4));
    EXPECT_EQ(engine::device::read_file(dir / "endfall.log.old"), "12345");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"endfall.log.old"});
    fs::remove_all(dir);
}

TEST(remove_leftover_temporaries, removes_only_what_a_killed_write_would_leave)
{
    const fs::path dir = fs::path(testing::TempDir()) / "endfall_files_leftovers";
    fs::remove_all(dir);
    // A directory whose name fits the pattern of a temporary; it must stay, because only regular
    // files are removed. The call creates the parent as well.
    fs::create_directories(dir / "application_data.xml.Dir123");
    const fs::path save = dir / "application_data.xml";
    const fs::path outside = fs::path(testing::TempDir()) / "endfall_files_leftovers_target";
    std::ofstream(outside) << "not ours";
    // A temporary is the save's full name, a dot and exactly six letters or digits. Each name here
    // misses that in one way, and all of them must survive.
    const char* kept[] = {
        "application_data.xml",                         // the save itself
        "application_data.xml.damaged-20270102-063000", // moved aside for the player
        "application_data.xml.old",                     // too short for a temporary
        "application_data.xml.aB3dE9x",                 // too long
        "application_data.xml.ab-c_d",                  // not what mkostemp writes
        "game_data.xml.Xy12Ab",                         // another file's: asked for separately
        "xapplication_data.xml.Xy12Ab",
    };
    for (const char* name : kept) std::ofstream(dir / name) << "keep";
    // The link's name fits, but it points outside the directory. Neither the link nor its target
    // may be touched.
    fs::create_symlink(outside, dir / "application_data.xml.LnK123");
    // These two are the real leftovers. Their 5 and 3 bytes make up the 8 expected in
    // removed.bytes.
    std::ofstream(dir / "application_data.xml.nOEzbr") << "12345";
    std::ofstream(dir / "application_data.xml.QQQQQQ") << "123";

    const auto removed = engine::device::remove_leftover_temporaries(save);
    std::vector<std::string> removed_names;
    for (const fs::path& path : removed.paths) removed_names.push_back(path.filename().string());
    std::sort(removed_names.begin(), removed_names.end());
    // Capitals sort before small letters in plain byte order, so QQQQQQ comes first.
    EXPECT_EQ(removed_names, (std::vector<std::string>{"application_data.xml.QQQQQQ", "application_data.xml.nOEzbr"}));
    EXPECT_EQ(removed.bytes, 8u);
    std::vector<std::string> left(std::begin(kept), std::end(kept));
    left.push_back("application_data.xml.Dir123");
    left.push_back("application_data.xml.LnK123");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(entries(dir), left);
    EXPECT_EQ(engine::device::read_file(outside), "not ours");
    // A missing directory counts as nothing to remove, not as an error.
    EXPECT_TRUE(engine::device::remove_leftover_temporaries(dir / "no_such_dir" / "x.xml").paths.empty());
    fs::remove_all(dir);
    fs::remove(outside);
}

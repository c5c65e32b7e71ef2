// Records to and from files and resources; a save that fails while writing keeps the old file intact.
#include "core/loader.hpp"
#include "core/object_copier.hpp"
#include "core/utils.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/gfx/image.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace endfall;
namespace fs = std::filesystem;

// Being an aggregate, it is filled in the tests as {unlocked, rank, days}, so the order of the
// fields matters.
struct progress {
    std::vector<std::string> unlocked;
    std::int32_t rank = 0;
    float days = 0;
    static const data::record<progress>& binding();
};

const data::record<progress>& progress::binding()
{
    // This order is also the order of the keys in the compact JSON that a test below compares as a
    // whole.
    static const data::record<progress> r("progress", data::element("unlocked", &progress::unlocked),
                                          data::element("rank", &progress::rank),
                                          data::element("days", &progress::days));
    return r;
}

// A fresh directory per test, also used as the resources root while the test runs.
class data_files : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests apart, whether they run in one process or
        // in several at once.
        m_directory = fs::path(testing::TempDir()) / ("endfall_files_" + std::to_string(::getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an interrupted run that happened to have the same process id,
        // because some tests compare the full list of entries.
        fs::remove_all(m_directory);
        fs::create_directories(m_directory);
        // The old root must be saved before it is replaced, or TearDown could not restore it.
        m_previous_root = engine::res::root();
        engine::res::set_root(m_directory);
    }
    // Runs after a failed ASSERT too, so the shared root does not keep pointing at a deleted
    // directory for the next test.
    void TearDown() override
    {
        engine::res::set_root(m_previous_root);
        fs::remove_all(m_directory);
    }

    std::string path(const char* name) const { return (m_directory / name).string(); }

    // Sorted, because a directory iterator returns its entries in no particular order.
    // Subdirectories are listed by name but not entered.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_directory)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_directory;
    fs::path m_previous_root;
};

TEST_F(data_files, saved_record_loads_back_from_its_file)
{
    const progress saved{{"nowadays", "mystic"}, 3, 41.25f};
    loader::save_serializable(path("application_data.xml"), saved);
    // With true the argument is a file path; with false it is a resource name, looked up below the
    // root and given without its extension.
    const auto loaded = loader::load_serializable<progress>(path("application_data.xml"), true);
    EXPECT_EQ(loaded.unlocked, saved.unlocked);
    EXPECT_EQ(loaded.rank, 3);
    EXPECT_EQ(loaded.days, 41.25f);

    // Saving again replaces the file; an empty list stays empty.
    loader::save_serializable(path("application_data.xml"), progress{});
    EXPECT_TRUE(loader::load_serializable<progress>(path("application_data.xml"), true).unlocked.empty());
    // The file was saved twice and must still be the only entry.
    EXPECT_EQ(entries(), std::vector<std::string>{"application_data.xml"}) << "no temporary file is left behind";
}

TEST_F(data_files, resources_are_read_by_path_without_extension)
{
    fs::create_directories(m_directory / "scenarios");
    // The elements stand in a different order than in the binding, which reading accepts.
    engine::device::write_file_atomic(m_directory / "scenarios" / "list.xml",
                                      "<progress><rank>5</rank><unlocked>past</unlocked></progress>");
    const auto loaded = loader::load_serializable<progress>("scenarios/list", false);
    EXPECT_EQ(loaded.rank, 5);
    EXPECT_EQ(loaded.unlocked, std::vector<std::string>{"past"});
    EXPECT_EQ(serializer::from_text_asset<progress>("scenarios/list").rank, 5);
    EXPECT_THROW(loader::load_serializable<progress>("scenarios/none", false), engine::res::missing_resource);
    // A name that climbs out of the root is treated like a missing resource.
    EXPECT_THROW(loader::load_serializable<progress>("../outside", false), engine::res::missing_resource);
}

TEST_F(data_files, missing_or_damaged_files_fail_with_the_file_named)
{
    // A file that cannot be read gives file_error; one that is read but malformed gives
    // parse_error, whose message holds both the file's path and the path of the field.
    EXPECT_THROW(loader::load_serializable<progress>(path("absent.xml"), true), engine::device::file_error);

    engine::device::write_file_atomic(path("damaged.xml"), "<progress><rank>x</rank></progress>");
    try {
        loader::load_serializable<progress>(path("damaged.xml"), true);
        ADD_FAILURE() << "no error";
    } catch (const parse_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(path("damaged.xml")), std::string::npos) << message;
        EXPECT_NE(message.find("progress/rank"), std::string::npos) << message;
    }
    // Breaks off inside a closing tag, as a partly written file would.
    engine::device::write_file_atomic(path("cut.xml"), "<progress><rank>1</ra");
    EXPECT_THROW(loader::load_serializable<progress>(path("cut.xml"), true), parse_error);
}

TEST_F(data_files, serializer_files_and_resources_in_both_forms)
{
    const progress saved{{"future"}, 7, 0.1f};
    serializer::to_file(saved, path("copy.xml"), true);
    EXPECT_EQ(serializer::from_file<progress>(path("copy.xml")).rank, 7);
    // Unlike the loader's resource names, this one includes its extension. The absolute path below
    // is refused as missing_resource.
    serializer::to_resource(saved, "dev.xml");
    EXPECT_EQ(serializer::from_resource<progress>("dev.xml").unlocked, saved.unlocked);
    EXPECT_THROW(serializer::to_resource(saved, "/etc/x.xml"), engine::res::missing_resource);

    const std::string compact = serializer::to_string_json(saved, true);
    // Compared as a whole, which fixes the key order, the absence of blanks and the short form of
    // 0.1f.
    EXPECT_EQ(compact, R"({"unlocked":["future"],"rank":7,"days":0.1})");
    EXPECT_EQ(serializer::from_string_json<progress>(serializer::to_string_json(saved)).days, 0.1f);
    EXPECT_EQ(serializer::from_string<progress>(serializer::to_string(saved)).rank, 7);
}

// The source is changed after cloning; a copy that shared the list would show the added item.
TEST_F(data_files, clone_shares_nothing_with_its_source)
{
    progress source{{"a"}, 1, 2.0f};
    progress copy = ObjectCopier::Clone(source);
    source.unlocked.push_back("b");
    source.rank = 9;
    EXPECT_EQ(copy.unlocked, std::vector<std::string>{"a"});
    EXPECT_EQ(copy.rank, 1);
}

// The process may write at most this many bytes into any file (RLIMIT_FSIZE): the new save is larger,
// so writing it fails part-way, as on a full disk.
constexpr rlim_t write_limit = 4096;

TEST_F(data_files, failing_save_leaves_the_old_file_byte_for_byte)
{
    const std::string file = path("game_data.xml");
    loader::save_serializable(file, progress{{"nowadays"}, 1, 2.5f});
    const std::string before = engine::device::read_file(file);
    // The old save has to fit under the limit and the new one has to exceed it, otherwise the
    // child would not fail part-way. 2000 names of 45 characters are 90000 bytes before any
    // markup.
    ASSERT_LT(before.size(), write_limit);

    progress large;
    large.unlocked.assign(2000, "a scenario name long enough to pass the limit");
    ASSERT_GT(serializer::to_string(large).size(), write_limit);

    // The size limit applies to a whole process, so the failing save runs in a child and the
    // parent can still read and write freely.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process when the limit is hit. Ignored, it lets the
        // write return an error, which the save can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{write_limit, write_limit};
        // Each outcome has its own exit code. The child leaves through _exit because an ordinary
        // return would run TearDown there and delete the directory the parent is about to inspect.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        try {
            loader::save_serializable(file, large);
        } catch (const engine::device::file_error&) {
            ::_exit(0); // the failure reached the caller
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this is checked before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success, 2: another error, 3: no limit";
    EXPECT_EQ(engine::device::read_file(file), before);
    EXPECT_EQ(entries(), std::vector<std::string>{"game_data.xml"}) << "the temporary file is removed";
}

// A single named value is enough here: any other number cast to this type cannot be written.
enum class mood { calm };
constexpr std::array<std::pair<mood, std::string_view>, 1> enum_names(mood)
{
    return {{{mood::calm, "calm"}}};
}

struct moody {
    mood m_mood = mood::calm;
    static const data::record<moody>& binding();
};

const data::record<moody>& moody::binding()
{
    static const data::record<moody> r("moody", data::element("m_mood", &moody::m_mood));
    return r;
}

TEST_F(data_files, record_that_cannot_be_written_does_not_touch_the_old_file)
{
    const std::string file = path("moody.xml");
    loader::save_serializable(file, moody{});
    const std::string before = engine::device::read_file(file);
    // 5 has no entry in enum_names, so turning the record into text throws. The old file must come
    // through this unchanged, just as it does when the write itself fails.
    EXPECT_THROW(loader::save_serializable(file, moody{static_cast<mood>(5)}), std::invalid_argument);
    EXPECT_EQ(engine::device::read_file(file), before);
}

TEST_F(data_files, texture_is_saved_as_png_inside_the_data_directory)
{
    // A directory below the test's own, so the refused paths can be told from the one accepted.
    engine::device::set_data_directory(m_directory / "data");
    // Two pixels of four bytes each: opaque red, and blue with alpha 128. The second would come
    // back altered if alpha were dropped or multiplied into the colour.
    engine::gfx::image picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    const engine::gfx::texture texture(picture, {}, "test");
    // The name has no extension and its folder shots does not exist yet; the save adds .png and
    // creates the folder.
    const auto path = utils::save_texture_to_file(texture, "shots/planet");
    EXPECT_THROW(utils::save_texture_to_file(texture, "../escape"), engine::device::file_error);
    EXPECT_THROW(utils::save_texture_to_file(texture, "/tmp/escape"), engine::device::file_error);
    // The data directory is shared by the process, so it is reset before the ASSERT that could end
    // the test early.
    engine::device::set_data_directory({});

    EXPECT_EQ(path, m_directory / "data" / "shots" / "planet.png");
    const auto decoded = engine::gfx::decode_image(engine::device::read_file(path));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

} // namespace

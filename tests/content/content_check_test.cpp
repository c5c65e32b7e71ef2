// The content check on a small broken copy of the resources (tests/data/content/broken): each kind
// of fault is named with its file and key.
#include "app/content_check.hpp"

#include "engine/device/files.hpp"
#include "engine/gfx/image.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs the content check on a private copy of faulty resources and looks up the expected faults in
// its report by file, key and message. The fixture copies the data anew for each test, adds a
// picture and, where available, the font, and then makes the copy the resources root that
// check_content reads. A test may therefore damage the copy further, but must do so before calling
// the check. The root is shared by the whole process, so the earlier one is put back before the
// copy is deleted.
class content_check : public testing::Test {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("ENDFALL_TEST_DATA");
        const char* resources = std::getenv("ENDFALL_RESOURCES");
        // Building a path from a null pointer is undefined, so a missing variable has to stop the
        // setup before either value is used.
        ASSERT_TRUE(data && resources) << "ENDFALL_TEST_DATA and ENDFALL_RESOURCES must be set (ctest sets them)";
        m_previous_root = engine::res::root();
        m_root = fs::path(testing::TempDir()) / "endfall_content_check";
        // A run that was aborted may have left its copy behind, and fs::copy without an overwrite
        // option fails on files that already exist.
        fs::remove_all(m_root);
        fs::copy(fs::path(data) / "content" / "broken", m_root, fs::copy_options::recursive);
        // The sheet's picture is made here: no pictures are committed.
        engine::gfx::image picture;
        picture.width = picture.height = 4;
        // Four bytes for each of the 16 pixels, 64 in all.
        picture.pixels.assign(4 * 4 * 4, 255);
        engine::gfx::write_png(m_root / "sprites" / "nodes" / "nowadays.png", picture, 4);
        // The real font, when the build has copied it, so that glyphs and text sizes are measured.
        const fs::path font = fs::path(resources) / "fonts" / "PTSans" / "PTC75F.ttf";
        // Remembered for the tests: without the font no text can be measured, so the two faults
        // about text that does not fit are expected only when this is true.
        m_have_font = fs::exists(font);
        if (m_have_font) {
            fs::create_directories(m_root / "fonts" / "PTSans");
            fs::copy_file(font, m_root / "fonts" / "PTSans" / "PTC75F.ttf");
        }
        // Comes last, so that the engine sees the copy only once it is complete.
        engine::res::set_root(m_root);
    }
    void TearDown() override
    {
        engine::res::set_root(m_previous_root);
        fs::remove_all(m_root);
    }

    fs::path m_root;

    fs::path m_previous_root;
    bool m_have_font = false;
};

TEST_F(content_check, names_every_fault_of_the_broken_copy)
{
    const endfall::content_report report = endfall::check_content();
    struct row {
        const char* file;
        const char* key;
        const char* says;
    };
    // Each row is one fault that must be in the report. An empty key stands for a fault of the
    // file as a whole, such as a tree with 6 nodes where 30 to 60 are wanted; otherwise the key
    // names the text row, node, scenario or picture at fault.
    const row rows[] = {
        {"localization/data", "T1B1_HEAD", "duplicate key: lines 7 and 8"},
        {"scenarios/nowadays/tree", "T1B1_UNTOLD", "missing from localization/data (the node's description)"},
        {"scenarios/nowadays/tree", "T1B1_LEFT", "no picture \"sprites/nodes/nowadays/no_such_icon\""},
        {"scenarios/scenarios", "nowadays", "no picture \"sprites/scenarios/nowadays_icon\""},
        {"ui/icons", "sprites/ui/missing_icon", "no picture"},
        {"ui/tiny", "NO_SUCH_TITLE", "missing from localization/data"},
        {"localization/data", "T1B2_HEAD", "mixed Latin and Cyrillic"},
        {"localization/data", "HUMANITY_SAVED", "a format text holds {0}"},
        {"localization/data", "ACHIEVEMENT_T9B9_GHOST", "names no tree node"},
        {"localization/data", "RANK_11_DESC", "missing from localization/data"},
        {"localization/data", "NEWS_NOWADAYS_L1", "no news at this horror level"},
        {"localization/data", "ACHIEVEMENT_T1B1_RIGHT", "the end of a branch is celebrated"},
        {"scenarios/nowadays/tree", "T1B1_LEFT", "overlaps T1B1_RIGHT"},
        {"scenarios/nowadays/tree", "TITLE_T1B2_HEAD", "missing from localization/data (the branch title)"},
        {"scenarios/nowadays/tree", "", "three to five disaster branches, this one 2"},
        {"scenarios/nowadays/tree", "", "a tree has a precondition branch"},
        {"scenarios/nowadays/tree", "", "one escape node at the top, this one 0"},
        {"scenarios/nowadays/tree", "", "30 to 60 nodes, this one 6"},
        {"scenarios/scenarios", "nowadays", "three difficulty levels"},
        {"sounds", "", "the sounds are not made yet"},
    };
    // A failed expectation does not end the loop, so one run lists all the faults that were not
    // reported.
    for (const row& r : rows) EXPECT_TRUE(report.has(r.file, r.key, r.says)) << r.file << " " << r.key << ": " << r.says;
    if (m_have_font) {
        EXPECT_TRUE(report.has("ui/tiny", "LONG_LABEL", "English text does not fit UI/tiny/Label"));
        EXPECT_TRUE(report.has("ui/story", "T1B1_LEFT", "Russian text does not fit UI/story/TopPanel/Description (filled by the game)"));
    }
    // The opposite test: sound entries must stay out of the report, or a check that blamed
    // everything would pass the rows above.
    EXPECT_FALSE(report.has("scenarios/nowadays/tree", "T1B1_HEAD", "no picture")) << "the sheet holds virus";
    EXPECT_FALSE(report.has("localization/data", "TITLE_T1B1_HEAD", "")) << "a good row raises nothing";
    EXPECT_GT(report.errors(), 0);
}

TEST_F(content_check, missing_generated_files_are_said_and_skipped)
{
    // This stamp tells the check that the pictures have been made. Without it one line about the
    // whole sprites directory replaces the faults for single pictures, so the missing icon of
    // T1B1_LEFT, expected in the first test, must not appear.
    fs::remove(m_root / ".pictures.stamp");
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("sprites", "", "the pictures are not made yet"));
    EXPECT_FALSE(report.has("scenarios/nowadays/tree", "T1B1_LEFT", "no picture"));
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key")) << "the rest is still checked";
}

TEST_F(content_check, a_table_without_its_columns_is_one_clear_error)
{
    // Opening for writing empties the table, so only the two lines below remain, under a heading
    // that lacks the wanted columns.
    std::FILE* file = std::fopen((m_root / "localization" / "data.csv").c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("key,text\nA,B\n", file);
    // Closing writes out the buffered text; the check would otherwise find an empty file.
    std::fclose(file);
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("localization/data", "", "the first line must name the columns id, english and russian"));
    // With no usable table every text key would look missing. The one error about the heading has
    // to stand for them all.
    EXPECT_FALSE(report.has("scenarios/nowadays/tree", "T1B1_UNTOLD", "missing")) << "no table, no missing keys";
}

TEST_F(content_check, files_that_cannot_be_read_are_errors_not_aborts)
{
    // A dangling link (a renamed file an editor left behind) is listed but cannot be read.
    fs::create_symlink(m_root / "no_such_file.xml", m_root / "ui" / "gone.xml");
    // The link's target does not exist, so opening it fails. The check must note that and still
    // return a report.
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("ui/gone", "", "missing resource: ui/gone"));
    // A sheet's list that is there but fails to read (the kernel's memory file fails every read).
    if (fs::exists("/proc/self/mem")) {
        const fs::path list = m_root / "sprites" / "nodes" / "nowadays.sprites";
        // A link cannot be created over an existing name, so the real list has to go first.
        fs::remove(list);
        fs::create_symlink("/proc/self/mem", list);
        // A second check is needed because the first report was made before the list was replaced.
        // The expectation after this block looks at the first report again.
        const endfall::content_report unreadable = endfall::check_content();
        EXPECT_TRUE(unreadable.has("scenarios/nowadays/tree", "T1B1_HEAD", "cannot read"));
    }
    EXPECT_TRUE(report.has("ui/tiny", "NO_SUCH_TITLE", "missing from localization/data")) << "the other templates are still checked";
}

TEST_F(content_check, a_tree_that_does_not_parse_is_one_error_not_one_per_achievement)
{
    // The text stops inside a tag, so no node can be read from the tree at all.
    engine::device::write_file_atomic(m_root / "scenarios" / "nowadays" / "tree.xml", "<evolving_tree><node");
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("scenarios/nowadays/tree", "", "malformed XML"));
    // Achievements are matched against tree nodes. Without a tree each of them would seem to name
    // none, so that comparison must be left out when parsing fails.
    EXPECT_FALSE(report.has("localization/data", "ACHIEVEMENT_T1B1_LEFT", "names no tree node"));
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key")) << "the table is still checked";
}

TEST_F(content_check, a_table_with_a_byte_order_mark_is_read_as_the_game_reads_it)
{
    const fs::path table = m_root / "localization" / "data.csv";
    // These three bytes are the UTF-8 byte order mark. Taken as text, they would stick to the name
    // of the first column, and the heading would no longer be recognised.
    const std::string text = "\xEF\xBB\xBF" + engine::device::read_file(table);
    engine::device::write_file_atomic(table, text);
    const endfall::content_report report = endfall::check_content();
    EXPECT_FALSE(report.has("localization/data", "", "the first line must name the columns"));
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key: lines 7 and 8"));
}

} // namespace

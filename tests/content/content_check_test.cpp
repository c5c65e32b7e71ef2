// The content check on a small broken copy of the resources (tests/data/content/broken): each kind
// of fault is named with its file and key.
#include "app/content_check.hpp"

#include "app/content_decoding.hpp"
#include "app/option_prices_check.hpp"
#include "audio/generated_clips.hpp"
#include "engine/device/files.hpp"
#include "engine/gfx/image.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Runs the content check on a damaged copy of the resources and looks for the problems it should
// report. The fixture copies the broken tree to a temporary folder, adds a picture and perhaps a
// font, and points the shared resource root at it; a test may then damage the copy further before
// it calls check_content. A row of this type names a problem by file, key and message, and the
// tests look it up with report.has. They also check what must not be reported, so that one fault
// does not set off a string of false ones. Cut Ogg streams and option prices are checked by direct
// calls instead.
struct expected_problem {
    const char* file;
    // Empty when the problem belongs to the file as a whole and not to one entry.
    const char* key;
    const char* says;
};

// A PNG of its signature and header alone: the size a picture claims before any pixel.
std::string png_header(std::uint32_t width, std::uint32_t height)
{
    std::string out = "\x89PNG\r\n\x1a\n";
    // PNG stores its numbers with the highest byte first: 16000 is 0x3E80 and goes out as 00 00 3E
    // 80.
    auto put = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    // The length of the header's data: 4 bytes of width, 4 of height and the 5 bytes below. The
    // name IHDR is not counted.
    put(13);
    out += "IHDR";
    put(width);
    put(height);
    // 8 bits a channel, colour with alpha, then compression, filter and interlace at 0. The length
    // is given because a plain literal would end at the first zero byte.
    out += std::string("\x08\x06\x00\x00\x00", 5);
    put(0); // the checksum, which the decoder does not read
    return out;
}

std::string random_bytes(std::size_t count)
{
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 generator(17);
    std::string out(count, '\0');
    for (char& c : out) c = static_cast<char>(generator());
    return out;
}

void write(const fs::path& path, const std::string& bytes)
{
    // The copy need not hold the folder yet, so it is made before the file is written.
    fs::create_directories(path.parent_path());
    engine::device::write_file_atomic(path, bytes);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Replaces the first match only. If nothing matches, the text comes back unchanged without an
    // error, so a test whose pattern has gone stale fails later, when the expected problem is
    // absent.
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Gives each test its own fresh copy of the broken resources, so a test may delete or overwrite
// files without touching the source data or the next test.
class content_check : public testing::Test {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("ENDFALL_TEST_DATA");
        const char* resources = std::getenv("ENDFALL_RESOURCES");
        ASSERT_TRUE(data && resources) << "ENDFALL_TEST_DATA and ENDFALL_RESOURCES must be set (ctest sets them)";
        // Remembered before set_root below changes it, because the root is shared by the whole
        // process.
        m_previous_root = engine::res::root();
        m_root = fs::path(testing::TempDir()) / "endfall_content_check";
        // A run that was killed may have left its copy behind, and fs::copy fails on files that
        // already exist.
        fs::remove_all(m_root);
        fs::copy(fs::path(data) / "content" / "broken", m_root, fs::copy_options::recursive);
        // The sheet's picture is made here: no pictures are committed.
        engine::gfx::image picture;
        picture.width = picture.height = 4;
        // 4 by 4 pixels of 4 bytes each, all 255: an opaque white square. Its size matters to the
        // sprite list test, which expects rectangles to be measured against 4x4.
        picture.pixels.assign(4 * 4 * 4, 255);
        engine::gfx::write_png(m_root / "sprites" / "nodes" / "nowadays.png", picture, 4);
        // The real font, when the build has copied it, so that glyphs and text sizes are measured.
        const fs::path font = fs::path(resources) / "fonts" / "PTSans" / "PTC75F.ttf";
        // Without the font no text can be measured, so the tests ask for the "does not fit"
        // problems only when it is there.
        m_have_font = fs::exists(font);
        if (m_have_font) {
            fs::create_directories(m_root / "fonts" / "PTSans");
            fs::copy_file(font, m_root / "fonts" / "PTSans" / "PTC75F.ttf");
        }
        // Comes last, when the copy is complete.
        engine::res::set_root(m_root);
    }
    void TearDown() override
    {
        // The root is put back before the folder it points to is deleted.
        engine::res::set_root(m_previous_root);
        fs::remove_all(m_root);
    }

    // The temporary copy; tests build the paths of the files they damage from it.
    fs::path m_root;

    fs::path m_previous_root;
    bool m_have_font = false;
};

TEST_F(content_check, names_every_fault_of_the_broken_copy)
{
    const endfall::content_report report = endfall::check_content();
    // One report must hold all these rows at once, so a fault found early must not end the check.
    // Rows with an empty key are about a whole tree or folder, such as a tree with 6 nodes where
    // 30 to 60 are wanted.
    const expected_problem rows[] = {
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
        {"scenarios/nowadays/tree", "T1B1_UNTOLD", "shows the icon \"virus\" that T1B1_HEAD shows in the same branch"},
        {"scenarios/nowadays/tree", "TITLE_T1B2_HEAD", "missing from localization/data (the branch title)"},
        {"scenarios/nowadays/tree", "", "three to five disaster branches, this one 2"},
        {"scenarios/nowadays/tree", "", "a tree has a precondition branch"},
        {"scenarios/nowadays/tree", "", "one escape node at the top, this one 0"},
        {"scenarios/nowadays/tree", "", "30 to 60 nodes, this one 6"},
        {"scenarios/scenarios", "nowadays", "three difficulty levels"},
        {"sounds", "", "the sounds are not made yet"},
    };
    for (const expected_problem& r : rows)
        EXPECT_TRUE(report.has(r.file, r.key, r.says)) << r.file << " " << r.key << ": " << r.says;
    // These two depend on measured text, which needs the copied font.
    if (m_have_font) {
        EXPECT_TRUE(report.has("ui/tiny", "LONG_LABEL", "English text does not fit UI/tiny/Label"));
        EXPECT_TRUE(report.has("ui/story", "T1B1_LEFT",
                               "Russian text does not fit UI/story/TopPanel/Description (filled by the game)"));
    }
    // The counterpart of the T1B1_LEFT row above: an icon that the sheet does hold must not be
    // reported.
    EXPECT_FALSE(report.has("scenarios/nowadays/tree", "T1B1_HEAD", "no picture")) << "the sheet holds virus";
    // An empty message asks whether the key has any problem at all.
    EXPECT_FALSE(report.has("localization/data", "TITLE_T1B1_HEAD", "")) << "a good row raises nothing";
    EXPECT_GT(report.errors(), 0);
}

TEST_F(content_check, template_texts_that_no_key_binds_are_reported_and_placeholders_are_not)
{
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(
        report.has("ui/static_texts", "static_texts/Hint", "shows \"Pick a disaster on the tree.\" in every language"));
    // Even a language's own name is reported when it stands in a template as plain text that no
    // key binds.
    EXPECT_TRUE(report.has("ui/static_texts", "static_texts/Native", "shows \"Русский\" in every language"));
    // An error, so the check fails: no window is let off while it is being reworked.
    for (const endfall::content_problem& problem : report.problems)
        if (problem.file == "ui/static_texts" && problem.message.find("in every language") != std::string::npos) {
            // has finds warnings as well as errors, so the flag is read from the problems
            // themselves.
            EXPECT_TRUE(problem.error) << problem.key;
        }
    // Texts that must stay unreported; a check that flagged every text in the template would pass
    // the lines above and fail here.
    for (const char* fine :
         {"static_texts/Count", "static_texts/Filled", "static_texts/Bound", "static_texts/Toggle/Text"})
        EXPECT_FALSE(report.has("ui/static_texts", fine, "in every language")) << fine;
}

TEST_F(content_check, missing_generated_files_are_said_and_skipped)
{
    // Without this stamp the pictures count as not made yet. One problem says so, and the missing
    // icon of T1B1_LEFT, reported while the stamp is there, is not looked for.
    fs::remove(m_root / ".pictures.stamp");
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("sprites", "", "the pictures are not made yet"));
    EXPECT_FALSE(report.has("scenarios/nowadays/tree", "T1B1_LEFT", "no picture"));
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key")) << "the rest is still checked";
}

TEST_F(content_check, a_table_without_its_columns_is_one_clear_error)
{
    // Opening with "w" empties the table first, so the new header, which has none of the needed
    // column names, is all that is left besides one row.
    std::FILE* file = std::fopen((m_root / "localization" / "data.csv").c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("key,text\nA,B\n", file);
    std::fclose(file);
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("localization/data", "", "the first line must name the columns id, english and russian"));
    // With no usable table each key would look missing; the one error about the columns must stand
    // for them all.
    EXPECT_FALSE(report.has("scenarios/nowadays/tree", "T1B1_UNTOLD", "missing")) << "no table, no missing keys";
}

TEST_F(content_check, files_that_cannot_be_read_are_errors_not_aborts)
{
    // A dangling link (a renamed file an editor left behind) is listed but cannot be read.
    fs::create_symlink(m_root / "no_such_file.xml", m_root / "ui" / "gone.xml");
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("ui/gone", "", "missing resource: ui/gone"));
    // A sheet's list that is there but fails to read (the kernel's memory file fails every read).
    if (fs::exists("/proc/self/mem")) {
        const fs::path list = m_root / "sprites" / "nodes" / "nowadays.sprites";
        // The list has to go first, as a link cannot be created over an existing file.
        fs::remove(list);
        fs::create_symlink("/proc/self/mem", list);
        // A second report is needed because the first was taken before the list was replaced.
        const endfall::content_report unreadable = endfall::check_content();
        EXPECT_TRUE(unreadable.has("scenarios/nowadays/tree", "T1B1_HEAD", "cannot read"));
    }
    // Looks at the first report, the one made with the dangling link in place.
    EXPECT_TRUE(report.has("ui/tiny", "NO_SUCH_TITLE", "missing from localization/data"))
        << "the other templates are still checked";
}

TEST_F(content_check, a_tree_that_does_not_parse_is_one_error_not_one_per_achievement)
{
    // The text breaks off inside a tag, so no node of the tree can be read.
    engine::device::write_file_atomic(m_root / "scenarios" / "nowadays" / "tree.xml", "<evolving_tree><node");
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("scenarios/nowadays/tree", "", "malformed XML"));
    // The achievement's node is in the tree that failed to parse. Checked against an empty tree it
    // would seem to name nothing, so that check has to be skipped.
    EXPECT_FALSE(report.has("localization/data", "ACHIEVEMENT_T1B1_LEFT", "names no tree node"));
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key")) << "the table is still checked";
}

TEST_F(content_check, a_table_with_a_byte_order_mark_is_read_as_the_game_reads_it)
{
    const fs::path table = m_root / "localization" / "data.csv";
    // The three bytes of the UTF-8 mark go before the header; if they were not dropped they would
    // become part of the first column's name and the column would not be found.
    const std::string text = "\xEF\xBB\xBF" + engine::device::read_file(table);
    engine::device::write_file_atomic(table, text);
    const endfall::content_report report = endfall::check_content();
    EXPECT_FALSE(report.has("localization/data", "", "the first line must name the columns"));
    // The mark adds no line, so the line numbers are the same as without it.
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key: lines 7 and 8"));
}

TEST_F(content_check, pictures_and_sounds_the_game_cannot_decode_are_errors_said_once)
{
    // An empty stamp file is enough to mark the sounds as made; without it the check says only
    // that they are not made yet, as the first test expects.
    std::ofstream(m_root / ".sounds.stamp");
    const std::string ogg = test_clips::ogg_bytes(1.0);
    write(m_root / "sounds" / "scenario" / "T1B1.ogg", random_bytes(3000));
    // Keeps the first two thirds, so the stream starts well and its end is missing.
    write(m_root / "sounds" / "scenario" / "T1B2.ogg", ogg.substr(0, ogg.size() * 2 / 3));
    write(m_root / "sounds" / "sound_R_nowadays.wav", random_bytes(3000));
    // A whole stream among the damaged ones, to show that good sounds are not reported.
    write(m_root / "sounds" / "scenario" / "background" / "nowadays_0.ogg", ogg);
    // A width of 2147483648 is one more than PNG allows. The row below asks only for the file's
    // name, not for the reason.
    write(m_root / "sprites" / "scenarios" / "nowadays_icon.png", png_header(1u << 31, 1));
    // 16000 is a legal PNG size but over the limit of 8192 a side, so the header alone is enough
    // to refuse it.
    write(m_root / "sprites" / "nodes" / "nowadays.png", png_header(16000, 16000));
    const endfall::content_report report = endfall::check_content();
    const expected_problem rows[] = {
        {"scenarios/nowadays/tree", "T1B1_HEAD", "sounds/scenario/T1B1: not an Ogg Vorbis stream"},
        {"scenarios/nowadays/tree", "T1B2_HEAD", "sounds/scenario/T1B2"},
        {"scenarios/scenarios", "nowadays", "sounds/sound_R_nowadays: not a readable WAV file"},
        {"scenarios/scenarios", "nowadays", "sprites/scenarios/nowadays_icon.png: "},
        {"scenarios/nowadays/tree", "T1B1_HEAD",
         "sprites/nodes/nowadays.png: 16000x16000 is larger than 8192 pixels a side"},
    };
    for (const expected_problem& r : rows)
        EXPECT_TRUE(report.has(r.file, r.key, r.says)) << r.file << " " << r.key << ": " << r.says;
    EXPECT_FALSE(report.has("scenarios/scenarios", "nowadays", "sounds/scenario/background/nowadays_0:"))
        << "a whole clip passes";
    // The sheet is named by two nodes; its problem is said once.
    const auto sheet_errors = std::count_if(report.problems.begin(), report.problems.end(), [](const auto& p) {
        return p.message.find("sprites/nodes/nowadays.png") != std::string::npos;
    });
    EXPECT_EQ(sheet_errors, 1);
}

TEST_F(content_check, a_cut_ogg_stream_is_told_apart_from_a_whole_one)
{
    const std::string ogg = test_clips::ogg_bytes(0.5);
    // No value means that the stream is whole.
    EXPECT_EQ(endfall::ogg_truncation(ogg), std::nullopt);
    // The cuts fall inside the first page's header (10 bytes, where an Ogg page header takes at
    // least 27), inside the first page (40), in the middle, and one byte before the end.
    for (std::size_t keep : {std::size_t(10), std::size_t(40), ogg.size() / 2, ogg.size() - 1}) {
        const auto problem = endfall::ogg_truncation(ogg.substr(0, keep));
        ASSERT_TRUE(problem) << keep << " of " << ogg.size() << " bytes passed";
        EXPECT_NE(problem->find("cut short"), std::string::npos) << *problem;
    }
    // Extra bytes count as a fault too, even though nothing is cut off.
    EXPECT_TRUE(endfall::ogg_truncation(ogg + "x")) << "bytes after the last page";
}

TEST_F(content_check, a_sprite_list_is_read_against_its_pictures_real_size_and_quotes_no_raw_bytes)
{
    // The first line is good, the second has control and non-text bytes in its name, and the third
    // asks for 8x8 from the 4x4 picture of SetUp. Both faults must be reported, so reading goes on
    // after a bad line.
    write(m_root / "sprites" / "nodes" / "nowadays.sprites", "virus 0 0 4 4\n\x01\xff\x1b[2J 0 0 1 1\nlarge 0 0 8 8\n");
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("scenarios/nowadays/tree", "T1B1_HEAD",
                           "sprites/nodes/nowadays.sprites:2: bad sprite name \"\\x01\\xff\\x1b[2J\""));
    EXPECT_TRUE(report.has("scenarios/nowadays/tree", "T1B1_HEAD",
                           "sprites/nodes/nowadays.sprites:3: rectangle outside the 4x4 picture"));
    // Bytes from a file must reach the messages in escaped form, as in the \x01 expected above,
    // since raw ones could upset a terminal.
    for (const auto& p : report.problems)
        EXPECT_EQ(p.message.find_first_of("\x01\x1b\xff"), std::string::npos) << p.message;
}

TEST_F(content_check, numbers_that_make_no_game_are_errors_with_the_key)
{
    const fs::path tree = m_root / "scenarios" / "nowadays" / "tree.xml";
    std::string text = engine::device::read_file(tree);
    // "nan" reads as a number but fails every ordinary comparison, so a plain test for too small
    // or too large would let it through.
    text = replaced(text, "loc_desc=\"T1B1_LEFT\" kill_speed=\"1\"", "loc_desc=\"T1B1_LEFT\" kill_speed=\"nan\"");
    // 3.4e38 still fits in a float, so it is finite and has to be caught by the upper bound of
    // 1000.
    text = replaced(text, "loc_desc=\"T1B1_RIGHT\" kill_speed=\"1\"", "loc_desc=\"T1B1_RIGHT\" kill_speed=\"3.4e38\"");
    engine::device::write_file_atomic(tree, text);
    const fs::path catalogue = m_root / "scenarios" / "scenarios.xml";
    engine::device::write_file_atomic(
        catalogue, replaced(engine::device::read_file(catalogue), "<escape_duration>60<", "<escape_duration>inf<"));
    const endfall::content_report report = endfall::check_content();
    EXPECT_TRUE(report.has("scenarios/nowadays/tree", "T1B1_LEFT", "kill_speed is nan, not a number from 0 to 1000"));
    EXPECT_TRUE(report.has("scenarios/nowadays/tree", "T1B1_RIGHT", "kill_speed is 3.4e+38"));
    EXPECT_TRUE(report.has("scenarios/scenarios", "nowadays", "level 0 escape_duration is inf"));
    EXPECT_TRUE(report.has("localization/data", "T1B1_HEAD", "duplicate key")) << "the rest is still checked";
}

// Below a branch head a player takes one option of a node: one that costs what a sibling costs and
// does less is a trap. A cheaper weaker option, an equal twin and the branch heads (all of which a
// player can buy) are not.
TEST(option_prices, an_option_weaker_than_a_sibling_at_its_price_is_warned_of)
{
    using endfall::serialize::tree_node;
    // Builds a node from the values that matter here: its key, its price and its kill speed, which
    // the warning prints as strength.
    auto node = [](const char* key, float price, float strength, std::vector<tree_node> children = {}) {
        tree_node n;
        n.m_loc_desc = key;
        n.m_price = price;
        n.m_kill_speed = strength;
        n.m_children = std::move(children);
        return n;
    };
    // WEAK costs 4 like STRONG and TWIN but has strength 1 against their 2; LOW costs 7 like HIGH
    // with 1 against 1.5. CHEAP is weaker but costs 3. The heads share the price 2 with strengths
    // 1 and 3 and are exempt, and DEEP has no sibling.
    const tree_node root = node(
        "ROOT", 0, 0,
        {node("HEAD_A", 2, 1, {node("WEAK", 4, 1), node("STRONG", 4, 2), node("CHEAP", 3, 0.5f), node("TWIN", 4, 2)}),
         node("HEAD_B", 2, 3, {node("DEEP", 5, 1, {node("LOW", 7, 1), node("HIGH", 7, 1.5f)})})});
    endfall::content_report report;
    endfall::check_option_prices(report, "scenarios/x/tree", root);
    EXPECT_TRUE(report.has("scenarios/x/tree", "WEAK",
                           "is strictly worse than STRONG at the same price 4 (strength 1 against 2)"));
    EXPECT_TRUE(report.has("scenarios/x/tree", "WEAK", "is strictly worse than TWIN"));
    EXPECT_TRUE(report.has("scenarios/x/tree", "LOW", "is strictly worse than HIGH at the same price 7"));
    for (const char* fine : {"STRONG", "TWIN", "CHEAP", "HEAD_A", "HEAD_B", "DEEP", "HIGH"})
        EXPECT_FALSE(report.has("scenarios/x/tree", fine, "")) << fine;
    // WEAK is warned of twice, once for each better sibling, and LOW once.
    EXPECT_EQ(report.warnings(), 3);
    EXPECT_EQ(report.errors(), 0) << "a poor choice is a warning";
}

} // namespace

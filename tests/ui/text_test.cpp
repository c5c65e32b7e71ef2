// Text measurement and layout with the game font: wrapping, preferred size, kerning, Cyrillic.
#include "engine/res/resources.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/gpos_kerning.hpp"
#include "engine/ui/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine::ui;

// Checks the font from its tables up to its pixels: glyph lookup, kerning, line breaking, placing
// of a block, and rasterising into the atlas. A single font is loaded for the suite and shared by
// its tests, so the atlas keeps what earlier tests put there. Measuring goes through the const
// f(), while tests that rasterise take s_font itself, because that changes the atlas. Font metrics
// are fractions of the font size, so expected distances are a metric times the size.
class text_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_font = font::load("fonts/PTSans/PTC75F"); }
    // Releases the font when the suite ends instead of leaving it to static destruction.
    static void TearDownTestSuite() { s_font.reset(); }
    static std::shared_ptr<font> s_font;
    const font& f() const { return *s_font; }
};
std::shared_ptr<font> text_test::s_font;

TEST_F(text_test, latin_and_cyrillic_letters_have_glyphs)
{
    for (char32_t c : decode_utf8("AZaz09ÀéАЯаяЁёЙй—«»"))
        EXPECT_TRUE(f().has_glyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    // A Chinese character the font lacks, so has_glyph cannot pass by always answering true.
    EXPECT_FALSE(f().has_glyph(U'\u4E00'));
}

TEST_F(text_test, utf8_decoding_replaces_malformed_sequences)
{
    EXPECT_EQ(decode_utf8("Мир"), U"Мир");
    EXPECT_EQ(decode_utf8("a\xC3"), U"a\uFFFD");                     // cut short
    // Rejected bytes are replaced one by one: C0 can never start a sequence and AF cannot stand
    // alone, which makes two marks. The three bytes of the surrogate below make three, and the x
    // after them survives.
    EXPECT_EQ(decode_utf8("\xC0\xAF"), U"\uFFFD\uFFFD");             // overlong '/'
    EXPECT_EQ(decode_utf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx"); // surrogate
}

TEST_F(text_test, kerning_pulls_pairs_together)
{
    // At size 100 a kerning of -0.075 becomes 7.5 units, large enough to tell from rounding.
    const text_style style{.size = 100, .wrap = false};
    // Latin pairs and Cyrillic ones (which the font kerns in its GPOS table only), in font units.
    const struct {
        const char32_t* pair;
        // A fraction of the font size, negative when the pair moves closer.
        float expected;
    } pairs[] = {{U"AV", -0.075f}, {U"Ya", -0.078f}, {U"ТА", -0.086f},
                 {U"Го", -0.129f}, {U"Та", -0.129f}, {U"Уо", -0.076f}};
    for (const auto& p : pairs) {
        const std::u32string_view pair = p.pair;
        const std::uint32_t left = f().glyph_index(pair[0]), right = f().glyph_index(pair[1]);
        EXPECT_NEAR(f().kerning(left, right), p.expected, 1e-4) << static_cast<unsigned>(pair[0]);
        // The width without kerning, from the two advances alone. The measured width must differ
        // from it by exactly the kerning: 7.8 less for "Ya" at this size.
        const float apart = (f().metrics(left).advance + f().metrics(right).advance) * 100;
        EXPECT_NEAR(preferred_width(f(), pair, style), apart + p.expected * 100, 1e-3);
    }
    // A pair without kerning gives exactly zero.
    EXPECT_EQ(f().kerning(f().glyph_index(U'o'), f().glyph_index(U'o')), 0.0f);
    const float a = f().metrics(f().glyph_index(U'A')).advance * 100;

    text_layout_result out;
    layout_text(f(), U"AV", style, 1000, 200, out);
    ASSERT_EQ(out.glyphs.size(), 2u);
    // Layout has to kern as measuring does: the second pen stands more than one unit closer than
    // the advance of A. About 7.5 is expected, so the margin only absorbs rounding.
    EXPECT_LT(out.glyphs[1].x - out.glyphs[0].x, a - 1);
}

// The GPOS table of a font file, found through the file's table directory.
std::vector<std::uint8_t> gpos_of(const std::string& file)
{
    // Font files are big-endian. The bytes are made unsigned first, since a plain char may be
    // signed and 0x80 and above would then spread ones over the high byte.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(file[at]) << 8 |
                                        static_cast<std::uint8_t>(file[at + 1]));
    };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    // The table count is at byte 4, and records of 16 bytes start at byte 12: the tag, then the
    // table's offset at 8 and its length at 12 within the record.
    for (std::size_t i = 0; i < u16(4); ++i) {
        const std::size_t record = 12 + 16 * i;
        if (file.compare(record, 4, "GPOS") == 0)
            return {file.begin() + static_cast<std::ptrdiff_t>(u32(record + 8)),
                    file.begin() + static_cast<std::ptrdiff_t>(u32(record + 8) + u32(record + 12))};
    }
    return {};
}

TEST_F(text_test, a_damaged_kerning_table_gives_no_kerning_and_reads_nothing_outside_it)
{
    const std::vector<std::uint8_t> table = gpos_of(engine::res::read("fonts/PTSans/PTC75F", {".ttf"}));
    // Makes sure the font has the table at all; gpos_of returns nothing without one, and the
    // slices below need bytes to cut.
    ASSERT_GT(table.size(), 1000u);
    const std::uint32_t te = f().glyph_index(U'Т'), a = f().glyph_index(U'А');
    // Raw table units, a thousand to the font size: -86 here is the -0.086 expected from
    // font::kerning for the same pair.
    EXPECT_EQ(gpos_kerning(table).pair(te, a), -86);
    EXPECT_TRUE(gpos_kerning(std::vector<std::uint8_t>{}).empty());
    EXPECT_TRUE(gpos_kerning(std::vector<std::uint8_t>(table.begin(), table.begin() + 9)).empty());
    // Cut anywhere, or with offsets scrambled, the table is read only inside itself (the
    // sanitizer run checks every read) and answers for every pair.
    for (std::size_t cut = 10; cut < table.size(); cut += 97) {
        const gpos_kerning cut_table(
            std::vector<std::uint8_t>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(cut)));
        // The answers are dropped on purpose; a damaged table may give any number as long as it is
        // read within its bounds.
        for (std::uint32_t g = 0; g < 400; g += 7) cut_table.pair(g, a);
    }
    std::vector<std::uint8_t> scrambled = table;
    // The length stays the same while every thirteenth byte becomes 0xff, so offsets and counts
    // can point far past the end.
    for (std::size_t i = 0; i < scrambled.size(); i += 13) scrambled[i] = 0xff;
    const gpos_kerning damaged(scrambled);
    for (std::uint32_t g = 0; g < 400; g += 7) damaged.pair(te, g);
}

TEST_F(text_test, wrapping_breaks_at_spaces_and_preferred_height_follows_lines)
{
    const text_style style{.size = 40, .wrap = true};
    const std::u32string text = U"one two three four five six seven";
    // Measured without wrapping, this is the width at which the text just fits on one line; the
    // layouts below use it plus one, then half of it.
    const float full = preferred_width(f(), text, style);
    text_layout_result out;
    layout_text(f(), text, style, full + 1, 1000, out);
    EXPECT_EQ(out.lines, 1);

    layout_text(f(), text, style, full * 0.5f, 1000, out);
    // Not exactly two: breaking at spaces leaves room unused at line ends, which may push a word
    // onto a third line.
    EXPECT_GE(out.lines, 2);
    EXPECT_LE(out.width, full * 0.5f + 0.01f);
    // A single line is as tall as ascender to descender. Every further line adds line_height, so
    // three lines make one_line plus twice line_height times 40.
    const float one_line = preferred_height(f(), U"one", style, 1000);
    EXPECT_NEAR(one_line, (f().ascender() - f().descender()) * 40, 1e-3);
    EXPECT_NEAR(preferred_height(f(), text, style, full * 0.5f),
                one_line + static_cast<float>(out.lines - 1) * f().line_height() * 40, 1e-3);
    // The preferred width does not wrap.
    EXPECT_NEAR(preferred_width(f(), text, style), full, 1e-3);
    // Unwrapped text stays on one line whatever the width.
    layout_text(f(), text, text_style{.size = 40, .wrap = false}, 10, 1000, out);
    EXPECT_EQ(out.lines, 1);
}

TEST_F(text_test, a_word_longer_than_the_line_is_broken_and_never_lost)
{
    const text_style style{.size = 40, .wrap = true};
    const std::u32string word = U"Антиглобализация";
    text_layout_result out;
    layout_text(f(), word, style, 120, 1000, out);
    EXPECT_GT(out.lines, 1);
    // One glyph for each of the 16 letters: breaking inside the word neither drops a letter nor
    // adds a hyphen.
    EXPECT_EQ(out.glyphs.size(), word.size());
}

TEST_F(text_test, explicit_line_breaks_and_blank_lines_count)
{
    const text_style style{.size = 30};
    text_layout_result out;
    layout_text(f(), U"a\n\nb", style, 500, 500, out);
    EXPECT_EQ(out.lines, 3);
    // Line breaks take up a line but produce no glyph, so only a and b are left.
    ASSERT_EQ(out.glyphs.size(), 2u);
    // y grows upwards, so the first line has the larger value; the blank line between puts the two
    // letters two line heights apart.
    EXPECT_NEAR(out.glyphs[0].y - out.glyphs[1].y, 2 * f().line_height() * 30, 1e-3);
}

// Pairs an anchor with the share of free space that lies before the block: 0 for none, 0.5 for
// half, 1 for all of it.
struct alignment_case {
    text_anchor anchor;
    float expected_x;       // of the first glyph's pen, as a fraction of the free width
    float expected_top_gap; // space above the block, as a fraction of the free height
};

TEST_F(text_test, alignment_places_the_block_in_the_rectangle)
{
    const alignment_case cases[] = {
        {text_anchor::upper_left, 0, 0},     {text_anchor::upper_center, 0.5f, 0},     {text_anchor::upper_right, 1, 0},
        {text_anchor::middle_left, 0, 0.5f}, {text_anchor::middle_center, 0.5f, 0.5f}, {text_anchor::lower_right, 1, 1},
    };
    const float w = 600, h = 300;
    for (const alignment_case& c : cases) {
        const text_style style{.size = 50, .alignment = c.anchor};
        text_layout_result out;
        layout_text(f(), U"Ход", style, w, h, out);
        ASSERT_FALSE(out.glyphs.empty());
        // What the block leaves over in the rectangle. If the word were 100 wide, 500 would be
        // free, and the pen would start at 0, 250 or 500 for left, centre and right.
        const float free_w = w - out.width, free_h = h - out.height;
        EXPECT_NEAR(out.glyphs[0].x, free_w * c.expected_x, 1e-2) << static_cast<int>(c.anchor);
        // A glyph's y is its baseline measured from the bottom, so adding the ascender gives the
        // top of the block, and h minus that is the gap above.
        const float top = out.glyphs[0].y + f().ascender() * 50;
        EXPECT_NEAR(h - top, free_h * c.expected_top_gap, 1e-2) << static_cast<int>(c.anchor);
    }
}

TEST_F(text_test, glyphs_are_rasterised_into_the_atlas_on_demand)
{
    font& mutable_font = *s_font;
    const std::uint64_t before = f().atlas().version;
    // The version can rise only if this glyph is not in the shared atlas yet, so no other test of
    // the suite should rasterise this letter at 37.
    const atlas_glyph& zhe = mutable_font.raster(f().glyph_index(U'Ж'), 37);
    EXPECT_FALSE(zhe.empty);
    EXPECT_GT(f().atlas().version, before);
    EXPECT_EQ(zhe.pixel_size, 37);
    // The glyph's height is kept as a fraction of the size it was rasterised at, so it can be
    // scaled to the size drawn.
    EXPECT_NEAR(zhe.height, static_cast<float>(zhe.h) / 37, 1e-6);
    // Some coverage was written inside the glyph's rectangle.
    int covered = 0;
    for (int y = zhe.y; y < zhe.y + zhe.h; ++y)
        for (int x = zhe.x; x < zhe.x + zhe.w; ++x)
            covered += f().atlas().pixels[static_cast<size_t>(y * f().atlas().width + x)] > 128;
    // More than a fifth of the rectangle must be over half covered, which an empty or misplaced
    // bitmap would not reach.
    EXPECT_GT(covered, zhe.w * zhe.h / 5);
    // Asking again costs nothing.
    const std::uint64_t after = f().atlas().version;
    // 37.3 rounds to the same raster size as 37, so the stored glyph is reused and the atlas
    // version stays put.
    mutable_font.raster(f().glyph_index(U'Ж'), 37.3f);
    EXPECT_EQ(f().atlas().version, after);
    // A space is a valid glyph without ink, so it comes back marked empty instead of failing.
    EXPECT_TRUE(mutable_font.raster(f().glyph_index(U' '), 40).empty);
}

TEST_F(text_test, small_and_middle_sizes_are_rasterised_exactly_and_large_ones_by_steps)
{
    struct size_case {
        float drawn;
        int rasterised;
    };
    const size_case cases[] = {
        {18.4f, 18}, {18.6f, 19}, {11.5f, 12},        {37, 37}, {72.4f, 72}, // exact: drawn pixel for pixel
        {73, 80},    {100, 112},  {5000, 256},                               // large: shrunk a little from a step
        {0, 4},      {-3, 4},     {std::nanf(""), 4},                        // degenerate sizes still give a glyph size
    };
    // Up to 72.4 the size is rounded to the nearest pixel. From 73 it goes up to a larger step,
    // 80, and 5000 stops at 256. Zero, negative and NaN end at 4, so a glyph size is never zero.
    for (const size_case& c : cases) EXPECT_EQ(font::raster_step(c.drawn), c.rasterised) << c.drawn;
}

// Rows of a rasterised glyph with any pixel darker than `ink` (0..255 coverage), top row first.
std::vector<bool> inked_rows(const font& f, const atlas_glyph& g, int ink)
{
    std::vector<bool> rows;
    for (int y = g.y; y < g.y + g.h; ++y) {
        bool inked = false;
        // A row counts as inked as soon as one pixel exceeds the threshold; a value equal to it
        // does not count.
        for (int x = g.x; x < g.x + g.w; ++x)
            inked = inked || f.atlas().pixels[static_cast<size_t>(y * f.atlas().width + x)] > ink;
        rows.push_back(inked);
    }
    return rows;
}

TEST_F(text_test, the_dots_of_i_and_yo_stay_apart_from_the_letter_at_phone_sizes)
{
    // The sizes a phone at 540 x 960 draws its labels and messages at. A dot that runs into its
    // stem turns "Settings" into "Settlngs"; hinting puts a clear row between them.
    font& mutable_font = *s_font;
    for (int size = 11; size <= 24; ++size) {
        for (char32_t letter : {U'i', U'ё', U'й'}) {
            const atlas_glyph& g = mutable_font.raster(f().glyph_index(letter), static_cast<float>(size));
            ASSERT_FALSE(g.empty);
            // A threshold of 64, about a quarter of full coverage, lets a row with faint smoothing
            // still count as clear.
            const std::vector<bool> rows = inked_rows(f(), g, 64);
            // The bitmap must start with ink, or the first clear row found below could lie above
            // the mark instead of under it.
            ASSERT_TRUE(rows.front()) << size;
            // Finds the first clear row, then asks for ink after it. Rows of ink, ink, clear, ink
            // pass; unbroken ink has no clear row, and ink followed by nothing but clear rows has
            // no body, so both fail.
            const auto gap = std::find(rows.begin(), rows.end(), false);
            EXPECT_TRUE(gap != rows.end() && std::find(gap, rows.end(), true) != rows.end())
                << "no clear row between the mark and the body of U+" << std::hex << static_cast<unsigned>(letter)
                << std::dec << " at " << size << " px";
        }
    }
}

TEST_F(text_test, a_pen_between_pixels_is_rendered_into_the_glyph_rather_than_resampled)
{
    font& mutable_font = *s_font;
    // A plain upright stroke, so a sideways shift moves its centre of coverage by the same amount.
    const std::uint32_t stem = f().glyph_index(U'l');
    // Centre of coverage of each subpixel rendering, in pixels from the pen's whole pixel.
    auto centre = [&](int subpixel) {
        const atlas_glyph& g = mutable_font.raster(stem, 18, subpixel);
        // The subpixel position has to be part of what identifies a stored glyph, or the rendering
        // for 0 would be handed out for the others too.
        EXPECT_EQ(g.subpixel, subpixel);
        double sum = 0, weighted = 0;
        for (int y = g.y; y < g.y + g.h; ++y)
            for (int x = g.x; x < g.x + g.w; ++x) {
                const double c = f().atlas().pixels[static_cast<size_t>(y * f().atlas().width + x)];
                sum += c;
                // Weighs every pixel by its coverage at its centre, hence the 0.5. The column
                // within the bitmap is offset by pixel_left, so column 0 with pixel_left 1 lies at
                // 1.5 from the pen. Without that offset, bitmaps that start at different pixels
                // could not be compared.
                weighted += c * (x - g.x + g.pixel_left + 0.5);
            }
        return weighted / sum;
    };
    const double whole = centre(0);
    // Subtracting the centre at 0 cancels the letter's own position and leaves the shift. With
    // four steps, say, k = 1 should move it by 0.25 of a pixel.
    for (int k = 1; k < font::k_subpixels; ++k)
        EXPECT_NEAR(centre(k) - whole, static_cast<double>(k) / font::k_subpixels, 0.08) << k;
}

// The two failures differ in type: a file that is not there is reported by the resource layer,
// while bytes that are no font are reported by the font itself.
TEST(font_loading, a_missing_or_broken_font_is_a_clear_error)
{
    EXPECT_THROW(font::load("fonts/none/such"), engine::res::missing_resource);
    EXPECT_THROW(font::from_memory("not a font", "junk"), font_error);
}

} // namespace

// The ".sprites" reader and the loading of pictures and sheets, with the fallback for bad files.
#include "engine/gfx/sprite_sheet.hpp"

#include "engine/device/files.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace engine::gfx;

// A stored y is the picture's height less the listed y and the sprite's height. The frame sprite
// gives 128 - 20 - 40 = 68.
TEST(sprite_list, reads_rectangles_from_the_top_left_and_stores_them_from_the_bottom_left)
{
    std::vector<sprite_list_error> errors;
    // The text also mixes in a comment, an empty line, a Windows line ending, leading spaces and a
    // tab, none of which may cause an error or end up in a name or number.
    const auto sprites = parse_sprite_list("# buttons\n"
                                           "\n"
                                           "play 0 0 32 16\r\n"
                                           "  frame\t10 20 30 40 1 2 3 4\n",
                                           64, 128, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].name, "play");
    EXPECT_EQ(sprites[0].pixels, (rect{0, 112, 32, 16})); // the top strip of a 128-high picture
    EXPECT_EQ(sprites[1].name, "frame");
    EXPECT_EQ(sprites[1].pixels, (rect{10, 68, 30, 40}));
    // The border's four numbers keep the order they have in the file; only the rectangle is turned
    // over.
    EXPECT_EQ(sprites[1].border, glm::vec4(1, 2, 3, 4));
}

TEST(sprite_list, refuses_bad_lines_and_keeps_the_rest)
{
    // The sprites are checked against a 64 x 64 picture, so x 60 with width 10 reaches 70 and is
    // out. The overflow rows each have borders that add up to more than an int can hold, which a
    // plain int sum might turn into a small or negative number that seems to fit.
    struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"a 0 0 10", "too few numbers"},
        {"a 0 0 10 10 1 1", "half a border"},
        {"a 0 0 ten 10", "not a number"},
        {"a 0 0 10.5 10", "not whole"},
        {"a 60 0 10 10", "beyond the right edge"},
        {"a 0 -1 10 10", "above the top"},
        {"a 0 0 0 10", "empty"},
        {"a 0 0 10 10 6 0 6 0", "border wider than the sprite"},
        {"a 0 0 10 10 2147483647 0 2147483647 0", "borders whose sum overflows"},
        {"a 0 0 10 10 0 2147483647 0 2147483647", "borders whose sum overflows upwards"},
        {"a b 0 0 10 10", "name with a space"},
        {"ok 0 0 8 8\nok 8 8 8 8", "listed twice"},
    };
    for (const auto& c : cases) {
        std::vector<sprite_list_error> errors;
        // A good line follows each bad one, so every case also shows that reading goes on after an
        // error.
        const auto sprites = parse_sprite_list(std::string(c.line) + "\ngood 0 0 4 4\n", 64, 64, errors);
        ASSERT_EQ(errors.size(), 1u) << c.why;
        EXPECT_FALSE(errors[0].message.empty());
        // Stops here if nothing was read, because back() on an empty vector is undefined.
        ASSERT_FALSE(sprites.empty()) << c.why;
        EXPECT_EQ(sprites.back().name, "good") << c.why;
        const int bad_line = std::string(c.line).find('\n') == std::string::npos ? 1 : 2;
        EXPECT_EQ(errors[0].line, bad_line) << c.why;
    }
}

// Gives each test a resource folder of its own and points the process-wide resource root at it.
// Tests write their files first and then load them by paths without an extension.
class sprite_files : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_dir = std::filesystem::temp_directory_path() / ("endfall_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "sprites");
        engine::res::set_root(m_dir);
        // The cache goes by path and several tests reuse names such as sprites/ui, so a picture
        // left over from another test would be returned in place of the new file.
        clear_asset_cache();
    }
    void TearDown() override
    {
        clear_asset_cache();
        // Puts the root back where the environment says, or to the default, because later tests in
        // this process read the real resources.
        const char* real = std::getenv("ENDFALL_RESOURCES");
        engine::res::set_root(real ? real : "resources");
        std::filesystem::remove_all(m_dir);
    }
    void write(const std::string& path, const std::string& bytes)
    {
        engine::device::write_file_atomic(m_dir / path, bytes);
    }
    static std::string png(int w, int h)
    {
        image picture;
        picture.width = w;
        picture.height = h;
        // Every byte is 200, alpha included, which is the value that tests look for in decoded
        // pixels. The width is widened first so that the product is computed in size_t.
        picture.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
        return encode_png(picture);
    }
    std::filesystem::path m_dir;
};

TEST_F(sprite_files, a_sheet_gives_its_sprites_by_path)
{
    write("sprites/ui.png", png(64, 32));
    write("sprites/ui.sprites", "play 0 0 32 32\nstop 32 0 32 32 4 4 4 4\n");
    // The path names both files: the picture with .png and the list with .sprites.
    auto sheet = load_sprite_sheet("sprites/ui");
    ASSERT_EQ(sheet->sprites.size(), 2u);
    EXPECT_FALSE(sheet->texture->is_fallback());
    auto stop = load_sprite("sprites/ui/stop");
    ASSERT_TRUE(stop);
    // The sprite covers x 32 to 64 of 64 and the full height of 32, which gives a left edge of
    // 0.5, a width of 0.5 and a height of 1.
    EXPECT_EQ(stop->uv_rect(), glm::vec4(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(stop->texture, sheet->texture); // one texture, so one batch for the whole sheet
    EXPECT_FALSE(load_sprite("sprites/ui/none"));
}

TEST_F(sprite_files, a_sprite_whose_name_holds_a_slash_is_found_by_path)
{
    write("sprites/ui.png", png(64, 32));
    write("sprites/ui.sprites", "icons/play 0 0 32 32\nplay 32 0 32 32\n");
    // The path could also be read as a sprite "play" in a sheet "sprites/ui/icons". The lookup has
    // to find the sheet further up and take everything after it as the name.
    auto nested = load_sprite("sprites/ui/icons/play");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->name, "icons/play");
    EXPECT_EQ(load_sprite("sprites/ui/play")->name, "play");
    EXPECT_FALSE(load_sprite("sprites/ui/icons/none"));
}

TEST_F(sprite_files, a_lone_picture_is_one_whole_sprite)
{
    write("sprites/grid.png", png(16, 8));
    // Without a .sprites file beside it, the picture becomes a single sprite named after the file.
    auto grid = load_sprite("sprites/grid");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->name, "grid");
    EXPECT_EQ(grid->pixels, (rect{0, 0, 16, 8}));
}

TEST_F(sprite_files, missing_or_broken_pictures_show_the_fallback)
{
    write("sprites/broken.png", "not a png at all");
    // No picture exists for this list, so there is no size to check its rectangles against and
    // they must be accepted as they stand.
    write("sprites/listed.sprites", "a 0 0 500 500\nb 500 0 10 10\n");
    auto broken = load_texture("sprites/broken");
    EXPECT_TRUE(broken->is_fallback());
    EXPECT_GT(broken->width(), 0);
    EXPECT_TRUE(load_texture("sprites/absent")->is_fallback());
    // The names survive a missing picture, so lookups keep working and show the checkerboard.
    auto a = load_sprite("sprites/listed/b");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->texture->is_fallback());
    // The listed rectangle means nothing on the checkerboard, so the sprite shows the whole of it.
    EXPECT_EQ(a->uv_rect(), glm::vec4(0, 0, 1, 1));
}

TEST_F(sprite_files, damaged_pictures_show_the_fallback_with_a_reason)
{
    const std::string good = png(64, 64);
    std::string no_width = png(4, 4);
    // In a PNG the width stands at byte 16, after the 8 byte signature and the length and type of
    // the first chunk, and the height follows at byte 20.
    no_width.replace(16, 4, std::string(4, '\0')); // the header's width field
    std::string vast = png(4, 4);
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // At four bytes a pixel the claimed size comes to 1,024,000,000 bytes.
    vast.replace(16, 8, std::string("\x00\x00\x3e\x80\x00\x00\x3e\x80", 8)); // 16000 x 16000 claimed
    // Each case goes through the decoder itself, which must give a reason, and then through the
    // texture loader, which must replace the picture. The header cut at 20 bytes still holds the
    // width but no longer the height.
    struct {
        std::string bytes;
        const char* why;
        bool too_large = false; // refused for its size, before any pixel is decoded
    } cases[] = {
        {"", "empty file"},
        {good.substr(0, good.size() / 2), "cut off in its pixel data"},
        {good.substr(0, 20), "cut off in its header"},
        {no_width, "zero width"},
        {vast, "a header claiming a gigabyte of pixels", true},
        {png(20000, 1), "wider than any texture the renderer takes", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A fresh name for each case keeps the texture cache from answering with the one before.
        const std::string name = "sprites/damaged_" + std::to_string(index++);
        write(name + ".png", c.bytes);
        std::string reason;
        EXPECT_FALSE(decode_image(c.bytes, &reason)) << c.why;
        EXPECT_FALSE(reason.empty()) << c.why;
        if (c.too_large) {
            // The size limit named in the message tells a refusal for size from a decoding that
            // failed for some other reason.
            EXPECT_NE(reason.find("8192"), std::string::npos) << c.why << ": " << reason;
        }
        const auto t = load_texture(name);
        EXPECT_TRUE(t->is_fallback()) << c.why;
        // The checkerboard is 64 wide, so the width the damaged file claimed is no longer in use.
        EXPECT_EQ(t->width(), 64) << c.why;
    }
}

// A run that never draws (the bot) sizes and cuts its sheets from the pictures' headers and decodes
// pixels only when asked; a picture whose pixels turn out broken shows the fallback from then on.
TEST_F(sprite_files, pictures_decoded_on_demand_are_sized_by_their_header_until_their_pixels_are_asked_for)
{
    write("sprites/ui.png", png(64, 32));
    write("sprites/ui.sprites", "play 0 0 32 32\nstop 32 0 32 32\n");
    const std::string whole = png(32, 16);
    write("sprites/cut.png", whole.substr(0, whole.size() / 2)); // the header whole, the pixels cut
    write("sprites/grid.png", png(8, 8));
    // The switch holds for the whole process. It is on just for the next two loads and off again
    // before the grid is loaded, so that the two ways can be compared.
    decode_pictures_on_demand(true);
    const auto sheet = load_sprite_sheet("sprites/ui");
    const auto cut = load_texture("sprites/cut");
    decode_pictures_on_demand(false);
    const auto at_once = load_texture("sprites/grid");

    EXPECT_EQ(sheet->texture->width(), 64);
    EXPECT_EQ(sheet->texture->height(), 32);
    // Cutting the sheet needs only the picture's size, so this must not bring in the pixels, as
    // the checks that follow confirm.
    EXPECT_EQ(load_sprite("sprites/ui/stop")->uv_rect(), glm::vec4(0.5f, 0, 0.5f, 1));
    EXPECT_FALSE(sheet->texture->is_fallback());
    EXPECT_FALSE(sheet->texture->holds_pixels()) << "nothing asked for the pixels yet";
    // picture() is what triggers the decoding, so the check that no pixels are held has to come
    // before it. The expected size is four bytes for each of the 64 x 32 pixels.
    ASSERT_EQ(sheet->texture->picture().pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(sheet->texture->picture().pixels[0], 200);
    EXPECT_TRUE(sheet->texture->holds_pixels());

    EXPECT_EQ(cut->width(), 32);
    // The cut has not been noticed yet, since only the intact header was read. The call to
    // picture() below makes the texture turn into the fallback.
    EXPECT_FALSE(cut->is_fallback());
    cut->picture();
    EXPECT_TRUE(cut->is_fallback());
    EXPECT_EQ(cut->width(), 64) << "the checkerboard's size once the pixels failed";

    EXPECT_EQ(at_once->width(), 8);
    EXPECT_FALSE(at_once->is_fallback());
    EXPECT_TRUE(at_once->holds_pixels()) << "with the switch off, whether it is whole waits for the worker's decoding";
}

TEST_F(sprite_files, a_raw_picture_loads_before_a_png_of_the_name_and_a_damaged_one_shows_the_fallback)
{
    image picture;
    picture.width = 3;
    picture.height = 2;
    // All 24 bytes differ, so a swapped channel or row would show in the comparison below.
    picture.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    write_raw_image(m_dir / "sprites/planet.rgba", picture);
    // The PNG of the same name is 8 wide, so a loaded width of 3 proves that the raw file was
    // taken.
    write("sprites/planet.png", png(8, 8));
    const auto planet = load_texture("sprites/planet");
    EXPECT_FALSE(planet->is_fallback());
    EXPECT_EQ(planet->width(), 3);
    EXPECT_EQ(planet->picture().pixels, picture.pixels);

    const std::string whole = engine::device::read_file(m_dir / "sprites/planet.rgba");
    std::string zero_wide = whole, vast = whole;
    // The raw file keeps its width in the four bytes from offset 8, lowest byte first.
    zero_wide.replace(8, 4, std::string(4, '\0'));
    vast.replace(8, 4, std::string("\x00\x40\x00\x00", 4)); // 16384 wide
    // The file's length must match its header exactly, so one byte too few or too many is refused.
    // The text put in place of the magic is as long as the 11 bytes it replaces, which leaves the
    // length of that file unchanged.
    struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"", "empty file"},
        {"PNG but raw" + whole.substr(11), "not the raw magic"},
        {whole.substr(0, whole.size() - 1), "one byte short"},
        {whole + "x", "one byte over"},
        {zero_wide, "a side of 0"},
        {vast, "a side above the largest"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "sprites/raw_" + std::to_string(index++);
        // No PNG is written under this name, so there is no other picture the loader could turn
        // to.
        write(name + ".rgba", c.bytes);
        std::string reason;
        EXPECT_FALSE(read_raw_image(m_dir / (name + ".rgba"), &reason)) << c.why;
        EXPECT_FALSE(reason.empty()) << c.why;
        const auto t = load_texture(name);
        EXPECT_TRUE(t->is_fallback()) << c.why;
        EXPECT_EQ(t->width(), 64) << c.why;
    }
}

TEST_F(sprite_files, a_sheet_takes_its_size_from_the_header_without_waiting_for_the_pixels)
{
    write("sprites/sheet.png", png(40, 20));
    write("sprites/sheet.sprites", "a 0 0 10 10\nb 30 10 10 10\n");
    const auto b = load_sprite("sprites/sheet/b");
    ASSERT_TRUE(b);
    // This comes before the call to is_fallback() below, which waits for the decoding; after that
    // call the pixels would be there in any case.
    EXPECT_FALSE(b->texture->holds_pixels()) << "the sheet waited for its picture's decoding";
    EXPECT_EQ(glm::ivec2(b->texture->width(), b->texture->height()), glm::ivec2(40, 20));
    // Sprite b starts at x 30 of 40 and at y 20 - 10 - 10 = 0 from the bottom, and is 10 of 40
    // wide and 10 of 20 high.
    EXPECT_EQ(b->uv_rect(), glm::vec4(0.75f, 0, 0.25f, 0.5f));
    EXPECT_FALSE(b->texture->is_fallback());
    EXPECT_TRUE(b->texture->holds_pixels());
    EXPECT_EQ(b->texture->width(), 40);

    // A header that reads over pixels that do not: the names stay, the fallback shows once decoded.
    const std::string whole = png(128, 64);
    write("sprites/cut.png", whole.substr(0, whole.size() / 2));
    write("sprites/cut.sprites", "a 0 0 10 10\n");
    const auto a = load_sprite("sprites/cut/a");
    ASSERT_TRUE(a);
    // Asking whether it is the fallback waits for the pixels to fail. Only after that does the
    // width change from the header's 128 to the checkerboard's 64, so the order of these two
    // checks matters.
    EXPECT_TRUE(a->texture->is_fallback());
    EXPECT_EQ(a->texture->width(), 64);
}

TEST(mip_chain, halves_down_to_one_pixel_averaging_each_2x2_and_repeating_an_odd_edge)
{
    image picture;
    picture.width = 5; // odd: the last column averages with itself
    picture.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            // Red rises by 40 for each column and 100 for each row, so neighbouring blocks have
            // different averages and mixed up axes would show.
            const std::uint8_t v = static_cast<std::uint8_t>(40 * x + 100 * y);
            picture.pixels.insert(picture.pixels.end(), {v, 0, 255, 255});
        }
    const std::vector<image> levels = mip_chain(picture);
    // Each side is halved and rounded down but never below 1, so 5 x 2 gives 2 x 1. The picture
    // itself is not part of the list.
    ASSERT_EQ(levels.size(), 2u); // 2x1, then 1x1, which ends the chain
    EXPECT_EQ(glm::ivec2(levels[0].width, levels[0].height), glm::ivec2(2, 1));
    EXPECT_EQ(glm::ivec2(levels[1].width, levels[1].height), glm::ivec2(1, 1));
    // (0 + 40 + 100 + 140) / 4 and (80 + 120 + 180 + 220) / 4; blue and alpha stay whole.
    EXPECT_EQ(levels[0].pixel(0, 0)[0], 70);
    EXPECT_EQ(levels[0].pixel(1, 0)[0], 150);
    EXPECT_EQ(levels[0].pixel(1, 0)[2], 255);
    // This level has one row to draw on, which is used twice: (70 + 150 + 70 + 150) / 4 = 110.
    EXPECT_EQ(levels[1].pixel(0, 0)[0], 110);
    // A picture of one pixel has nothing smaller to give, which is what ends the chain.
    EXPECT_TRUE(mip_chain(levels[1]).empty());
}

TEST_F(sprite_files, a_mipmapped_picture_brings_its_levels_and_one_without_mipmaps_none)
{
    write("sprites/grid.png", png(8, 4));
    texture_options mipmapped;
    mipmapped.mipmaps = true;
    const auto with = load_texture("sprites/grid", mipmapped);
    ASSERT_EQ(with->mip_levels().size(), 3u); // 4x2, 2x1, 1x1
    EXPECT_EQ(with->mip_levels()[0].width, 4);
    // Averaging pixels that are all 200 must give 200 again, with no loss from rounding.
    EXPECT_EQ(with->mip_levels()[0].pixel(0, 0)[0], 200);
    // The same file without mipmaps must not be answered with the mipmapped texture loaded just
    // before.
    EXPECT_TRUE(load_texture("sprites/grid")->mip_levels().empty());
}

TEST_F(sprite_files, textures_are_cached_by_path_and_sampling)
{
    write("sprites/grid.png", png(4, 4));
    // Comparing the pointers shows that the second call returns the same texture and not an equal
    // copy.
    EXPECT_EQ(load_texture("sprites/grid"), load_texture("sprites/grid"));
    texture_options mipmapped;
    mipmapped.mipmaps = true;
    EXPECT_NE(load_texture("sprites/grid"), load_texture("sprites/grid", mipmapped));
}

TEST_F(sprite_files, a_half_size_copy_is_taken_only_while_preferred_and_where_there_is_one)
{
    write("sprites/day.png", png(8, 4));
    write("sprites/day@half.png", png(4, 2));
    write("sprites/sky.png", png(8, 4)); // no copy
    // The first two cases ask for the same path with the preference off and then on, so the full
    // size texture cached by the first must not be returned for the second.
    struct {
        bool prefer;
        const char* path;
        int width;
    } cases[] = {{false, "sprites/day", 8}, {true, "sprites/day", 4}, {true, "sprites/sky", 8}};
    for (const auto& c : cases) {
        // The preference holds for the whole process and stays as the last case left it, which is
        // why it is set back to false at the end.
        prefer_half_size_pictures(c.prefer);
        const auto t = load_texture(c.path);
        EXPECT_FALSE(t->is_fallback()) << c.path;
        EXPECT_EQ(t->width(), c.width) << c.path << (c.prefer ? " preferring half size" : "");
    }
    // The copy stands on its own: its pixels, let go after an upload, come back from its own file.
    prefer_half_size_pictures(true);
    const auto half = load_texture("sprites/day");
    // Telling the texture that it was uploaded lets its pixels go. The next call to picture()
    // reads the file again, and a width of 4 and not 8 shows that it was the half size one.
    half->uploaded();
    EXPECT_FALSE(half->holds_pixels());
    EXPECT_EQ(half->picture().width, 4);
    prefer_half_size_pictures(false);
}

} // namespace

namespace {

// Every sheet the content build made reads cleanly: the packer and this reader agree on the format.
TEST(shipped_sprite_sheets, read_without_refused_lines)
{
    // This is the real resource folder and not a temporary one, since the fixture above puts the
    // root back after each of its tests.
    const std::filesystem::path root = engine::res::root();
    int sheets = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".sprites") continue;
        std::filesystem::path png = entry.path();
        png.replace_extension(".png");
        std::string reason;
        const auto picture = engine::gfx::decode_image(engine::device::read_file(png), &reason);
        // The picture's size is needed below, so a sheet whose picture cannot be decoded ends the
        // test here.
        ASSERT_TRUE(picture) << png << ": " << reason;
        std::vector<engine::gfx::sprite_list_error> errors;
        // Passing the real picture's size means that a rectangle reaching beyond its edges is also
        // reported.
        const auto sprites = engine::gfx::parse_sprite_list(engine::device::read_file(entry.path()), picture->width,
                                                            picture->height, errors);
        // Each refused line is reported with its file and line, and the walk goes on, so one run
        // lists them all.
        for (const auto& e : errors) ADD_FAILURE() << entry.path() << ":" << e.line << ": " << e.message;
        EXPECT_FALSE(sprites.empty()) << entry.path();
        ++sheets;
    }
    // The number of sheets goes into the test report, where it shows how much this run covered.
    RecordProperty("sheets", sheets);
}

} // namespace

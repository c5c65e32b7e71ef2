// Sheet packing and the ".sprites" list: placement, copied pixels, extruded edges, errors.
#include <gtest/gtest.h>

#include <cstring>

#include "sprite_pack/pack.hpp"

namespace {

// Red identifies the sprite, and green changes from pixel to pixel so that a shifted copy shows.
// In a picture 100 wide, rows 0 to 3 start with green 0, 100, 200 and 49.
art::image solid(int w, int h, std::uint8_t shade)
{
    art::image img{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        img.rgba.insert(img.rgba.end(), {shade, static_cast<std::uint8_t>(i % 251), 0, 255});
    return img;
}

// Does no range check, so callers keep x and y inside the picture. The pointer is valid only while
// the picture's pixels stay in place.
const std::uint8_t* pixel(const art::image& img, int x, int y)
{
    return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

TEST(SpritePack, PlacesEverySpriteApartWithItsPixelsAndExtrudedEdges)
{
    std::vector<art::pack_input> inputs;
    // Wide, tall, square and single-pixel pictures; in the 1 by 1 case all of the frame comes from
    // one pixel.
    const int sizes[][2] = {{100, 30}, {7, 90}, {64, 64}, {1, 1}, {200, 12}, {33, 33}};
    for (int i = 0; i < 6; ++i)
        inputs.push_back({std::string(1, static_cast<char>('a' + i)),
                          solid(sizes[i][0], sizes[i][1], static_cast<std::uint8_t>(10 * i + 5))});
    // Only this sprite has a border, and its four numbers differ, so `top` cannot pass with
    // another side's value.
    inputs[2].has_border = true;
    inputs[2].left = 8;
    inputs[2].bottom = 9;
    inputs[2].right = 10;
    inputs[2].top = 11;
    // The frame width is passed explicitly because the checks below use the number 2 for it.
    const auto sheet = art::pack_sprites(inputs, 2, 2);

    // Fatal on mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(sheet.rects.size(), inputs.size());
    EXPECT_EQ(sheet.picture.height % 4, 0);
    // Holds because these pictures fit well below the widest sheet, where a packing taller than
    // wide is not accepted.
    EXPECT_LE(sheet.picture.height, sheet.picture.width);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto& r = sheet.rects[i];
        EXPECT_EQ(r.name, inputs[i].name);
        EXPECT_EQ(r.width, inputs[i].picture.width);
        EXPECT_EQ(r.height, inputs[i].picture.height);
        // Leaves room for the frame on the left and top; the two checks after these do the same
        // for the right and bottom.
        EXPECT_GE(r.x, 2);
        EXPECT_GE(r.y, 2);
        EXPECT_LE(r.x + r.width + 2, sheet.picture.width);
        EXPECT_LE(r.y + r.height + 2, sheet.picture.height);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                ASSERT_EQ(0, std::memcmp(pixel(sheet.picture, r.x + x, r.y + y), pixel(inputs[i].picture, x, y), 4))
                    << r.name << " at " << x << "," << y;
        // The extruded frame repeats the nearest edge pixel.
        EXPECT_EQ(0, std::memcmp(pixel(sheet.picture, r.x - 2, r.y - 1), pixel(inputs[i].picture, 0, 0), 4));
        // One past the right edge is the outer of the two frame columns, which must still repeat
        // the last pixel of its row.
        EXPECT_EQ(0, std::memcmp(pixel(sheet.picture, r.x + r.width + 1, r.y + r.height - 1),
                                 pixel(inputs[i].picture, r.width - 1, r.height - 1), 4));
        // No two sprites, with their extruded frames, touch.
        for (size_t j = 0; j < i; ++j) {
            const auto& o = sheet.rects[j];
            // Both rectangles are grown by the frame. One free axis is enough, and equality is
            // allowed because the right and bottom limits are exclusive. With j below i, each pair
            // is tested once.
            const bool apart = r.x + r.width + 2 <= o.x - 2 || o.x + o.width + 2 <= r.x - 2 ||
                               r.y + r.height + 2 <= o.y - 2 || o.y + o.height + 2 <= r.y - 2;
            EXPECT_TRUE(apart) << r.name << " overlaps " << o.name;
        }
    }
    EXPECT_TRUE(sheet.rects[2].has_border);
    EXPECT_EQ(sheet.rects[2].top, 11);
    EXPECT_FALSE(sheet.rects[0].has_border);
}

TEST(SpritePack, RefusesDuplicateNamesAndPicturesTooLargeForAnySheet)
{
    EXPECT_THROW(art::pack_sprites({{"a", solid(4, 4, 1)}, {"a", solid(4, 4, 2)}}), std::runtime_error);
    // With its margin the picture needs 306 pixels, so widths 64, 128 and 256 all fail; the next
    // doubling passes the limit of 256 and throws.
    EXPECT_THROW(art::pack_sprites({{"big", solid(300, 300, 1)}}, 2, 2, 256), std::runtime_error);
}

TEST(SpriteList, RoundTripsRectanglesAndBorders)
{
    // The second entry gives no border, so the written line ends after the size and must read back
    // with has_border false.
    std::vector<art::sprite_rect> rects{{"panel", 4, 8, 96, 64, true, 10, 11, 12, 13}, {"dot", 0, 0, 1, 1}};
    // The header text "test" is written as a comment line, which the parser has to skip.
    const auto back = art::parse_sprite_list(art::format_sprite_list(rects, "test"), "mem");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "panel");
    EXPECT_EQ(back[0].x, 4);
    EXPECT_EQ(back[0].y, 8);
    EXPECT_EQ(back[0].width, 96);
    EXPECT_EQ(back[0].height, 64);
    EXPECT_TRUE(back[0].has_border);
    EXPECT_EQ(back[0].left, 10);
    EXPECT_EQ(back[0].bottom, 11);
    EXPECT_EQ(back[0].right, 12);
    EXPECT_EQ(back[0].top, 13);
    EXPECT_FALSE(back[1].has_border);
}

TEST(SpriteList, NamesTheLineOfEveryMalformedEntry)
{
    const char* bad[] = {
        "a 1 2 3\n",                   // too few numbers
        "a 0 0 0 5\n",                 // empty
        "a 0 0 10 10 frame 1 1 1 1\n", // not a number
        "a 0 0 10 10 1 1 1\n",         // three of the four border numbers
        "a 0 0 10 10 6 0 6 0\n",       // border wider than the sprite
        "a 0 0 10 10 1 1 1 1 x\n",     // trailing text
        "a 0 0 10 10 1 1 1 1.5\n",     // not an integer
    };
    for (const char* text : bad) {
        const std::string all = std::string("# header\nok 0 0 4 4\n") + text;
        try {
            art::parse_sprite_list(all, "sheet.sprites");
            // Reached only when parsing did not throw. It records a failure without stopping, so
            // the other entries are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            // Checks the origin and line number but not the reason, so the wording of messages can
            // change freely.
            EXPECT_NE(std::string(e.what()).find("sheet.sprites:3:"), std::string::npos) << e.what();
        }
    }
    // The comment-only and empty lines give no entry, and the last line is cut at '#' to leave "x
    // 1 2 3 4".
    EXPECT_EQ(art::parse_sprite_list("  # only a comment\n\nx 1 2 3 4 # trailing comment\n", "m").size(), 1u);
}

} // namespace

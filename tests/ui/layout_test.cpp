// Rectangle layout against hand-computed corners, canvas scaling on several screens, the safe area.
#include "ui_fixture.hpp"

namespace ui_test {
namespace {

// Anchors and pivot are fractions, of the parent and of the rectangle itself. Position and
// size_delta are in canvas units, which equal screen pixels only when the canvas scale is 1.
struct corner_case {
    const char* what;
    glm::vec2 screen;
    glm::vec2 anchor_min, anchor_max, pivot, position, size_delta;
    glm::vec2 lower_left, upper_right; // expected, in screen pixels
};

class layout_test : public ui_fixture {};

// Each size is the anchored span plus size_delta: with margins it is 1080 - 40 = 1040 wide,
// centred at x 20..1060. In the top-right case the pivot lands on (1080 - 20, 1920 - 30) = (1060,
// 1890), and the box extends 100 x 50 down and left from it. On the half screen the same offsets
// are scaled by 0.5, giving (530, 945).
TEST_F(layout_test, corners_follow_anchors_pivot_position_and_size)
{
    const corner_case cases[] = {
        {"centred box", {1080, 1920}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"pivot lower-left at the centre",
         {1080, 1920},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {540, 960},
         {740, 1060}},
        {"top-right corner, pivot there, pulled in",
         {1080, 1920},
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {960, 1840},
         {1060, 1890}},
        {"stretched with margins",
         {1080, 1920},
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -100},
         {20, 50},
         {1060, 1870}},
        {"bottom strip", {1080, 1920}, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 200}, {0, 10}, {1080, 210}},
        {"half screen: everything halves",
         {540, 960},
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {480, 920},
         {530, 945}},
        // 1080x2280: the factor stays 1 (width), the canvas is 2280 high.
        {"tall phone, top bar", {1080, 2280}, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {0, 2130}, {1080, 2280}},
        {"tall phone, centred",
         {1080, 2280},
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {1080, 1920},
         {0, 180},
         {1080, 2100}},
        // A landscape window: factor 1080/1920, the canvas is 3413 units wide; a centred reference-size
        // panel stays whole in the middle.
        {"landscape window",
         {1920, 1080},
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {1080, 1920},
         {656.25f, 0},
         {1263.75f, 1080}},
    };
    for (const corner_case& c : cases) {
        // The size is set per case because the canvas scale and the root's extent follow from it.
        ui::set_screen_size(c.screen);
        scene::object& o = rect("r", nullptr, c.anchor_min, c.anchor_max, c.pivot, c.position, c.size_delta);
        const auto corners = o.get_component<ui::rect_transform>()->world_corners();
        EXPECT_NEAR(corners[0].x, c.lower_left.x, 1e-2) << c.what;
        EXPECT_NEAR(corners[0].y, c.lower_left.y, 1e-2) << c.what;
        EXPECT_NEAR(corners[2].x, c.upper_right.x, 1e-2) << c.what;
        EXPECT_NEAR(corners[2].y, c.upper_right.y, 1e-2) << c.what;
        // Corner order: lower-left, upper-left, upper-right, lower-right.
        EXPECT_NEAR(corners[1].x, c.lower_left.x, 1e-2) << c.what;
        EXPECT_NEAR(corners[1].y, c.upper_right.y, 1e-2) << c.what;
        EXPECT_NEAR(corners[3].x, c.upper_right.x, 1e-2) << c.what;
        EXPECT_NEAR(corners[3].y, c.lower_left.y, 1e-2) << c.what;
        // Removes the rectangle so that the cases do not pile up under the root.
        w.destroy(o);
    }
}

// The window spans x 140..940 and y 660..1260, so Close, pinned to its top-right corner, ends at
// (940, 1260).
TEST_F(layout_test, children_lay_out_inside_parents_and_follow_their_scale)
{
    scene::object& panel = rect("Window", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {800, 600});
    scene::object& close = rect("Close", &panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    auto& close_rect = *close.get_component<ui::rect_transform>();
    EXPECT_NEAR(close_rect.world_corners()[2].x, 940, 1e-3);
    EXPECT_NEAR(close_rect.world_corners()[2].y, 1260, 1e-3);
    // The window pass scales the panel about its pivot: the child comes along.
    panel.set_local_scale(glm::vec3(0.5f));
    // At half scale the window spans x 340..740, and the 100-unit child shrinks with it to 50
    // pixels, x 690..740.
    EXPECT_NEAR(close_rect.world_corners()[2].x, 740, 1e-3);
    EXPECT_NEAR(close_rect.world_corners()[0].x, 690, 1e-3);
    // Objects without a rectangle pass their parent's on.
    scene::object& group = w.create("Group", &panel);
    scene::object& inner = rect("Inner", &group, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // The size is in the rectangle's own units, so the window's scale of 0.5 does not show in it.
    EXPECT_EQ(inner.get_component<ui::rect_transform>()->size(), glm::vec2(800, 600));
}

TEST_F(layout_test, setting_size_and_world_position_round_trips)
{
    scene::object& panel = rect("Panel", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-80, -80});
    auto& r = *panel.get_component<ui::rect_transform>();
    // With stretched anchors size_delta is added to the parent's 1080 x 1920, so the requested
    // size cannot simply be stored there: 500 wide means a delta of -580.
    r.set_size({500, 300});
    EXPECT_NEAR(r.size().x, 500, 1e-3);
    EXPECT_NEAR(r.size().y, 300, 1e-3);
    scene::object& hand = rect("Hand", &panel, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {10, 10});
    auto& hr = *hand.get_component<ui::rect_transform>();
    ui::set_screen_size({540, 960}); // positions are screen pixels whatever the canvas scale
    // The hand is anchored to the panel's lower-left corner, so a screen position has to be
    // converted through both the parent's place and the halved canvas scale.
    hr.set_world_position({100, 200});
    EXPECT_NEAR(hand.position().x, 100, 1e-3);
    EXPECT_NEAR(hand.position().y, 200, 1e-3);
    // The pivot is in the middle, so the rectangle's centre coincides with the position.
    EXPECT_NEAR(hr.world_rect().center().x, 100, 1e-3);
}

TEST(safe_area, defaults_to_the_screen_and_is_cut_to_it)
{
    engine::ui::set_screen_size({1080, 2280});
    engine::ui::clear_safe_area();
    EXPECT_EQ(engine::ui::safe_area(), (engine::ui::pixel_rect{0, 0, 1080, 2280}));
    engine::ui::set_safe_area({0, 80, 1080, 2120});
    EXPECT_EQ(engine::ui::safe_area(), (engine::ui::pixel_rect{0, 80, 1080, 2120}));
    // Each side is cut separately: x -10..1990 becomes 0..1080, and y 100..5100 becomes 100..2280,
    // a height of 2180.
    engine::ui::set_safe_area({-10, 100, 2000, 5000});
    EXPECT_EQ(engine::ui::safe_area(), (engine::ui::pixel_rect{0, 100, 1080, 2180}));
    // A side notch of a phone held sideways.
    engine::ui::set_screen_size({2280, 1080});
    engine::ui::set_safe_area({90, 0, 2100, 1080});
    EXPECT_EQ(engine::ui::safe_area(), (engine::ui::pixel_rect{90, 0, 2100, 1080}));
    // Nothing left (an empty report, or an area wholly off the screen): the whole screen, not a
    // UI squeezed to nothing.
    for (engine::ui::pixel_rect empty : {engine::ui::pixel_rect{0, 0, 0, 0}, engine::ui::pixel_rect{100, 80, 0, 900},
                                         engine::ui::pixel_rect{3000, 0, 500, 1080}}) {
        // The three areas are empty in different ways: no size at all, no width, and a left edge
        // at 3000 on a screen 2280 wide.
        engine::ui::set_safe_area(empty);
        EXPECT_EQ(engine::ui::safe_area(), (engine::ui::pixel_rect{0, 0, 2280, 1080})) << empty.x << " " << empty.width;
    }
    // Screen size and safe area are global and outlast the test, so both are put back for whatever
    // runs next.
    engine::ui::clear_safe_area();
    engine::ui::set_screen_size({1080, 1920});
}

// The scale is the smaller of width / 1080 and height / 1920, so the other direction gets spare
// units. For 800 x 800 that is 800 / 1920, which makes the canvas 1920 x 1920; for 3000 x 500 the
// canvas becomes 11520 x 1920.
TEST(canvas_scaling, keeps_the_reference_layout_whole_on_any_window)
{
    const glm::vec2 screens[] = {{1080, 1920}, {720, 1280}, {1080, 2400}, {1920, 1080}, {800, 800}, {3000, 500}};
    for (glm::vec2 s : screens) {
        const glm::vec2 canvas = engine::ui::canvas_size(s);
        EXPECT_GE(canvas.x, 1080 - 1e-2) << s.x << "x" << s.y;
        EXPECT_GE(canvas.y, 1920 - 1e-2) << s.x << "x" << s.y;
        // Size and scale must agree: canvas units times the scale give back the screen's pixels.
        EXPECT_NEAR(canvas.x * engine::ui::canvas_scale(s), s.x, 1e-2);
        // One of the two directions fits exactly.
        EXPECT_TRUE(std::abs(canvas.x - 1080) < 1e-2 || std::abs(canvas.y - 1920) < 1e-2);
    }
}

} // namespace
} // namespace ui_test

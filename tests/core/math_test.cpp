// The math and helper tables: clamping, interpolation, boxes, calendar arithmetic, digit grouping,
// number parsing, random ranges and the camera conversions of screen points and UI rectangles.
#include "core/helpers.hpp"
#include "core/math.hpp"
#include "core/parse_error.hpp"
#include "engine/device/system_info.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using namespace endfall;

// Checks the functions of math:: and helpers:: against fixed expectations, mostly as rows of input
// and result that print the failing input. The early tests are plain arithmetic. The test of
// random ranges draws from a generator shared by the whole process, so it seeds it first. The
// conversion tests begin with a camera built by hand, with sizes round enough to work out on
// paper. The last one gets the same numbers through the current world's camera, which needs the
// world made current and the screen size set beforehand.
TEST(math, linstep_never_divides_by_zero)
{
    struct row {
        float edge0, edge1, x, expected;
    };
    // The row 2, 4, 3 is the ordinary case: (3 - 2) / (4 - 2) = 0.5. For the reversed pair 3, 1
    // plain division would also give 0.5 at x = 2, yet 0 is expected there and 1 just above edge0.
    const row rows[] = {
        {0, 1, 0.5f, 0.5f},  {0, 1, -1, 0},      {0, 1, 2, 1}, {2, 4, 3, 0.5f}, {2, 2, 2, 0}, // equal edges: 0 at edge0
        {2, 2, 2.00002f, 1},                     // and 1 once x passes it by 1e-5
        {3, 1, 2, 0},        {3, 1, 3.0001f, 1}, // reversed edges behave like equal ones
    };
    for (const row& r : rows)
        EXPECT_FLOAT_EQ(math::linstep(r.edge0, r.edge1, r.x), r.expected) << r.edge0 << " " << r.edge1 << " " << r.x;
}

TEST(math, lerp_clamps_its_factor)
{
    // A factor outside 0 to 1 counts as the nearer end: 1.5 gives 10 rather than 15, and -1 gives
    // 0 rather than -10.
    const std::pair<float, float> rows[] = {{1.5f, 10}, {-1, 0}, {0.25f, 2.5f}, {1, 10}, {0, 0}};
    for (const auto& [f, expected] : rows) EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, f), expected) << f;
    EXPECT_EQ(math::lerp(glm::vec2(0, 10), glm::vec2(10, 0), 2.0f), glm::vec2(10, 0));
    EXPECT_EQ(math::lerp(glm::vec2(0, 10), glm::vec2(10, 0), 0.5f), glm::vec2(5, 5));
    // The fourth components differ too, 1 against 0, so a lerp that left alpha alone would fail at
    // the half-way point.
    const glm::vec4 black(0, 0, 0, 1), red(1, 0, 0, 0);
    EXPECT_EQ(math::lerp(black, red, 0.5f), glm::vec4(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(math::lerp(black, red, -3.0f), black);
}

TEST(math, clamp_frac_and_friends)
{
    // With minimum 3 and maximum 1 the lower bound must be applied last: 5 is capped to 1, then
    // raised to 3. The other order would end at 1, and std::clamp leaves reversed bounds
    // undefined.
    EXPECT_FLOAT_EQ(math::clamp(5.0f, 3.0f, 1.0f), 3.0f) << "reversed bounds give the minimum";
    EXPECT_EQ(math::clamp(5, 3, 1), 3);
    EXPECT_EQ(math::clamp(0, 1, 2), 1);
    EXPECT_EQ(math::clamp(7, 1, 2), 2);
    EXPECT_FLOAT_EQ(math::saturate(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(math::saturate(-0.5f), 0.0f);

    // The fraction is the distance from the next lower whole number, so -0.25 gives 0.75 because
    // it lies that far above -1.
    const std::pair<float, float> fracs[] = {{-0.25f, 0.75f}, {1.75f, 0.75f}, {3, 0}, {-2, 0}, {0.5f, 0.5f}};
    for (const auto& [value, expected] : fracs) EXPECT_FLOAT_EQ(math::frac(value), expected) << value;
    // -1e-10 + 1 is nearer to 1 than to the float just below it, so a bare value minus floor would
    // return exactly 1 and break the half-open range.
    EXPECT_LT(math::frac(-1e-10f), 1.0f) << "stays below 1 where the subtraction rounds up";

    // 7591987856 fits no 32-bit int and is not exact as a float, so narrowing the arguments on the
    // way would change the result.
    EXPECT_EQ(math::max(std::int64_t{7591987856}, std::int64_t{2}), 7591987856);
    EXPECT_EQ(math::min(std::int64_t{-7591987856}, std::int64_t{2}), -7591987856);
    EXPECT_EQ(math::max(-3, 2), 2);
    EXPECT_FLOAT_EQ(math::min(-3.5f, 2.0f), -3.5f);
    EXPECT_FLOAT_EQ(math::pow(2.0f, 10.0f), 1024.0f);
    EXPECT_FLOAT_EQ(math::squared_distance({0, 0}, {3, 4}), 25);
    EXPECT_FLOAT_EQ(math::distance({1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(math::sin(math::half_pi), 1.0f);
    EXPECT_NEAR(math::cos(math::pi), -1.0f, 1e-6f);
    // Compared exactly: the constants are pinned to these short decimals, and a more precise pi
    // would fail here.
    EXPECT_EQ(math::pi, 3.14159f);
    EXPECT_EQ(math::pi_x2, 6.28318f);
    EXPECT_EQ(math::half_pi, 1.570795f);
}

TEST(math, bbox2d_extends_in_place)
{
    // A box of one point, the usual start for growing bounds. (-1, 5) widens it to (-1, 2)..(1,
    // 5), then (3, 0) to (-1, 0)..(3, 5).
    math::bbox2d box(glm::vec2(1, 2), glm::vec2(1, 2));
    EXPECT_EQ(box.size_x(), 0);
    EXPECT_EQ(box.size_y(), 0);
    math::bbox2d& shared = box;
    shared.extend({-1, 5});
    shared.extend({3, 0});
    EXPECT_EQ(box.min, glm::vec2(-1, 0));
    EXPECT_EQ(box.max, glm::vec2(3, 5));
    EXPECT_EQ(box.center(), glm::vec2(1, 2.5f));
    // The rect holds a corner and a size, not two corners: 3 - (-1) = 4 wide and 5 - 0 = 5 high.
    EXPECT_EQ(box.get_rect(), (engine::gfx::rect{-1, 0, 4, 5}));

    // The constructor keeps its corners in the order given, so a size can be negative: 1 - 4 = -3.
    const math::bbox2d inverted(4, 4, 1, 2);
    EXPECT_EQ(inverted.size_x(), -3);
    EXPECT_EQ(inverted.size_y(), -2);
}

TEST(math, shuffle_permutes_in_place)
{
    std::vector<int> one{42};
    math::shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    std::vector<int> none;
    math::shuffle(none);
    EXPECT_TRUE(none.empty());

    std::vector<int> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 0);
    std::vector<int> shuffled = hundred;
    math::shuffle(shuffled);
    // An unchanged order is possible in principle, but at 1 in 100! it will not be met. Sorting
    // back to the original then proves that nothing was lost or duplicated.
    EXPECT_NE(shuffled, hundred);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, hundred);

    // Every order of three elements turns up (each has a 1-in-6 chance per shuffle).
    std::set<std::vector<char>> orders;
    // A given order stays away for 600 shuffles with chance (5/6)^600, about 3e-48, so the test
    // can do without a seed.
    for (int i = 0; i < 600; ++i) {
        std::vector<char> abc{'a', 'b', 'c'};
        math::shuffle(abc);
        orders.insert(abc);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(helpers, calendar_arithmetic)
{
    struct row {
        int days, years, months;
    };
    // A year is 365 days and a month 30, without leap years. 1000 days are 2 years and 270 days,
    // hence 9 months. The rest can reach 12 months: 364 / 30 = 12 while the year is still
    // incomplete.
    const row rows[] = {{0, 0, 0},    {29, 0, 0},  {30, 0, 1},  {364, 0, 12},
                        {360, 0, 12}, {365, 1, 0}, {730, 2, 0}, {1000, 2, 9}};
    for (const row& r : rows) {
        EXPECT_EQ(helpers::full_years_in_days(r.days), r.years) << r.days;
        EXPECT_EQ(helpers::rest_months(r.days), r.months) << r.days;
    }
}

TEST(helpers, add_spaces_groups_digits)
{
    // Groups of three are split off from the right, three spaces at most, so the thirteen-digit
    // row keeps 1234 together in front. Characters are counted, not digits, which is why the minus
    // sign forms a group of its own.
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"7", "7"},
        {"123", "123"},
        {"1000", "1 000"},
        {"12345", "12 345"},
        {"1000000", "1 000 000"},
        {"7591987856", "7 591 987 856"},
        {"1234567890123", "1234 567 890 123"},
        {"-123", "- 123"},
    };
    for (const auto& [input, expected] : rows) EXPECT_EQ(helpers::add_spaces(input), expected) << input;
}

TEST(helpers, string_to_float_is_locale_independent)
{
    // Outer spaces are ignored and commas are taken as grouping, never as the decimal point.
    EXPECT_FLOAT_EQ(helpers::string_to_float(" -1,234.5 "), -1234.5f);
    EXPECT_FLOAT_EQ(helpers::string_to_float("2.5e2"), 250.0f);
    try {
        // The error has to quote the text as it was passed in, with the comma still in it.
        helpers::string_to_float("2,5x");
        ADD_FAILURE() << "no error";
    } catch (const parse_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"2,5x\""), std::string::npos) << error.what();
    }
}

TEST(helpers, random_ranges_come_from_the_seeded_shared_generator)
{
    // The fixed seed also keeps the coverage check below steady: a given value is missed by 500
    // draws with chance (49/50)^500, so an unseeded run would miss one of the 50 about once in 500
    // runs.
    engine::device::seed_shared_random(77);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int value = helpers::random(25, 75);
        ASSERT_GE(value, 25);
        ASSERT_LT(value, 75);
        first.push_back(value);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 50u) << "every value of [25, 75) turns up in 500 draws";
    // Unlike the int form, the float form may return its upper bound, hence LE here.
    for (int i = 0; i < 500; ++i) {
        const float value = helpers::random(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
    }
    // Equal bounds leave a half-open range empty, and the bound itself is the answer.
    EXPECT_EQ(helpers::random(5, 5), 5);
    EXPECT_EQ(helpers::random(2.5f, 2.5f), 2.5f);

    // The float draws have moved the generator on, so only seeding again can bring back the first
    // 500 numbers.
    engine::device::seed_shared_random(77);
    for (int expected : first) ASSERT_EQ(helpers::random(25, 75), expected) << "the same seed repeats the draws";
}

TEST(helpers, time_in_ms_counts_from_local_midnight)
{
    // The clock is read before the tested call, so ms can only be later than expected. Expected
    // holds whole seconds: 01:02:03 is 3723000, and ms may add up to 999 plus the time between the
    // readings.
    const engine::device::local_date_time now = engine::device::local_time();
    const std::int32_t ms = helpers::get_time_in_ms();
    const std::int32_t expected = now.hour * 3600000 + now.minute * 60000 + now.second * 1000;
    ASSERT_GE(ms, 0);
    ASSERT_LT(ms, 86400000);
    // The two readings may straddle a second (or midnight, in which case ms is small).
    EXPECT_TRUE((ms >= expected && ms < expected + 2000) || ms < 2000) << ms << " vs " << expected;
}

// The orthographic size is half the visible height, so 100 pixels show 10 units: 10 pixels per
// unit, and 20 units across. The screen centre (100, 50) falls on the camera's position (10, 20).
engine::gfx::camera orthographic_camera()
{
    engine::gfx::camera camera;
    camera.m_orthographic = true;
    camera.m_orthographic_size = 5;
    camera.m_position = {10, 20, -10};
    camera.m_screen_size = {200, 100};
    return camera;
}

TEST(helpers, screen_points_convert_through_the_camera)
{
    const engine::gfx::camera camera = orthographic_camera();
    // For (150, 50) the point is 50 pixels right of the centre, 5 units, so x = 10 + 5 = 15 and y
    // stays 20.
    const std::pair<glm::vec2, glm::vec2> world[] = {
        {{100, 50}, {10, 20}}, {{200, 100}, {20, 25}}, {{0, 0}, {0, 15}}, {{150, 50}, {15, 20}}};
    for (const auto& [screen, expected] : world) {
        const glm::vec2 got = helpers::screen_to_world_2d(camera, screen);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
    }
    // Viewport coordinates are shares of the screen size, 50 / 200 and 75 / 100; the camera's
    // position plays no part.
    const glm::vec2 viewport = helpers::screen_to_viewport_2d(camera, {50, 75});
    EXPECT_NEAR(viewport.x, 0.25f, 1e-6f);
    EXPECT_NEAR(viewport.y, 0.75f, 1e-6f);
}

TEST(helpers, ui_rectangle_bounds)
{
    // Corners as the UI reports them: lower-left, upper-left, upper-right, lower-right.
    const std::array<glm::vec3, 4> corners{glm::vec3(150, 50, 0), glm::vec3(150, 100, 0), glm::vec3(200, 100, 0),
                                           glm::vec3(200, 50, 0)};
    const math::bbox2d screen = helpers::rect_transform_screen_bound(corners);
    EXPECT_EQ(screen.min, glm::vec2(150, 50));
    EXPECT_EQ(screen.max, glm::vec2(200, 100));

    const engine::gfx::camera flat = orthographic_camera();
    // The corners go through the same conversion as single points: (150, 50) becomes (15, 20) and
    // (200, 100) becomes (20, 25).
    const math::bbox2d world = helpers::rect_transform_world_bound(flat, corners, false);
    EXPECT_NEAR(world.min.x, 15, 1e-4f);
    EXPECT_NEAR(world.min.y, 20, 1e-4f);
    EXPECT_NEAR(world.max.x, 20, 1e-4f);
    EXPECT_NEAR(world.max.y, 25, 1e-4f);
    const math::bbox2d viewport = helpers::rect_transform_viewport_bound(flat, corners);
    EXPECT_NEAR(viewport.min.x, 0.75f, 1e-6f);
    EXPECT_NEAR(viewport.max.y, 1.0f, 1e-6f);

    // Through a perspective camera the far plane spans a much wider box than depth 1.
    engine::gfx::camera perspective;
    perspective.m_screen_size = {200, 100};
    perspective.m_far = 100;
    const std::array<glm::vec3, 4> whole{glm::vec3(0, 0, 0), glm::vec3(0, 100, 0), glm::vec3(200, 100, 0),
                                         glm::vec3(200, 0, 0)};
    // The last argument chooses the far plane over depth 1. The visible width grows in proportion
    // to depth, so with m_far at 100 the ratio is 100 / 1 whatever the field of view.
    const math::bbox2d near_box = helpers::rect_transform_world_bound(perspective, whole, false);
    const math::bbox2d far_box = helpers::rect_transform_world_bound(perspective, whole, true);
    EXPECT_NEAR(far_box.size_x() / near_box.size_x(), 100.0f, 1e-2f);
    EXPECT_NEAR(far_box.size_y() / near_box.size_y(), 100.0f, 1e-2f);
}

TEST(helpers, main_camera_forms_use_the_current_worlds_camera)
{
    engine::ui::register_components(engine::scene::registry());
    engine::ui::set_screen_size({200, 100});
    {
        engine::scene::world empty;
        empty.make_current();
        // The expected result comes from a default-constructed camera, so the test holds no copy
        // of the default values.
        const engine::gfx::camera fallback;
        EXPECT_EQ(helpers::screen_to_world_2d({30, 40}), helpers::screen_to_world_2d(fallback, {30, 40}))
            << "without a camera a default one answers";
        empty.destroy_all();
        empty.end_frame();
    }

    engine::scene::world w;
    w.make_current();
    engine::scene::object& eye = w.create("Main Camera");
    auto& camera = eye.add_component<engine::gfx::camera_component>();
    camera.m_orthographic = true;
    camera.m_orthographic_size = 5;
    camera.m_screen_size = {200, 100};
    // The position is set on the object, not in the camera's m_position, and the conversions below
    // must pick it up.
    eye.set_position({10, 20, -10});
    // Comparing addresses shows that the component itself is returned, not a copy. The cast makes
    // both pointers refer to the camera base.
    EXPECT_EQ(&helpers::main_camera(), static_cast<const engine::gfx::camera*>(&camera));

    const glm::vec2 corner = helpers::screen_to_world_2d({200, 100});
    EXPECT_NEAR(corner.x, 20, 1e-4f);
    EXPECT_NEAR(corner.y, 25, 1e-4f);
    const glm::vec2 viewport = helpers::screen_to_viewport_2d({50, 75});
    EXPECT_NEAR(viewport.x, 0.25f, 1e-6f);
    EXPECT_NEAR(viewport.y, 0.75f, 1e-6f);

    engine::scene::object& ui_root = w.create("UI");
    ui_root.add_component<engine::ui::canvas>();
    engine::scene::object& panel = w.create("Panel", &ui_root);
    auto& rect = panel.add_component<engine::ui::rect_transform>();
    rect.anchored_position = {30, 10};
    rect.size_delta = {40, 20};
    // The layout is applied before the rectangle is read, so the values just set are in it.
    rect.apply_layout();

    // Expected values are taken from the laid-out rectangle instead of being written out, so the
    // test does not depend on how the canvas scales the panel.
    const engine::ui::rect2 on_screen = rect.world_rect();
    ASSERT_GT(on_screen.size.x, 0);
    ASSERT_GT(on_screen.min.x, 0) << "the panel sits off the lower-left corner, so a wrong origin shows";
    const math::bbox2d screen = helpers::rect_transform_screen_bound(rect);
    EXPECT_NEAR(screen.min.x, on_screen.min.x, 1e-3f);
    EXPECT_NEAR(screen.max.y, on_screen.max().y, 1e-3f);
    const math::bbox2d world = helpers::rect_transform_world_bound(rect, false);
    const glm::vec2 world_min = helpers::screen_to_world_2d(on_screen.min);
    EXPECT_NEAR(world.min.x, world_min.x, 1e-3f);
    EXPECT_NEAR(world.min.y, world_min.y, 1e-3f);
    const math::bbox2d in_viewport = helpers::rect_transform_viewport_bound(rect);
    EXPECT_NEAR(in_viewport.max.x, on_screen.max().x / 200, 1e-5f);
    EXPECT_NEAR(in_viewport.max.y, on_screen.max().y / 100, 1e-5f);

    w.destroy_all();
    w.end_frame();
    // The screen size does not belong to the world and would stay at 200 by 100 for later tests in
    // this process.
    engine::ui::set_screen_size({1080, 1920});
}

} // namespace

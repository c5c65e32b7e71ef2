// The planet screen in the test host: spawning and expiry, taps, flights and the award, the
// points limit, the status panels and buttons, the death-rate figure, the pause and speed
// controls, the camera drag, the planet's turn and the shader inputs.
#include "planet_host.hpp"

#include "engine/scene/animator.hpp"
#include "model/game.hpp"
#include "screens/planet/event_windows.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace planet_test {
namespace {

using endfall::game;

// These tests drive the planet screen through the host: start() sets up a game in `running` and
// its `screen`, and frame() or frames() advance both by small steps, 30 to a second. A point
// spawns into m_points, ages there, and either expires or moves to m_gathered_points when tapped;
// it pays into the game when its flight ends. Many tests write straight into these lists, into
// m_spawn_rate or into the game's data, and then run a frame so that the screen reacts. Simulated
// touches and keys likewise take effect in the next frame, whereas on_select() acts at once.
class gathering : public planet_host {};

// The game's main camera.
const gfx::camera& camera_of(scene::world& w)
{
    // Neither lookup is checked before it is dereferenced, so the world passed in must hold an
    // active scene with this camera.
    return *w.find("Main Camera")->get_component<gfx::camera_component>();
}

// Checks the timing of the first spawn and the values a fresh point carries, measured against the
// limits of the level being played.
TEST_F(gathering, the_first_point_spawns_after_one_second_then_at_the_drawn_rate)
{
    start();
    frames(30); // one second: the clock reaches 1 in this frame, the spawn is seen in the next
    EXPECT_TRUE(screen->m_points.empty());
    frame();
    ASSERT_EQ(screen->m_points.size(), 1u);
    // Index 1 is the middle of a scenario's three levels; the bounds are read from the game so
    // that tuning the catalogue does not break the test.
    const auto& points = running->m_scenario.difficulty[1].points;
    EXPECT_GE(screen->m_spawn_rate, points.spawn_rate_min);
    EXPECT_LE(screen->m_spawn_rate, points.spawn_rate_max);
    const gathering_ui::point& p = screen->m_points.front();
    EXPECT_GE(p.m_count, 1);
    EXPECT_LE(p.m_count, 3);
    // The point may already have aged by the time it is seen, so two frames, about 0.07 seconds,
    // are allowed below the minimum.
    EXPECT_GE(p.m_lifetime, points.lifetime_min - 2 * frame_dt);
    EXPECT_LE(p.m_lifetime, points.lifetime_max);
    // Local positions lie on a sphere of radius 1 around the planet's centre.
    EXPECT_FLOAT_EQ(glm::length(p.m_local_position), 1.0f);
    ASSERT_TRUE(p.m_texture);
    // 4 % of the view's height, square on screen.
    EXPECT_FLOAT_EQ(p.m_viewport_size.y, 0.04f);
    // Viewport sizes are fractions of the view, so a square marker has unequal x and y: 0.04 x
    // 1920 is 76.8 pixels, and 76.8 / 1080 gives about 0.071 for x.
    EXPECT_FLOAT_EQ(p.m_viewport_size.x * 1080, 0.04f * 1920);
}

TEST_F(gathering, points_spawn_only_where_the_player_sees_and_reaches_them)
{
    // Leaves y from 80 to 1840 usable on the 1920 pixel high screen, which are the bounds checked
    // below.
    ui::set_safe_area({0, 80, 1080, 1760}); // a notch and a home bar
    start();
    running->get_game_data().m_news.clear(); // no news window pausing the game
    const gfx::camera& camera = camera_of(*world);
    int seen = 0;
    // Two minutes of play, long enough to try many random positions.
    for (int i = 0; i < 30 * 120; ++i) {
        const std::size_t before = screen->m_points.size();
        frame();
        // A spawn is noticed by the list growing. The list is emptied after each find, so back()
        // is the new point.
        if (screen->m_points.size() <= before) continue;
        const gathering_ui::point& p = screen->m_points.back();
        ++seen;
        // On the side that faces the camera ...
        const glm::vec3 normal = glm::normalize(p.m_world_position);
        // A cosine above 0.3 keeps the point less than about 73 degrees from facing the camera,
        // clear of the planet's rim where it would be hard to see.
        EXPECT_GT(glm::dot(normal, glm::normalize(camera.position() - p.m_world_position)), 0.3f);
        // ... inside the safe area and clear of the panels, the whole marker.
        const glm::vec2 pixel = pixel_of(p.m_viewport_position);
        // Half of the marker's height of 4 %: 0.02 x 1920 = 38.4 pixels. The centre must therefore
        // lie between 118.4 and 1801.6.
        const float half = 0.02f * 1920;
        EXPECT_GT(pixel.y - half, 80.0f);
        EXPECT_LT(pixel.y + half, 1840.0f);
        // Two opposite corners of the marker are tested, not its centre, so a marker that merely
        // touches a panel with one of them fails.
        EXPECT_FALSE(screen->is_over_panels(pixel + glm::vec2(half, half)));
        EXPECT_FALSE(screen->is_over_panels(pixel - glm::vec2(half, half)));
        screen->m_points.clear(); // keep the points below the limit
    }
    // Guards against a test that passes because nothing spawned, which would leave the checks in
    // the loop unused.
    EXPECT_GT(seen, 20);
}

TEST_F(gathering, live_points_age_and_expire_worth_nothing)
{
    start();
    ASSERT_TRUE(until_a_point());
    const float lifetime = screen->m_points.front().m_lifetime;
    // For example, 2.5 seconds left at 30 frames a second gives 75 frames: after 74 the point must
    // still be there, and after 76 it must be gone.
    const int frames_to_live = static_cast<int>(std::ceil(lifetime / frame_dt));
    screen->m_spawn_rate = 0.0001f; // no second point meanwhile
    frames(frames_to_live - 1);
    EXPECT_EQ(screen->m_points.size(), 1u);
    frames(2);
    EXPECT_TRUE(screen->m_points.empty());
    // Expiry must not pay; the total rises only for points that were gathered.
    EXPECT_EQ(running->num_points(), 0);
}

TEST_F(gathering, nothing_spawns_at_the_gathering_limit_or_while_paused_or_hidden)
{
    struct {
        const char* name;
        std::function<void(game&, gathering_ui&)> setup;
    } cases[] = {
        {"at the limit", [](game& g, gathering_ui&) { g.increase_points(g.m_gathering_limit); }},
        {"paused by a window", [](game& g, gathering_ui&) { g.pause(); }},
        {"paused by the player", [](game&, gathering_ui& s) { s.set_player_paused(true); }},
        {"hidden", [](game&, gathering_ui& s) { s.hide(); }},
    };
    for (const auto& c : cases) {
        // A new game for each case, so that a pause, a full purse or a hidden screen does not
        // carry over into the next one.
        start();
        c.setup(*running, *screen);
        // Twenty seconds, far beyond the first spawn that an undisturbed game shows after one.
        frames(30 * 20);
        EXPECT_TRUE(screen->m_points.empty()) << c.name;
        // Where the game is paused or the screen hidden, the spawn clock itself must stand still.
        // Otherwise the time spent there would count towards the next spawn on return.
        if (running->is_paused() || !screen->is_visible()) {
            EXPECT_EQ(screen->m_time, 0.0f) << c.name;
        }
    }
}

TEST_F(gathering, automatic_gathering_sends_every_new_point_to_the_button)
{
    endfall::adjustment tuning;
    tuning.common.gather_points_automatically = true;
    start("nowadays", tuning);
    // Thirty frames bring the clock to one second and the next one spawns, so the point must leave
    // m_points in the very frame it appears.
    frames(31);
    EXPECT_TRUE(screen->m_points.empty());
    ASSERT_EQ(screen->m_gathered_points.size(), 1u);
    // Four frames last 0.13 seconds, a little more than the tenth of a second a flight takes.
    frames(4);
    EXPECT_GT(running->num_points(), 0);
}

// A live point pinned where the test wants it (projection leaves the position alone while the
// local position is kept facing the camera).
gathering_ui::point point_at(glm::vec2 viewport, int count = 1)
{
    // Viewport position and size are set by hand, so on_select() can be tested without running a
    // frame first. The size matches a real marker, about 0.071 by 0.04, and 100 seconds of life
    // keep the point from expiring during a test.
    gathering_ui::point p;
    p.m_viewport_position = viewport;
    p.m_viewport_size = glm::vec2(0.04f * 1920 / 1080, 0.04f);
    p.m_count = count;
    p.m_lifetime = 100;
    return p;
}

// Fixes the shape and the edge of the tap area by calling on_select() directly with viewport
// coordinates, past touches and panels.
TEST_F(gathering, a_tap_gathers_every_point_within_twice_its_drawn_area)
{
    start();
    const glm::vec2 c(0.5f, 0.5f);
    // This is the marker's full size used as a half extent, which is what makes the area twice the
    // picture: on y the picture reaches 0.02 from its centre, the area 0.04.
    const glm::vec2 half(0.04f * 1920 / 1080, 0.04f);
    struct {
        const char* name;
        glm::vec2 tap;
        bool gathered;
    } cases[] = {
        {"centre", c, true},
        {"outside the picture, inside the area", c + half * 0.9f, true},
        {"just inside on x", c + glm::vec2(half.x * 0.99f, 0), true},
        {"on the edge (strict)", c + glm::vec2(half.x * 1.001f, 0), false},
        {"beyond the area on y", c + glm::vec2(0, half.y * 1.05f), false},
    };
    for (const auto& k : cases) {
        // Both lists are reset, because a hit in one case moves the point and would change the
        // counts of the next.
        screen->m_points = {point_at(c)};
        screen->m_gathered_points.clear();
        screen->on_select(k.tap);
        // A hit moves the point from one list to the other; the two checks together rule out a
        // copy and a loss.
        EXPECT_EQ(screen->m_gathered_points.size(), k.gathered ? 1u : 0u) << k.name;
        EXPECT_EQ(screen->m_points.size(), k.gathered ? 0u : 1u) << k.name;
    }
}

TEST_F(gathering, a_tap_on_overlapping_points_gathers_both_and_they_fly_together)
{
    start();
    // The tap below is 0.01 from the first two on x and 0.005 on y, well inside their areas. The
    // third is 0.39 away, beyond its reach of 0.071.
    screen->m_points = {point_at({0.5f, 0.5f}, 1), point_at({0.52f, 0.51f}, 2), point_at({0.9f, 0.5f}, 3)};
    int clicked = 0;
    screen->m_on_click_on_point = [&] { ++clicked; };
    screen->on_select({0.51f, 0.505f});
    // The callback runs once for each point gathered, not once for the tap.
    EXPECT_EQ(clicked, 2);
    ASSERT_EQ(screen->m_gathered_points.size(), 2u);
    EXPECT_EQ(screen->m_points.size(), 1u);
    EXPECT_EQ(screen->m_points.front().m_count, 3);
    // The position at the moment of the tap is kept, since the flight is drawn between it and the
    // button.
    EXPECT_EQ(screen->m_gathered_points[0].m_saved_viewport_position, glm::vec2(0.5f, 0.5f));
    // Once gathered, the lifetime changes its meaning: the 100 seconds are replaced by 1, which
    // then runs down to 0 over the flight.
    EXPECT_FLOAT_EQ(screen->m_gathered_points[0].m_lifetime, 1.0f);
}

TEST_F(gathering, the_tap_target_is_at_least_48_pixels_of_a_1080_wide_screen)
{
    start();
    gathering_ui::point tiny = point_at({0.5f, 0.5f});
    // Twice this picture would be a target of about two pixels, so the lower bound has to take
    // over.
    tiny.m_viewport_size = glm::vec2(0.001f); // a picture of one pixel
    // Half of 48 pixels as a fraction of the width, about 0.022. The taps below land 22.8 and 25.2
    // pixels from the centre, just inside and just outside.
    const float half_min_x = 24.0f / 1080;
    screen->m_points = {tiny};
    screen->on_select({0.5f + half_min_x * 0.95f, 0.5f});
    EXPECT_EQ(screen->m_gathered_points.size(), 1u);
    screen->m_points = {tiny};
    screen->on_select({0.5f + half_min_x * 1.05f, 0.5f});
    EXPECT_EQ(screen->m_points.size(), 1u);
}

TEST_F(gathering, a_touch_on_any_panel_never_gathers_the_point_behind_it)
{
    start();
    // Nested graphics: the population text on its panel on the top panel on the window.
    for (const char* path : {"TopPanel/PopulationPanel/Population", "TopPanel/DeathRatePanel/Icon", "BottomPanel",
                             "DayPanel/YY", "Controls/SpeedPanel/Speed2/Label"}) {
        // Uses the centre of the nested graphic, so that is_over_panels() must recognise children
        // and not just the panel's own rectangle.
        const glm::vec2 pixel = centre_of(path);
        EXPECT_TRUE(screen->is_over_panels(pixel)) << path;
        // The point lies exactly under the finger, so the panel is the one thing that can keep it
        // from being gathered.
        screen->m_points = {pinned(pixel / glm::vec2(m_screen), 1, true)};
        input::state().touch_down(3, pixel);
        frame();
        input::state().touch_up(3, pixel);
        EXPECT_TRUE(screen->m_gathered_points.empty()) << path;
        // Lets the screen handle the release as well, which must not gather the point either.
        frame();
        EXPECT_EQ(screen->m_points.size(), 1u) << path; // still there, still in reach of a tap elsewhere
        screen->m_points.clear();
        screen->m_gathered_points.clear();
    }
    // Beside the panels the same tap gathers.
    const glm::vec2 pixel = pixel_of({0.5f, 0.5f});
    // Confirms that the spot is free before the tap; otherwise the last check would fail for the
    // wrong reason.
    EXPECT_FALSE(screen->is_over_panels(pixel));
    world->find("Planet")->set_position(glm::vec3(0));
    screen->m_points = {pinned({0.5f, 0.5f})};
    input::state().touch_down(3, pixel);
    frame();
    EXPECT_EQ(screen->m_gathered_points.size(), 1u);
}

// A tap counts in the frame the touch goes down. A finger resting on the screen must not collect
// points that turn up beneath it.
TEST_F(gathering, only_the_frame_a_touch_begins_counts_and_the_mouse_taps_as_a_finger)
{
    start();
    // Both rotations are switched off so that neither the planet's turn nor the held finger shifts
    // the view under the pinned point.
    screen->set_planet_rotating(false);
    screen->set_camera_rotating(false);
    const glm::vec2 pixel = pixel_of({0.5f, 0.5f});
    input::state().touch_down(4, pixel);
    frame();
    // Placed after the frame that handled the press, so by now the touch is merely held.
    screen->m_points = {pinned({0.5f, 0.5f})}; // arrives under the held finger
    frames(3);
    EXPECT_TRUE(screen->m_gathered_points.empty());
    input::state().touch_up(4, pixel);
    frame();

    input::state().touch_down(input::input_state::mouse_source, pixel, true);
    // The press is already recorded but no frame has run since, so the point is in place when the
    // press is handled.
    screen->m_points = {pinned({0.5f, 0.5f})};
    frame();
    EXPECT_EQ(screen->m_gathered_points.size(), 1u);
}

TEST_F(gathering, gathered_points_fly_to_the_button_in_a_tenth_of_a_second_and_pay_on_arrival)
{
    start();
    // Keeps new points from spawning and disturbing the lists and the total during the flight.
    screen->m_spawn_rate = 0.0001f;
    screen->m_points = {point_at({0.3f, 0.6f}, 3)};
    screen->on_select({0.3f, 0.6f});
    // Half of the 0.1 second flight, so the point must be at the midpoint between the tap and the
    // button: the movement is linear.
    frame(0.05f);
    ASSERT_EQ(screen->m_gathered_points.size(), 1u);
    const glm::vec2 halfway = (glm::vec2(0.3f, 0.6f) + screen->m_points_button_position) * 0.5f;
    EXPECT_NEAR(screen->m_gathered_points[0].m_viewport_position.x, halfway.x, 1e-4f);
    EXPECT_NEAR(screen->m_gathered_points[0].m_viewport_position.y, halfway.y, 1e-4f);
    // Payment comes on arrival, so a point in flight is not yet part of the total.
    EXPECT_EQ(running->num_points(), 0);
    // Brings the flight to 0.11 seconds, just past its end.
    frame(0.06f);
    EXPECT_TRUE(screen->m_gathered_points.empty());
    EXPECT_EQ(running->num_points(), 3);
    // The total changed in the frame of the arrival; one more frame gives the label time to show
    // it.
    frame();
    EXPECT_EQ(screen->m_num_points_text->value, "3");
    auto* animator = screen->find_child("GoEvolving1").get_component<scene::animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->current_clip(), nullptr);
    // The arrival also starts the button's animation.
    EXPECT_EQ(animator->current_clip()->name, "points");
}

TEST_F(gathering, a_point_arriving_after_another_reached_the_limit_brings_nothing)
{
    start();
    // Two short of the limit: the first arrival worth 3 fills the total and is cut to 2, and the
    // second adds nothing. Without the limit the total would end 4 above it.
    running->increase_points(running->m_gathering_limit - 2);
    screen->m_points = {point_at({0.5f, 0.5f}, 3), point_at({0.5f, 0.5f}, 3)};
    screen->on_select({0.5f, 0.5f});
    // One frame longer than a whole flight, so both points arrive in the same frame and the limit
    // has to hold between them.
    frame(0.2f);
    EXPECT_EQ(running->num_points(), running->m_gathering_limit);
    // A point that brings nothing must still leave the list, or it would hang at the button.
    EXPECT_TRUE(screen->m_gathered_points.empty());
}

TEST_F(gathering, the_limit_window_opens_once_each_time_the_limit_is_reached)
{
    start();
    running->increase_points(running->m_gathering_limit);
    frame();
    ASSERT_NE(window_of_type<endfall::points_limit_ui>(), nullptr);
    EXPECT_TRUE(running->is_paused());
    // Closing the window also lifts the pause it caused, which the next line checks.
    window_of_type<endfall::points_limit_ui>()->close();
    EXPECT_FALSE(running->is_paused());
    // The total is still at the limit during these frames; the window must react to reaching it,
    // not to being there.
    frames(10);
    EXPECT_EQ(open_windows(), 0);
    // Spending and gathering back to the limit opens it again.
    running->decrease_points(5);
    // Needed between spending and gathering so that the screen sees a total below the limit;
    // reaching it again then counts as new.
    frame();
    running->increase_points(5);
    frame();
    EXPECT_NE(window_of_type<endfall::points_limit_ui>(), nullptr);
    EXPECT_EQ(open_windows(), 1);
}

TEST_F(gathering, the_death_rate_runs_to_the_new_kill_speed_in_one_second_and_hide_resets_it)
{
    start();
    screen->show_killspeed_effect(3000);
    EXPECT_TRUE(screen->find_child("TopPanel/DeathRatePanel/killspeed").active_self());
    // Half a second, so the figure stands halfway from 0 to 3000. The label separates thousands
    // with a space.
    frames(15);
    EXPECT_EQ(screen->m_death_rate_text->value, "1 500");
    // Thirty-five frames in all, past the one second; the figure must stop at its target and not
    // overshoot.
    frames(20);
    EXPECT_EQ(screen->m_death_rate_text->value, "3 000");
    // Gives the game its own kill speed, which has nothing to do with the 3000 passed to the
    // effect by hand.
    running->add_disaster("D", 1);
    screen->hide();
    EXPECT_FALSE(screen->find_child("TopPanel/DeathRatePanel/killspeed").active_self());
    screen->show(false);
    frame();
    const std::int64_t now = running->get_full_absolute_kill_speed();
    // After hide and show the displayed value and its target both equal the game's value, so no
    // leftover animation runs from the old figure.
    EXPECT_EQ(screen->m_full_absolute_kill_speed, now);
    EXPECT_EQ(screen->m_target_full_absolute_kill_speed, now);
}

TEST_F(gathering, the_status_panels_follow_the_game_also_while_hidden)
{
    start();
    screen->hide();
    running->pause(); // as the tree screen does; the panels still follow
    endfall::game_data& data = running->get_game_data();
    // One second past the winning duration, the stage at which the panel shows the people who
    // escaped.
    data.m_escape_time = running->m_winning_game_duration_sec + 1;
    data.m_population_escaped = 1234567;
    // A quarter of the starting population is low enough to bring up the prayer panel.
    data.m_population = data.m_initial_population / 4;
    frame();
    EXPECT_TRUE(screen->find_child("TopPanel/EscapePanel").active_self());
    EXPECT_TRUE(screen->find_child("TopPanel/EscapePanel/Escape").active_self());
    EXPECT_EQ(screen->m_people_saved_text->value, "1 234 567");
    EXPECT_TRUE(screen->find_child("TopPanel/PrayPanel").active_self());
    data.m_population = data.m_initial_population;
    frame();
    // Unlike the escape panel, this one follows the population in both directions.
    EXPECT_FALSE(screen->find_child("TopPanel/PrayPanel").active_self());
    EXPECT_TRUE(screen->find_child("TopPanel/EscapePanel").active_self()); // never turned off again
}

TEST_F(gathering, population_date_and_escape_bar_read_the_game)
{
    start();
    endfall::game_data& data = running->get_game_data();
    // Too large for 32 bits, so the whole way to the label must keep the wider number.
    data.m_population = 7'800'000'123;
    data.m_day = 9;
    data.m_month = 3;
    data.m_year = 2031;
    // A frame of no length refreshes the labels without letting the game move the date or the
    // population set above.
    frame(0);
    EXPECT_EQ(screen->m_population_text->value, "7 800 000 123");
    // Day and month are padded to two digits, while the year is printed without a thousands
    // separator.
    EXPECT_EQ(screen->find_child("DayPanel/DD").get_component<ui::text>()->value, "09");
    EXPECT_EQ(screen->find_child("DayPanel/MM").get_component<ui::text>()->value, "03");
    EXPECT_EQ(screen->find_child("DayPanel/YY").get_component<ui::text>()->value, "2031");
    EXPECT_FLOAT_EQ(screen->m_escape_progress->fill_amount, running->get_escaping_progress());
    EXPECT_EQ(screen->m_dead_speed_text->value, "");
}

// A window that pauses a continued game on its first frame (the prayer) leaves the game's own
// figures on screen, not the template's.
TEST_F(gathering, the_figures_read_the_game_while_it_is_paused)
{
    start();
    endfall::game_data& data = running->get_game_data();
    // Paused before the figures change, so the labels can be right only if they are refreshed
    // during the pause.
    running->pause();
    data.m_population = 5'000'000'001;
    data.m_num_points = 17;
    data.m_year = 2031;
    frame(0);
    EXPECT_EQ(screen->m_population_text->value, "5 000 000 001");
    EXPECT_EQ(screen->m_num_points_text->value, "17");
    EXPECT_EQ(screen->find_child("DayPanel/YY").get_component<ui::text>()->value, "2031");
    EXPECT_FALSE(screen->m_death_rate_text->value.empty());
}

TEST_F(gathering, the_buttons_reach_the_controller_and_the_event_windows)
{
    start();
    click("GoEvolving1");
    click("Menu");
    click("TopPanel/PopulationPanel/ShowInfo");
    click("TopPanel/NewsPanel/ShowNews");
    // Each counter must be exactly 1 after the four clicks, so a button wired to the wrong handler
    // or firing twice shows up.
    EXPECT_EQ(evolving_asked, 1);
    EXPECT_EQ(menu_asked, 1);
    EXPECT_EQ(world_info_asked, 1);
    EXPECT_EQ(news_asked, 1);

    // The escape panel tells of the start of the escape, then of the people saved.
    endfall::game_data& data = running->get_game_data();
    // Just past the start of the escape but before the winning duration: the same button then
    // opens the first of its two windows.
    data.m_escape_time = running->escape_start_time() + 1;
    frame();
    click("TopPanel/EscapePanel/Button");
    ASSERT_NE(window_of_type<endfall::start_escape_ui>(), nullptr);
    EXPECT_TRUE(running->is_paused());
    window_of_type<endfall::start_escape_ui>()->close();
    EXPECT_FALSE(running->is_paused());
    // Past the winning duration the button must open the other window.
    data.m_escape_time = running->m_winning_game_duration_sec + 1;
    frames(10);
    click("TopPanel/EscapePanel/Button");
    EXPECT_NE(window_of_type<endfall::people_saved_ui>(), nullptr);
    window_of_type<endfall::people_saved_ui>()->close();

    data.m_population = data.m_initial_population / 4;
    // Gives the screen time to pick up the lower population and show the panel before its button
    // is clicked.
    frames(10);
    click("TopPanel/PrayPanel/Button");
    EXPECT_NE(window_of_type<endfall::pray_ui>(), nullptr);
    EXPECT_TRUE(running->is_paused());
}

TEST_F(gathering, pause_and_speed_controls_by_button_and_key)
{
    start();
    EXPECT_EQ(running->speed(), 1);
    click("Controls/Pause");
    EXPECT_TRUE(running->is_player_paused());
    // The date is what shows that the game stands still: it must be exactly the same after a
    // second of frames.
    const float days = running->get_game_data().m_days;
    frames(30);
    EXPECT_EQ(running->get_game_data().m_days, days);
    input::state().key_down(' ');
    // The frame between pressing and releasing is where the screen sees the key. The space bar
    // toggles, so here it ends the pause.
    frame();
    input::state().key_up(' ');
    EXPECT_FALSE(running->is_player_paused());

    // The keys number the buttons, not the speeds: 3 selects four times, the third of the three
    // steps.
    struct {
        const char* control;
        std::int32_t key;
        int speed;
    } cases[] = {{"Controls/SpeedPanel/Speed4", '3', 4},
                 {"Controls/SpeedPanel/Speed2", '2', 2},
                 {"Controls/SpeedPanel/Speed1", '1', 1}};
    for (const auto& c : cases) {
        // Starts from another speed than the one expected, so a control that does nothing fails.
        // It is repeated before the key, because the button has already set the right speed.
        running->set_speed(c.speed == 1 ? 4 : 1);
        click(c.control);
        EXPECT_EQ(running->speed(), c.speed) << c.control;
        running->set_speed(c.speed == 1 ? 4 : 1);
        input::state().key_down(c.key);
        frame();
        input::state().key_up(c.key);
        EXPECT_EQ(running->speed(), c.speed) << c.key;
    }
}

TEST_F(gathering, at_four_times_the_date_and_the_screen_run_four_times_as_fast)
{
    start();
    screen->set_speed(4);
    const float days = running->get_game_data().m_days;
    frames(30);
    // One second brings 30 days at normal speed and 120 at four times.
    EXPECT_NEAR(running->get_game_data().m_days - days, 4 * 30.0f, 0.01f);
    // The first point after a quarter of a second.
    start();
    screen->set_speed(4);
    // At four times the clock needs 7.5 frames for its first second, so it gets there in the
    // eighth frame and the spawn is seen in the ninth.
    frames(9);
    EXPECT_EQ(screen->m_points.size(), 1u);
    // A new game starts at 1x.
    start();
    EXPECT_EQ(running->speed(), 1);
}

TEST_F(gathering, a_drag_turns_the_view_150_degrees_a_screen_width_unless_it_began_on_a_panel)
{
    start();
    // With the planet at rest, what moves below comes from the drag alone.
    screen->set_planet_rotating(false);
    const gfx::camera& camera = camera_of(*world);
    const glm::vec3 start_position = camera.position();
    input::state().touch_down(1, {300, 960});
    frame();
    input::state().touch_move(1, {300 + 1080.0f / 3, 960}); // a third of the width: 50 degrees
    frame();
    input::state().touch_up(1, {300 + 1080.0f / 3, 960});
    frame();
    EXPECT_NEAR(screen->m_rotation_x, 50.0f, 1e-3f);
    // The drag moves the camera along a circle around the planet; its distance of 2.2 must not
    // change.
    EXPECT_NEAR(glm::length(camera.position()), 2.2f, 1e-4f);
    // Measures the turn from the camera's real position as well, as the angle between its
    // directions from the centre before and after. This catches an m_rotation_x that is counted
    // but not applied.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(start_position), glm::normalize(camera.position())))),
                50.0f, 0.5f);
    // The camera looks at the planet's centre.
    EXPECT_NEAR(glm::dot(camera.forward(), -glm::normalize(camera.position())), 1.0f, 1e-4f);

    // A press on the points button that slides off it does not turn the view.
    const glm::vec2 button = centre_of("GoEvolving1");
    input::state().touch_down(1, button);
    frame();
    // If this counted, 400 pixels would turn the view by another 56 degrees or so. Where the touch
    // began decides, not where it is now.
    input::state().touch_move(1, button + glm::vec2(400, 600));
    frame();
    input::state().touch_up(1, button + glm::vec2(400, 600));
    frame();
    EXPECT_NEAR(screen->m_rotation_x, 50.0f, 1e-3f);

    // With the camera's rotation off nothing turns.
    screen->set_camera_rotating(false);
    input::state().touch_down(1, {300, 960});
    frame();
    // The 600 pixels would otherwise be about 83 degrees.
    input::state().touch_move(1, {900, 960});
    frame();
    EXPECT_NEAR(screen->m_rotation_x, 50.0f, 1e-3f);
}

TEST_F(gathering, the_screen_alone_turns_the_planet_once_in_24_seconds)
{
    start();
    scene::object& planet = *world->find("Planet");
    const glm::quat before = planet.rotation();
    // Six of the 24 seconds: 360 x 6 / 24 = 90 degrees, in the negative direction around an axis
    // that is almost upright.
    frames(30 * 6); // a quarter turn
    const glm::vec3 axis = glm::normalize(glm::vec3(0.0001f, 1, 0.0001f));
    const glm::quat expected = glm::angleAxis(glm::radians(-90.0f), axis) * before;
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(planet.rotation(), expected)), 1.0f, 1e-5f);
    // The player's speed does not hurry the planet; the tutorial's switch stops it.
    screen->set_speed(4);
    screen->set_planet_rotating(false);
    const glm::quat held = planet.rotation();
    frames(30);
    // Exact equality is right here, because a planet at rest must not be touched even by a
    // rounding step.
    EXPECT_EQ(planet.rotation(), held);
}

TEST_F(gathering, the_horror_level_reaches_planet_stars_and_atmosphere_though_the_atmosphere_is_switched_off)
{
    start();
    endfall::game_data& data = running->get_game_data();
    // Half of the people gone should give a level of 0.5, read below from the y of _parameters.
    data.m_population = data.m_initial_population / 2;
    // The atmosphere is inactive while the test runs, so the search has to include inactive
    // objects.
    scene::object& atmosphere = *world->find_including_inactive("Atmosphere");
    for (int i = 0; i < 3; ++i) {
        atmosphere.set_active(false); // as the controller does every frame
        frame();
    }
    for (const char* name : {"Planet", "Stars", "Atmosphere"}) {
        const auto* renderer = world->find_including_inactive(name)->get_component<gfx::mesh_renderer>();
        const gfx::material* m = renderer->active_material();
        ASSERT_NE(m, nullptr) << name;
        EXPECT_NEAR(m->get_vector("_parameters").y, 0.5f, 1e-6f) << name;
    }
    const auto* planet = world->find("Planet")->get_component<gfx::mesh_renderer>();
    // The planet's shader takes its light direction from the stars, so the two matrices must be
    // identical in the same frame.
    EXPECT_EQ(planet->active_material()->get_matrix("_light_transform"), world->find("Stars")->world_matrix());
}

TEST_F(gathering, the_tutorial_slow_mode_slows_everything_but_taps)
{
    start();
    screen->set_slow_mode(true);
    screen->m_points = {point_at({0.5f, 0.5f})};
    // Gathering happens at once even in slow mode; what slows down is the flight that follows.
    screen->on_select({0.5f, 0.5f});
    ASSERT_EQ(screen->m_gathered_points.size(), 1u);
    frames(30);
    // A second: the flight has gone a thousandth of its way.
    EXPECT_NEAR(screen->m_gathered_points.front().m_lifetime, 1 - 10 * 0.0001f, 1e-4f);
    EXPECT_FALSE(screen->m_camera_rotating);
    EXPECT_FALSE(screen->m_planet_rotating);
    screen->set_slow_mode(false);
    // Leaving slow mode must bring the game's time factor back to exactly 1, or play would go on
    // slowed.
    EXPECT_EQ(running->m_time_multiplier, 1.0f);
}

} // namespace
} // namespace planet_test

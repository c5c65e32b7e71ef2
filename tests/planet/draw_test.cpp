// What the planet screen draws, counted on the null renderer: points and flights, news pictures
// from the fourth frame, satellites (none in the past or while paused), the five lens flares and
// when the sun hides them; and the frames with no view to project into.
#include "planet_host.hpp"

#include "engine/gfx/sprite_sheet.hpp"
#include "model/game.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace planet_test {
namespace {

using endfall::game;

class planet_draw : public planet_host {
protected:
    // Draw calls of one overlay draw.
    std::uint64_t draws_of_one_frame()
    {
        renderer->reset_stats();
        screen->draw(*draw_canvas, frame_dt);
        draw_canvas->clear();
        return renderer->stats().draws;
    }
    const gfx::camera& camera() const { return *world->find("Main Camera")->get_component<gfx::camera_component>(); }
    // Puts the sun far away along the view through `viewport`.
    void sun_at(glm::vec2 viewport, float distance = 150)
    {
        const gfx::ray r = camera().viewport_point_to_ray(viewport);
        world->find("Sun")->set_position(r.origin + r.direction * distance);
    }
    void sun_behind_the_camera()
    {
        world->find("Sun")->set_position(camera().position() - camera().forward() * 150.0f);
    }
    std::vector<glm::vec3> satellite_angles() const
    {
        std::vector<glm::vec3> out;
        for (const auto& s : screen->m_satellites) out.emplace_back(s.m_time, 0, 0);
        return out;
    }
};

TEST_F(planet_draw, the_unit_direction_of_a_draw_never_is_nan)
{
    EXPECT_FALSE(gathering_ui::unit_direction(glm::vec3(0)));
    EXPECT_FALSE(gathering_ui::unit_direction(glm::vec3(NAN, 0, 0)));
    const auto v = gathering_ui::unit_direction({0, 3, 4});
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->y, 0.6f, 1e-6f);
    EXPECT_NEAR(v->z, 0.8f, 1e-6f);
}

TEST_F(planet_draw, a_view_with_no_size_keeps_the_last_positions_instead_of_dividing_by_zero)
{
    start();
    ASSERT_TRUE(until_a_point());
    const gathering_ui::point before = screen->m_points.front();
    screen->m_camera_transform->set_rect({0, 0, 0, 0});
    screen->m_camera_transform->apply();
    screen->set_camera_rotating(false);
    frames(3);
    ASSERT_FALSE(screen->m_points.empty());
    const gathering_ui::point& after = screen->m_points.front();
    EXPECT_TRUE(std::isfinite(after.m_viewport_position.x) && std::isfinite(after.m_viewport_size.x));
    EXPECT_EQ(after.m_viewport_size, before.m_viewport_size);
    EXPECT_NO_THROW(draws_of_one_frame());
}

TEST_F(planet_draw, points_and_flights_draw_in_one_batch_each_and_news_pictures_from_the_fourth_frame)
{
    start();
    sun_behind_the_camera(); // no flares
    world->find("Planet")->set_position(glm::vec3(0));
    screen->m_spawn_rate = 0;
    screen->m_points.clear();
    screen->m_satellites.clear(); // in sight in some frames only
    const std::uint64_t bare = draws_of_one_frame();
    EXPECT_EQ(bare, 0u);
    for (int i = 0; i < 30; ++i) screen->m_points.push_back(pinned({0.45f + 0.003f * static_cast<float>(i), 0.5f}));
    for (auto& p : screen->m_points) p.m_texture = screen->m_sin_textures.front();
    EXPECT_EQ(draws_of_one_frame(), bare + 1);
    screen->m_gathered_points.push_back(screen->m_points.front());
    EXPECT_EQ(draws_of_one_frame(), bare + 2);

    // A new picture: the ring and the picture (two draws) only once three frames have been drawn.
    running->add_news_image(gfx::load_sprite("sprites/ui/icon_star"), "NEWS_NOWADAYS_L0_1");
    game::news_image& image = running->news_images()->front();
    image.m_local_position = world->find("Planet")->inverse_transform_point(glm::normalize(camera().position()));
    screen->hide();
    screen->show(false);
    std::vector<std::uint64_t> counts;
    for (int i = 0; i < 5; ++i) {
        renderer->reset_stats();
        frame(0); // projects, then draws
        counts.push_back(renderer->stats().draws);
    }
    EXPECT_EQ(counts[0], bare + 2);
    EXPECT_EQ(counts[1], bare + 2);
    EXPECT_EQ(counts[2], bare + 2);
    EXPECT_EQ(counts[3], bare + 4);
    EXPECT_EQ(counts[4], bare + 4);
}

TEST_F(planet_draw, satellites_circle_unless_the_game_is_paused_or_in_the_past)
{
    struct {
        const char* scenario;
        bool paused;
        bool moving;
    } cases[] = {{"nowadays", false, true}, {"future", false, true}, {"nowadays", true, false}, {"past", false, false}};
    for (const auto& c : cases) {
        start(c.scenario);
        sun_behind_the_camera();
        ASSERT_EQ(screen->m_satellites.size(), 10u);
        for (const auto& s : screen->m_satellites) {
            EXPECT_NEAR(glm::dot(s.m_direction, glm::normalize(s.m_position)), 0.0f, 1e-5f); // a great circle
            EXPECT_GE(glm::length(s.m_position), 1.05f - 1e-5f);
            EXPECT_LE(glm::length(s.m_position), 1.15f + 1e-5f);
            EXPECT_GE(s.m_speed, 25.0f);
            EXPECT_LE(s.m_speed, 50.0f);
        }
        if (c.paused) running->pause();
        const auto before = satellite_angles();
        std::uint64_t drawn = 0;
        for (int i = 0; i < 30; ++i) drawn += draws_of_one_frame();
        EXPECT_EQ(satellite_angles() != before, c.moving) << c.scenario << c.paused;
        if (c.moving) {
            // One draw a frame for all of them, in the frames where any is in sight; a second of
            // drawing moves each by 0.4 x its speed in degrees.
            EXPECT_GT(drawn, 0u) << c.scenario;
            EXPECT_LE(drawn, 30u) << c.scenario;
            EXPECT_NEAR(screen->m_satellites[0].m_time, screen->m_satellites[0].m_speed * 0.4f, 1e-3f);
        } else {
            EXPECT_EQ(drawn, 0u) << c.scenario << c.paused;
        }
    }
}

TEST_F(planet_draw, five_lens_flares_while_the_sun_is_in_sight)
{
    start();
    screen->set_planet_rotating(false);
    const std::uint64_t satellites_only = [&] {
        sun_behind_the_camera();
        return draws_of_one_frame();
    }();
    // Satellites move between draws; a frame without the sun counts at most their one batch.
    EXPECT_LE(satellites_only, 1u);
    struct {
        const char* name;
        std::function<void()> place;
        int flares;
    } cases[] = {
        {"above the planet",
         [&] {
             sun_at({0.5f, 0.9f});
         },
         5},
        {"at a corner",
         [&] {
             sun_at({0.001f, 0.001f});
         },
         5},
        {"just outside the view",
         [&] {
             sun_at({1.01f, 0.5f});
         },
         0},
        {"behind the camera", [&] { sun_behind_the_camera(); }, 0},
        {"behind the planet",
         [&] {
             sun_at({0.5f, 0.5f});
         },
         0},
    };
    for (const auto& c : cases) {
        c.place();
        renderer->reset_stats();
        screen->draw_lens_flares(*draw_canvas);
        draw_canvas->clear();
        EXPECT_EQ(renderer->stats().draws, static_cast<std::uint64_t>(c.flares)) << c.name;
    }
}

} // namespace
} // namespace planet_test

// A steady frame of the planet screen allocates nothing: the game killing (figures changing every
// frame), 30 markers on the planet, the satellites, the lens flares, the camera turning under a
// finger, the layout and the overlay draw. This executable replaces the global operator new with a
// counting one, so it lives in a test folder of its own.
#include "planet/planet_host.hpp"

#include "model/game.hpp"

#include <utility>

#include "support/counting_allocator.hpp"

namespace planet_test {
namespace {

class planet_allocations : public planet_host {};

TEST_F(planet_allocations, a_steady_frame_of_the_running_screen_allocates_nothing)
{
    start();
    running->add_disaster("D", 0.01f);
    running->get_game_data().m_news.clear();
    screen->m_time = -1e9f; // no new point: a spawn allocates its place in the list
    screen->m_time_for_next_ambient_sound = 1e9f;
    const auto& camera = *world->find("Main Camera")->get_component<gfx::camera_component>();
    const gfx::ray r = camera.viewport_point_to_ray({0.5f, 0.85f});
    world->find("Sun")->set_position(r.origin + r.direction * 150.0f);
    for (int i = 0; i < 30; ++i) screen->m_points.push_back(pinned({0.4f + 0.007f * static_cast<float>(i), 0.5f}));
    screen->set_planet_rotating(true);
    screen->set_camera_rotating(true);
    input::state().touch_down(1, {200, 900});
    float x = 200;
    long fed = 0;
    // Feeding the finger is the platform's event delivery, outside the frame.
    auto step = [&] {
        x += 2;
        fed += allocations_during([&] {
            input::state().touch_move(1, {x, 900});
            input::state().begin_frame();
        });
        ui_pass->process_input(input::state());
        world->tick(frame_dt);
        endfall::base_ui::tick_windows(frame_dt);
        running->tick(frame_dt);
        screen->tick_it(frame_dt);
        ui_pass->build(glm::vec2(m_screen));
        screen->draw(*draw_canvas, frame_dt);
        draw_canvas->clear();
    };
    for (int i = 0; i < 20; ++i) step();
    ASSERT_EQ(screen->m_points.size(), 30u);
    // Caches that fill once and then hold: every glyph of the figures at the size each text draws
    // it, the font's kerning of every pair of them, and the canvas's mesh at the size of the
    // largest run of points.
    std::string pairs;
    for (char a : std::string("0123456789 "))
        for (char b : std::string("0123456789 ")) pairs += {a, b, '|'};
    std::vector<std::pair<ui::text*, std::string>> shown;
    for (ui::text* t : screen->m_ui->get_components_in_children<ui::text>())
        shown.emplace_back(t, std::exchange(t->value, pairs));
    ui_pass->build(glm::vec2(m_screen));
    for (auto& [t, value] : shown) t->value = value;
    std::vector<std::shared_ptr<gfx::texture>> textures;
    for (auto& p : screen->m_points) textures.push_back(std::exchange(p.m_texture, screen->m_sin_textures.front()));
    screen->draw(*draw_canvas, frame_dt);
    draw_canvas->clear();
    for (std::size_t i = 0; i < textures.size(); ++i) screen->m_points[i].m_texture = textures[i];
    step();
    const std::int64_t population = running->population();
    const float turned = screen->m_rotation_x;
    fed = 0;
    const long allocations = allocations_during([&] {
        for (int i = 0; i < 30; ++i) step();
    });
    EXPECT_EQ(allocations - fed, 0);
    // The frames did their work: people died, the view turned, the markers stayed.
    EXPECT_LT(running->population(), population);
    EXPECT_GT(screen->m_rotation_x, turned);
    EXPECT_EQ(screen->m_points.size(), 30u);
}

} // namespace
} // namespace planet_test

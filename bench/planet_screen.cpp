// A frame of the running planet screen under Mesa (llvmpipe, offscreen), beside the same frame
// without the screen: the game's scene and templates, a game ticking, the screen's tick with 30
// markers on the planet, its overlay (the markers, 10 satellites, 5 lens flares with the sun in
// sight), the UI over it, the copy to the screen, present and finish. Run from the repository
// root (or with ENDFALL_RESOURCES set) after scripts/content.sh.
#include "app/adjustment.hpp"
#include "app/game_types.hpp"
#include "core/localization.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/raycast.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "model/game_creator.hpp"
#include "render/canvas.hpp"
#include "render/planet_scene.hpp"
#include "screens/planet/gathering_ui.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void planet_screen_frame(benchmark::State& state)
{
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool with_screen = state.range(2) != 0;
    auto window = gfx::gl::offscreen_window::open(size);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    endfall::register_game_types();
    endfall::localization::set_language(endfall::localization::language_name::english);
    ui::set_screen_size(glm::vec2(size));
    scene::world world;
    world.make_current();
    scene::load_scene(world);
    endfall::build_planet_scene(world);
    ui::ui_system ui_pass(world);
    endfall::canvas canvas;
    gfx::frame_renderer frame(window->renderer());

    const auto catalogue = endfall::scenarios::load();
    auto data = endfall::game::new_game_data(*catalogue.get_scenario("nowadays"), 1);
    data->m_news.clear();
    auto game = endfall::game_creator::create(nullptr, *data, catalogue);
    game->add_disaster("bench", 0.01f);
    std::unique_ptr<endfall::gathering_ui> screen;
    if (with_screen) {
        screen =
            std::make_unique<endfall::gathering_ui>(*game, endfall::gathering_ui::actions{}, endfall::adjustment{});
        screen->show(false);
        screen->set_camera_rotating(false);
        screen->m_time = -1e9f;
        screen->m_time_for_next_ambient_sound = 1e9f;
        const auto& camera = *world.find("Main Camera")->get_component<gfx::camera_component>();
        // The sun above the planet, in sight: all five flares.
        const gfx::ray up = camera.viewport_point_to_ray({0.5f, 0.85f});
        world.find("Sun")->set_position(up.origin + up.direction * 150.0f);
        scene::object& planet = *world.find("Planet");
        for (int i = 0; i < 30; ++i) {
            const glm::vec2 at(0.3f + 0.4f * static_cast<float>(i % 6) / 5,
                               0.4f + 0.2f * static_cast<float>(i / 6) / 4);
            const auto hit = gfx::raycast_sphere(planet.position(), 1, camera.viewport_point_to_ray(at), 100);
            endfall::gathering_ui::point p;
            p.m_local_position = hit ? planet.inverse_transform_point(hit->point) : glm::vec3(0, 0, -1);
            p.m_lifetime = 1e9f;
            p.m_texture = screen->get_random_sin_texture();
            screen->m_points.push_back(p);
        }
    }
    constexpr float dt = 1.0f / 60;
    for (auto _ : state) {
        world.tick(dt);
        endfall::base_ui::tick_windows(dt);
        game->tick(dt);
        if (screen) {
            screen->tick_it(dt);
        } else {
            endfall::spin_planet(*world.find("Planet"), dt);
        }
        gfx::render_target& image = frame.render_camera(world);
        window->renderer().set_target(&image);
        if (screen) screen->draw(canvas, dt);
        canvas.flush(false, false);
        canvas.clear();
        window->renderer().blit(image, nullptr);
        ui_pass.draw(window->renderer());
        window->renderer().present();
        window->renderer().finish();
        world.end_frame();
    }
    if (screen && screen->m_points.size() != 30) state.SkipWithError("the markers did not stay");
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    screen.reset();
    world.destroy_all();
    world.end_frame();
}

} // namespace

// Third argument: 1 with the planet screen, 0 the same frame without it.
BENCHMARK(planet_screen_frame)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

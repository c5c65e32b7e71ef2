// A whole frame of the planet screen under Mesa (llvmpipe, offscreen): the camera renders stars,
// planet and atmosphere into the camera image, the canvas draws an overlay of quads in viewport
// units (points, satellites, flares), the image is copied to the screen, presented and finished.
// Run from the repository root (or with ENDFALL_RESOURCES set) after scripts/content.sh.
#include "render/canvas.hpp"
#include "render/planet_scene.hpp"

#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/scene/world.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void planet_frame(benchmark::State& state)
{
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int overlay_quads = static_cast<int>(state.range(2));
    auto window = gfx::gl::offscreen_window::open(size);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    scene::world world;
    auto objects = endfall::build_planet_scene(world);
    endfall::canvas canvas;
    gfx::image white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    auto texture = std::make_shared<gfx::texture>(std::move(white), gfx::texture_options{}, "white");
    gfx::frame_renderer frame(window->renderer());
    for (auto _ : state) {
        world.tick(1.0f / 60);
        endfall::spin_planet(*objects.planet, 1.0f / 60);
        gfx::render_target& image = frame.render_camera(world);
        for (int i = 0; i < overlay_quads; ++i) {
            const float x = static_cast<float>(i % 30) / 30, y = static_cast<float>(i / 30 % 50) / 50;
            canvas.render_quad({x, y}, {0.03f, 0.02f}, texture, {1, 1, 1, 0.7f}, 0);
        }
        canvas.flush(true, false);
        window->renderer().blit(image, nullptr);
        window->renderer().present();
        window->renderer().finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(planet_frame)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1000})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the evolution tree screen of a real scenario, the layout built once: the screen's
// per-frame update, and its drawing through the canvas on the null backend and on GL (offscreen,
// finished each frame so the GPU's share counts). The counters give the quads and draws of a frame.
// Run from the repository root (or with ENDFALL_RESOURCES set) after scripts/content.sh.
#include "engine/gfx/scene_components.hpp"
#include "render/canvas.hpp"
#include "tree/tree_scene.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The tree host's scene with a new game of "nowadays" whose tree screen is open on its first
// branch with its head bought.
struct tree_frame : tree_host::tree_scene {
    explicit tree_frame(bool gl)
    {
        if (!make_scene(gl)) return;
        main_camera = m_world->find("Main Camera")->get_component<engine::gfx::camera_component>();
        endfall::story_ui_4& tree = open("nowadays", 100);
        tree.show(0);
        frames(30);
        tree.on_select(tree.root()->m_position);
        tree.take();
        frames(60);
        canvas = std::make_unique<endfall::canvas>();
    }

    engine::gfx::camera_component* main_camera = nullptr;
    std::unique_ptr<endfall::canvas> canvas;
};

void draw_frames(benchmark::State& state, bool gl)
{
    tree_frame scene(gl);
    if (!scene.m_world) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::gfx::renderer& r = scene.renderer();
    const auto frame = [&] {
        r.set_target(nullptr);
        r.set_camera(scene.main_camera);
        scene.m_screen_ui->draw(*scene.canvas, 1.0f / 60);
        scene.canvas->flush(false, false);
        if (gl) r.finish();
    };
    for (int i = 0; i < 3; ++i) frame();
    r.reset_stats();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(r.stats().vertices) / 4 / frames;
    state.counters["draws"] = static_cast<double>(r.stats().draws) / frames;
}

void tree_draw_null(benchmark::State& state)
{
    draw_frames(state, false);
}
void tree_draw_gl(benchmark::State& state)
{
    draw_frames(state, true);
}

void tree_tick(benchmark::State& state)
{
    tree_frame scene(false);
    for (auto _ : state) scene.m_screen_ui->tick(1.0f / 60);
}

BENCHMARK(tree_draw_null)->Unit(benchmark::kMicrosecond);
BENCHMARK(tree_draw_gl)->Unit(benchmark::kMicrosecond);
BENCHMARK(tree_tick)->Unit(benchmark::kMicrosecond);

} // namespace

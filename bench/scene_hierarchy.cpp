// The scene's hot paths: copying a window-sized subtree (200 objects with UI components and a
// behaviour holding handles), finding children one path step at a time, the per-frame update pass
// over 1,000 behaviours, routines resumed every frame, and reading the game's scene file with every
// window template (what the game does once at start; resources from $ENDFALL_RESOURCES or ./resources).
#include "app/game_types.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace engine::scene;

struct ticker : behaviour {
    float total = 0.0f;
    handle<object> target;
    void update(float dt) override { total += dt; }
};

// Names without the string concatenation GCC 12 warns about in release builds.
std::string numbered(const char* stem, int n)
{
    std::string name(stem);
    name.append(std::to_string(n));
    return name;
}

void register_once()
{
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    endfall::register_game_types();
    registry().add<ticker>("bench_ticker").field("target", &ticker::target);
}

// A window: 10 panels of 19 children, each child with a rect, an image or a text.
object& build_window(world& w, object* parent)
{
    object& root = w.create("window", parent);
    root.add_component<engine::ui::rect_transform>();
    for (int p = 0; p < 10; ++p) {
        object& panel = w.create(numbered("Panel", p), &root);
        panel.add_component<engine::ui::rect_transform>();
        panel.add_component<engine::ui::image>();
        auto& t = panel.add_component<ticker>();
        for (int c = 0; c < 19; ++c) {
            object& child = w.create(numbered("Item", c), &panel);
            child.add_component<engine::ui::rect_transform>();
            if (c % 2)
                child.add_component<engine::ui::text>().value = "Kill speed";
            else
                child.add_component<engine::ui::image>();
            if (c == 18) t.target = child;
        }
    }
    return root;
}

void copy_window(benchmark::State& state)
{
    register_once();
    world w;
    object& ui = w.create("Canvas");
    object& tmpl = build_window(w, &ui);
    tmpl.set_active(false);
    for (auto _ : state) {
        object& copy = w.copy(tmpl, &ui);
        benchmark::DoNotOptimize(&copy);
        copy.destroy();
        w.end_frame();
    }
    state.SetItemsProcessed(state.iterations() * 201);
    state.SetLabel("objects copied");
}
BENCHMARK(copy_window);

void find_by_path(benchmark::State& state)
{
    register_once();
    world w;
    object& ui = w.create("Canvas");
    object& window = build_window(w, &ui);
    for (auto _ : state) {
        object* found = window.find_path("Panel9/Item18");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(find_by_path);

void update_pass(benchmark::State& state)
{
    register_once();
    world w;
    for (int i = 0; i < 1000; ++i) w.create(numbered("o", i)).add_component<ticker>();
    for (auto _ : state) {
        w.begin_frame(1.0f / 60.0f);
        w.run_updates();
        w.end_frame();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel("behaviour updates");
}
BENCHMARK(update_pass);

routine forever()
{
    for (;;) co_await next_frame{};
}

void routines_pass(benchmark::State& state)
{
    world w;
    for (int i = 0; i < 200; ++i) w.create("r").start_routine(forever());
    for (auto _ : state) {
        w.begin_frame(1.0f / 60.0f);
        w.run_routines();
    }
    state.SetItemsProcessed(state.iterations() * 200);
    state.SetLabel("routine resumes");
}
BENCHMARK(routines_pass);

void read_scene_file(benchmark::State& state)
{
    register_once();
    std::size_t objects = 0;
    for (auto _ : state) {
        world w;
        load_scene(w);
        objects = 0;
        w.for_each([&](object&) { return ++objects, true; }, true);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(objects));
    state.SetLabel(std::to_string(objects) + " objects per scene");
}
BENCHMARK(read_scene_file)->Unit(benchmark::kMillisecond);

} // namespace

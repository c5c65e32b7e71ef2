// UI costs: laying out, drawing and hit-testing a window of 200 objects, and turning 100 lines of
// text into glyph quads.
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/draw_pass.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// A window of 200 objects: a backdrop, a panel, 20 rows of a button with an icon, a label and
// five stars, and a close button.
struct window_scene {
    // Owns every object of the scene; root points into it and is valid only as long as it lives.
    scene::world w;
    scene::object* root;

    window_scene()
    {
        ui::register_components(scene::registry());
        // The screen size is not tied to a world, and the layout benchmark may leave another width
        // behind, so each scene sets it again.
        ui::set_screen_size({1080, 1920});
        root = &w.create("UI");
        root->add_component<ui::canvas>();
        scene::object& backdrop = make("Backdrop", *root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        scene::object& panel = make("Window", backdrop, {.5f, .5f}, {.5f, .5f}, {0, 0}, {900, 1600});
        // Starts at 2 for the backdrop and the panel. Each full row adds 8, so 24 rows reach 194;
        // the 25th adds its entry, icon, label and a single star to stop at 198. The close button
        // and the root bring the total to 200.
        int count = 2;
        for (int row = 0; count < 198; ++row) {
            // Rows are 80 apart and 76 high: row 0 sits at -40, row 1 at -120.
            scene::object& entry = make("Entry", panel, {0, 1}, {1, 1}, {0, -80.0f * row - 40}, {-40, 76});
            entry.add_component<ui::button>();
            make("Icon", entry, {0, .5f}, {0, .5f}, {40, 0}, {64, 64});
            // The false leaves out the image, as this object gets a text instead.
            scene::object& label = make("Label", entry, {0, 0}, {1, 1}, {40, 0}, {-200, 0}, false);
            label.add_component<ui::text>().value = "Row " + std::to_string(row);
            count += 3;
            for (int s = 0; s < 5 && count < 198; ++s, ++count)
                make("Star", entry, {1, .5f}, {1, .5f}, {-40.0f * s - 30, 0}, {32, 32});
        }
        make("Close", panel, {1, 1}, {1, 1}, {-50, -50}, {80, 80}).add_component<ui::button>();
    }

    scene::object& make(const char* name, scene::object& parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pos,
                        glm::vec2 size, bool with_image = true)
    {
        scene::object& o = w.create(name, &parent);
        auto& r = o.add_component<ui::rect_transform>();
        r.anchor_min = amin;
        r.anchor_max = amax;
        r.anchored_position = pos;
        r.size_delta = size;
        if (with_image) o.add_component<ui::image>();
        return o;
    }
};

void layout_200_objects(benchmark::State& state)
{
    // Built before the loop, so its cost stays out of the measured time.
    window_scene s;
    for (auto _ : state) {
        // A new screen size each time, so every rectangle really moves.
        ui::set_screen_size({1080.0f + static_cast<float>(state.iterations() % 2), 1920});
        ui::layout_all(s.w);
        // Makes the compiler treat memory as read here, so the layout's writes can't be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(layout_200_objects);

void draw_200_objects(benchmark::State& state)
{
    window_scene s;
    ui::draw_list list;
    for (auto _ : state) {
        ui::draw_ui(s.w, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // A plain counter: the quads of the list as the last pass left it, not a rate.
    state.counters["quads"] = static_cast<double>(list.quad_count());
}
BENCHMARK(draw_200_objects);

void hit_test_200_objects(benchmark::State& state)
{
    window_scene s;
    std::vector<ui::raycast_hit> hits;
    float y = 0;
    for (auto _ : state) {
        // Walks down the middle of the 1080-wide screen so that hits and misses both vary. From 0
        // the points go 37, 74 … 1887, 1924, and then back to 0, which makes 53 different ones.
        y = y > 1900 ? 0 : y + 37;
        ui::raycast_all(s.w, {540, y}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(hit_test_200_objects);

void glyph_quads_100_lines(benchmark::State& state)
{
    scene::world w;
    ui::register_components(scene::registry());
    ui::set_screen_size({1080, 1920});
    scene::object& root = w.create("UI");
    root.add_component<ui::canvas>();
    scene::object& o = w.create("Text", &root);
    auto& r = o.add_component<ui::rect_transform>();
    r.size_delta = {1000, 1900};
    auto& t = o.add_component<ui::text>();
    t.font_size = 16;
    std::string text;
    // Odd lines are Cyrillic and even ones Latin, so glyphs of both scripts are needed. The
    // numbers grow from 0 to 1222155, which varies the line lengths.
    for (int line = 0; line < 100; ++line)
        text +=
            (line % 2 ? "Землетрясение уносит " : "An earthquake takes ") + std::to_string(line * 12345) + " lives\n";
    ui::draw_list list;
    std::size_t quads = 0;
    for (auto _ : state) {
        // Alternate the text so the layout is redone, as when a counter changes every frame.
        t.value = state.iterations() % 2 ? text : text + " ";
        ui::draw_ui(w, list);
        // Summed over all passes, because the rate counter below divides the total by the measured
        // time.
        quads += list.quad_count();
    }
    state.counters["glyph_quads_per_second"] =
        benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kIsRate);
}
BENCHMARK(glyph_quads_100_lines);

} // namespace

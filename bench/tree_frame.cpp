// One frame of the evolution tree screen of a real scenario, the layout built once: the screen's
// per-frame update, and its drawing through the canvas on the null backend and on GL (offscreen,
// finished each frame so the GPU's share counts). The counters give the quads and draws of a frame.
// Run from the repository root (or with ENDFALL_RESOURCES set) after scripts/content.sh.
#include "app/game_config.hpp"
#include "core/localization.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/device/random.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "model/game_creator.hpp"
#include "model/scenario.hpp"
#include "render/canvas.hpp"
#include "screens/tree/story_ui_4.hpp"
#include "sound/ui_sound_helper.hpp"
#include "ui/ui_components.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr glm::ivec2 screen{1080, 1920};

// A world with the main camera, the tree's template and sprites, and a new game of "nowadays"
// whose tree screen is open on its first branch with its head bought.
struct tree_scene {
    explicit tree_scene(bool gl)
    {
        if (gl) {
            window = engine::gfx::gl::offscreen_window::open(screen);
            if (!window) return;
        } else {
            null_renderer = engine::gfx::create_null_renderer(screen);
        }
        auto& types = engine::scene::registry();
        engine::scene::register_components(types);
        if (!types.find("camera")) engine::gfx::register_components(types);
        endfall::register_ui_components(types);
        endfall::register_localization_components(types);
        endfall::register_sound_components(types);
        engine::device::seed_shared_random(1);
        endfall::localization::set_language(0);
        engine::ui::set_screen_size(glm::vec2(screen));
        world = std::make_unique<engine::scene::world>();
        world->make_current();
        engine::scene::object& camera = world->create("Main Camera");
        camera.set_position({0, 0, -10});
        main_camera = &camera.add_component<engine::gfx::camera_component>();
        auto& sprites = world->create("game_config").add_component<endfall::game_config>();
        const auto sprite = [](const char* name) {
            return engine::gfx::load_sprite(std::string("sprites/game_config/") + name);
        };
        sprites.option_1 = sprite("option_1");
        sprites.option_2 = sprite("option_2");
        sprites.option_3 = sprite("option_3");
        sprites.option_4 = sprite("option_4");
        sprites.option_5 = sprite("option_5");
        sprites.selection = sprite("selection");
        sprites.circle_texture = sprite("circle");
        sprites.square = sprite("square");
        engine::scene::object& ui = world->create("UI");
        ui.add_component<engine::ui::canvas>();
        for (const char* name : {"ui/story", "ui/kill_speed"})
            engine::scene::load_template(*world, name, &ui).set_active(false);

        const endfall::scenarios catalogue = endfall::scenarios::load();
        auto data = endfall::game::new_game_data(*catalogue.get_scenario("nowadays"), 1);
        data->m_num_points = 100;
        game = endfall::game_creator::create(nullptr, *data, catalogue);
        tree = std::make_unique<endfall::story_ui_4>(nullptr, *game, nullptr, nullptr);
        tree->show(0);
        for (int i = 0; i < 30; ++i) tree->tick(1.0f / 60);
        tree->on_select(tree->root()->m_position);
        tree->take();
        for (int i = 0; i < 60; ++i) tree->tick(1.0f / 60);
        canvas = std::make_unique<endfall::canvas>();
    }
    ~tree_scene()
    {
        tree.reset();
        if (world) {
            world->destroy_all();
            world->end_frame();
        }
    }

    engine::gfx::renderer& renderer() { return window ? window->renderer() : *null_renderer; }

    std::unique_ptr<engine::gfx::gl::offscreen_window> window;
    std::unique_ptr<engine::gfx::renderer> null_renderer;
    std::unique_ptr<engine::scene::world> world;
    engine::gfx::camera_component* main_camera = nullptr;
    std::unique_ptr<endfall::game> game;
    std::unique_ptr<endfall::story_ui_4> tree;
    std::unique_ptr<endfall::canvas> canvas;
};

void draw_frames(benchmark::State& state, bool gl)
{
    tree_scene scene(gl);
    if (gl && !scene.window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::gfx::renderer& r = scene.renderer();
    const auto frame = [&] {
        r.set_target(nullptr);
        r.set_camera(scene.main_camera);
        scene.tree->draw(*scene.canvas, 1.0f / 60);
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
    tree_scene scene(false);
    for (auto _ : state) scene.tree->tick(1.0f / 60);
}

BENCHMARK(tree_draw_null)->Unit(benchmark::kMicrosecond);
BENCHMARK(tree_draw_gl)->Unit(benchmark::kMicrosecond);
BENCHMARK(tree_tick)->Unit(benchmark::kMicrosecond);

} // namespace

// A test host for the planet screen: the game's real scene and templates on the null renderer, a
// game made by game_creator from the real catalogue, and a frame step in the controller's order
// (window pass, game tick, screen tick, layout, overlay draw) with a fixed dt and a seeded generator.
#pragma once
#include "app/adjustment.hpp"
#include "core/localization.hpp"
#include "engine/audio/audio.hpp"
#include "engine/device/random.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/input/input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "model/game_creator.hpp"
#include "render/canvas.hpp"
#include "render/planet_scene.hpp"
#include "app/game_types.hpp"
#include "screens/planet/gathering_ui.hpp"
#include "sound/sounds.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace planet_test {

using namespace engine;
using endfall::gathering_ui;

inline constexpr float frame_dt = 1.0f / 30;

class planet_host : public ::testing::Test {
protected:
    explicit planet_host(glm::ivec2 screen = {1080, 1920}) : m_screen(screen) {}

    void SetUp() override
    {
        const char* resources = std::getenv("ENDFALL_RESOURCES");
        ASSERT_TRUE(resources) << "ENDFALL_RESOURCES names the real resources (ctest sets it)";
        res::set_root(resources);
        device::seed_shared_random(1234);
        endfall::localization::set_language(endfall::localization::language_name::english);
        audio::open(audio::backend_kind::null);
        endfall::sounds::set_use_sounds([] { return true; });
        endfall::register_game_types();
        renderer = gfx::create_null_renderer(m_screen);
        ui::set_screen_size(glm::vec2(m_screen));
        ui::clear_safe_area();
        input::state() = input::input_state{};
        input::state().set_screen(m_screen, m_screen);
        world = std::make_unique<scene::world>();
        world->make_current();
        scene::load_scene(*world);
        endfall::build_planet_scene(*world);
        ui_pass = std::make_unique<ui::ui_system>(*world);
        ui_pass->build(glm::vec2(m_screen));
        draw_canvas = std::make_unique<endfall::canvas>();
    }

    void TearDown() override
    {
        screen.reset();
        running.reset();
        world->destroy_all();
        world->end_frame();
        endfall::sounds::reset();
        endfall::sounds::set_use_sounds(nullptr);
        input::state() = input::input_state{};
    }

    // A new game of the scenario at level 1 and the screen for it, shown.
    void start(const std::string& scenario = "nowadays", endfall::adjustment tuning = {})
    {
        const auto catalogue = endfall::scenarios::load();
        auto data = endfall::game::new_game_data(*catalogue.get_scenario(scenario), 1);
        ASSERT_TRUE(data);
        running = endfall::game_creator::create(nullptr, *data, catalogue);
        ASSERT_TRUE(running);
        screen = std::make_unique<gathering_ui>(*running, actions(), tuning);
        screen->show(false);
        ui_pass->build(glm::vec2(m_screen));
    }

    // What the screen asks of the controller, recorded.
    gathering_ui::actions actions()
    {
        gathering_ui::actions a;
        a.on_go_evolving = [this](int) { ++evolving_asked; };
        a.on_main_menu = [this](bool) { ++menu_asked; };
        a.on_show_news = [this] { ++news_asked; };
        a.on_world_info = [this] { ++world_info_asked; };
        return a;
    }

    // One frame in the controller's order; input fed before it counts in it.
    void frame(float dt = frame_dt)
    {
        input::state().begin_frame();
        ui_pass->process_input(input::state());
        world->tick(dt);
        endfall::base_ui::tick_windows(dt);
        if (running) running->tick(dt);
        if (screen) screen->tick_it(dt);
        ui_pass->build(glm::vec2(m_screen));
        if (screen) screen->draw(*draw_canvas, dt);
        draw_canvas->clear();
    }
    void frames(int count, float dt = frame_dt)
    {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // Runs frames until the screen has a live point, at most `limit` frames.
    bool until_a_point(int limit = 600)
    {
        for (int i = 0; i < limit && screen->m_points.empty(); ++i) frame();
        return !screen->m_points.empty();
    }

    // A tap (down in one frame, up in the next) at a screen pixel.
    void tap(glm::vec2 pixel)
    {
        input::state().touch_down(7, pixel);
        frame();
        input::state().touch_up(7, pixel);
        frame();
    }
    // The pixel of a viewport position.
    glm::vec2 pixel_of(glm::vec2 viewport) const { return viewport * glm::vec2(m_screen); }
    // The centre of a UI object on screen, in pixels.
    glm::vec2 centre_of(const char* path) const
    {
        auto* rect = screen->find_child(path).get_component<ui::rect_transform>();
        return rect->world_rect().center();
    }
    // Clicks a button of the screen the way the event system does (down and up on it).
    void click(const char* path) { tap(centre_of(path)); }

    // A live point whose place on the planet projects to `viewport` (while neither the planet nor
    // the camera moves). With `move_planet` the planet is first moved under that place, 2.2 from
    // the camera, so a point can sit where the planet normally is not (under a panel).
    gathering_ui::point pinned(glm::vec2 viewport, int count = 1, bool move_planet = false)
    {
        screen->set_planet_rotating(false);
        screen->set_camera_rotating(false);
        const auto& camera = *world->find("Main Camera")->get_component<gfx::camera_component>();
        const gfx::ray r = camera.viewport_point_to_ray(viewport);
        scene::object& planet = *world->find("Planet");
        if (move_planet) planet.set_position(r.origin + r.direction * 2.2f);
        const auto hit = gfx::raycast_sphere(planet.position(), 1.0f, r, 1000);
        EXPECT_TRUE(hit) << "nothing of the planet at " << viewport.x << ", " << viewport.y;
        gathering_ui::point p;
        p.m_local_position = hit ? planet.inverse_transform_point(hit->point) : glm::vec3(0, 0, 1);
        p.m_viewport_position = viewport;
        p.m_viewport_size = glm::vec2(0.04f * static_cast<float>(m_screen.y) / static_cast<float>(m_screen.x), 0.04f);
        p.m_count = count;
        p.m_lifetime = 100;
        return p;
    }

    int open_windows() const { return static_cast<int>(screen->m_windows.open_count()); }
    // The first open window this screen made, of that type.
    template <class T>
    T* window_of_type() const
    {
        for (const auto& w : screen->m_windows.windows())
            if (auto* found = dynamic_cast<T*>(w.get()); found && !found->destroyed()) return found;
        return nullptr;
    }

    glm::ivec2 m_screen;
    std::unique_ptr<gfx::renderer> renderer;
    std::unique_ptr<scene::world> world;
    std::unique_ptr<ui::ui_system> ui_pass;
    std::unique_ptr<endfall::canvas> draw_canvas;
    std::unique_ptr<endfall::game> running;
    std::unique_ptr<gathering_ui> screen;
    int evolving_asked = 0, menu_asked = 0, news_asked = 0, world_info_asked = 0;
};

} // namespace planet_test

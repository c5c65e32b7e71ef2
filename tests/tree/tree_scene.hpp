// A host for the tree screen without the application and without a test framework (the tests'
// fixture and the tree benchmark share it): a world with the main camera, the UI root holding the
// "story", "kill_speed" and "new_achievement" templates, the game configuration's sprites, the null
// renderer or an offscreen GL window, and a game made by game_creator. Frames run as the controller
// runs them: input, the window pass, the screen's tick.
#pragma once
#include "app/game_config.hpp"
#include "core/localization.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/device/random.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/input/input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "model/game_creator.hpp"
#include "model/scenario.hpp"
#include "render/canvas.hpp"
#include "screens/tree/kill_speed_ui.hpp"
#include "screens/tree/story_ui_4.hpp"
#include "sound/ui_sound_helper.hpp"
#include "ui/ui_components.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tree_host {

namespace fs = std::filesystem;
using endfall::story_ui_4;

// The scene, the game and the screen; frames as the controller runs them.
class tree_scene {
public:
    explicit tree_scene(glm::ivec2 screen = {1080, 1920}) : m_screen(screen)
    {
        m_real_root = engine::res::root();
        auto& types = engine::scene::registry();
        engine::scene::register_components(types);
        if (!types.find("camera")) engine::gfx::register_components(types);
        endfall::register_ui_components(types);
        endfall::register_localization_components(types);
        endfall::register_sound_components(types);
        engine::device::seed_shared_random(7);
        endfall::localization::set_language(0);
    }

    ~tree_scene()
    {
        reset_scene();
        engine::input::state() = engine::input::input_state();
        engine::res::set_root(m_real_root);
        if (!m_custom_root.empty()) fs::remove_all(m_custom_root);
        engine::ui::clear_safe_area();
    }

    // Everything make_scene and open made goes, so a test can start again at another screen size.
    void reset_scene()
    {
        m_screen_ui.reset();
        m_game.reset();
        m_ui.reset();
        if (m_world) {
            m_world->destroy_all();
            m_world->end_frame();
        }
        m_world.reset();
        m_renderer.reset();
        m_gl_window.reset();
    }

    // The scene the screen lives in; the screen size drives both the UI and the camera. On GL (an
    // offscreen window) when `gl`; false when no GL context can be had.
    bool make_scene(bool gl = false)
    {
        if (gl) {
            m_gl_window = engine::gfx::gl::offscreen_window::open(m_screen);
            if (!m_gl_window) return false;
        } else {
            m_renderer = engine::gfx::create_null_renderer(m_screen);
        }
        engine::ui::set_screen_size(glm::vec2(m_screen));
        if (m_safe_area)
            engine::ui::set_safe_area(*m_safe_area);
        else
            engine::ui::clear_safe_area();
        engine::input::state().set_screen(m_screen, m_screen);
        m_world = std::make_unique<engine::scene::world>();
        m_world->make_current();
        engine::scene::object& camera = m_world->create("Main Camera");
        camera.set_position({0, 0, -10});
        camera.add_component<engine::gfx::camera_component>();
        engine::scene::object& config = m_world->create("game_config");
        auto& sprites = config.add_component<endfall::game_config>();
        sprites.option_1 = engine::gfx::load_sprite("sprites/game_config/option_1");
        sprites.option_2 = engine::gfx::load_sprite("sprites/game_config/option_2");
        sprites.option_3 = engine::gfx::load_sprite("sprites/game_config/option_3");
        sprites.option_4 = engine::gfx::load_sprite("sprites/game_config/option_4");
        sprites.option_5 = engine::gfx::load_sprite("sprites/game_config/option_5");
        sprites.selection = engine::gfx::load_sprite("sprites/game_config/selection");
        sprites.circle_texture = engine::gfx::load_sprite("sprites/game_config/circle");
        sprites.square = engine::gfx::load_sprite("sprites/game_config/square");
        engine::scene::object& ui = m_world->create("UI");
        ui.add_component<engine::ui::canvas>();
        for (const char* name : {"ui/story", "ui/kill_speed", "ui/new_achievement"})
            engine::scene::load_template(*m_world, name, &ui).set_active(false);
        m_ui = std::make_unique<engine::ui::ui_system>(*m_world);
        return true;
    }

    engine::gfx::renderer& renderer() { return m_gl_window ? m_gl_window->renderer() : *m_renderer; }

    // A new game of the scenario (the real catalogue's, or the custom tree's under the model's
    // plain factors) with `points`, and its tree screen, built and hidden.
    story_ui_4& open(const std::string& scenario, int points = 0, int level = 1)
    {
        if (!m_world) make_scene();
        endfall::scenarios catalogue = endfall::scenarios::load();
        if (!catalogue.get_scenario(scenario)) {
            endfall::scenario s = catalogue.m_scenarios.front();
            s.name = scenario;
            s.directory = "scenarios/" + scenario;
            catalogue.m_scenarios.push_back(s);
        }
        auto data = endfall::game::new_game_data(*catalogue.get_scenario(scenario), level);
        data->m_num_points = points;
        m_game = endfall::game_creator::create(nullptr, *data, catalogue);
        m_game->pause();
        m_screen_ui = std::make_unique<story_ui_4>(
            nullptr, *m_game, [this] { ++m_went_gathering; }, [this](bool pause) { m_menu_pauses.push_back(pause); });
        return *m_screen_ui;
    }

    // One frame as the controller runs it.
    void frame(float dt = 1.0f / 60.0f)
    {
        engine::input::state().begin_frame();
        m_ui->process_input(engine::input::state());
        m_world->begin_frame(dt);
        m_world->run_updates();
        endfall::base_ui::tick_windows(dt);
        if (m_screen_ui) m_screen_ui->tick(dt);
        m_world->end_frame();
    }
    void frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Until the camera glide has ended (a second at most).
    void settle()
    {
        for (int i = 0; i < 60 && !m_screen_ui->camera_glide_finished(); ++i) frame();
        frame();
    }

    // A finger down at a screen position for one frame, then up.
    void tap(glm::vec2 screen_position)
    {
        engine::input::state().touch_down(1, screen_position);
        frame();
        engine::input::state().touch_up(1, screen_position);
        frame();
    }

    glm::vec2 screen_of(const story_ui_4::node& n) const { return m_screen_ui->get_node_screen_position(n); }

    story_ui_4::node* find(const std::string& key) const
    {
        story_ui_4::node* found = nullptr;
        const std::function<void(story_ui_4::node&)> visit = [&](story_ui_4::node& n) {
            if (n.m_loc_desc == key) found = &n;
            for (auto& child : n.m_children) visit(*child);
        };
        for (auto& top : m_screen_ui->m_nodes) visit(*top);
        return found;
    }

    glm::ivec2 m_screen;
    std::optional<engine::ui::pixel_rect> m_safe_area; // a notch: the part of the screen left free
    fs::path m_real_root, m_custom_root;
    std::unique_ptr<engine::gfx::renderer> m_renderer;
    std::unique_ptr<engine::gfx::gl::offscreen_window> m_gl_window;
    std::unique_ptr<engine::scene::world> m_world;
    std::unique_ptr<engine::ui::ui_system> m_ui;
    std::unique_ptr<endfall::game> m_game;
    std::unique_ptr<story_ui_4> m_screen_ui;
    int m_went_gathering = 0;
    std::vector<bool> m_menu_pauses;
};

} // namespace tree_host

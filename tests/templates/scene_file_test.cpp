// The game's real scene file and window templates: the scene holds the objects the game finds by
// name, every template under resources/ui/ sits inactive under the UI root, and each reads alone.
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "app/game_config.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "app/game_types.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine::scene;

namespace {

struct scene_file : testing::Test {
    void SetUp() override { endfall::register_game_types(); }
    // The names of the template files directly under resources/ui/ (parts live in subfolders).
    static std::vector<std::string> template_names()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(engine::res::root() / "ui"))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(scene_file, holds_the_named_objects_and_every_template_inactive_under_the_ui_root)
{
    world w;
    load_scene(w);
    for (const char* name : {"Main Camera", "Stars", "Planet", "Atmosphere", "Sun", "game_config"})
        EXPECT_NE(w.find(name), nullptr) << name;
    auto* config = w.find("game_config")->get_component<endfall::game_config>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->circle_texture && config->lens_flare_4); // the sprites exist
    object* ui = w.find("Canvas");
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(ui->get_component<engine::ui::canvas>(), nullptr);
    const auto names = template_names();
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        object* t = ui->find(name);
        ASSERT_NE(t, nullptr) << "resources/scene.xml does not include ui/" << name;
        EXPECT_FALSE(t->active_self()) << name;
    }
}

TEST_F(scene_file, every_template_reads_alone_as_an_active_window)
{
    for (const std::string& name : template_names()) {
        SCOPED_TRACE(name);
        world w;
        object& ui = w.create("Canvas");
        ui.add_component<engine::ui::canvas>();
        object* made = nullptr;
        try {
            made = &load_template(w, "ui/" + name, &ui);
        } catch (const template_error& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(made->name(), name); // the game finds the template by this name
        EXPECT_TRUE(made->active_in_hierarchy());
        w.tick(1.0f / 60.0f); // the behaviours' first frame
    }
}

} // namespace

namespace {

// A real template's button, pressed by scripted touches through the input layer and the UI's
// event system: its animator presses it in on "down" and springs it back on "up".
TEST_F(scene_file, a_template_button_presses_in_and_springs_back)
{
    world w;
    w.make_current();
    engine::ui::set_screen_size({540, 960});
    object& ui = w.create("Canvas");
    ui.add_component<engine::ui::canvas>();
    load_template(w, "ui/menu", &ui);
    engine::input::input_state in;
    in.set_screen({540, 960}, {540, 960});
    engine::ui::ui_system ui_pass(w);
    engine::ui::install_object_locator();
    engine::input::scripted_input script(in);
    auto frame = [&] {
        in.begin_frame();
        ui_pass.process_input(in);
        w.tick(0.05f);
        w.end_frame();
    };
    frame();
    object& settings = *w.find_path("Canvas/menu/Window/Settings");
    EXPECT_FLOAT_EQ(settings.local_scale().x, 1.0f);
    script.down_on("Canvas/menu/Window/Settings");
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FLOAT_EQ(settings.local_scale().x, 0.94f); // held down
    script.up();
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_FLOAT_EQ(settings.local_scale().x, 1.0f);
    engine::input::set_object_locator(nullptr);
    engine::ui::set_screen_size({1080, 1920});
}

} // namespace

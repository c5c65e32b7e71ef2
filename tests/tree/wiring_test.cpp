// The tree screen inside the real controller and scene: made with the game, opened by
// on_go_evolving with the game paused, a purchase that the controller's kill-speed bookkeeping
// sees when the player goes back, and the screen's menu button that leaves the pause alone.
#include "app/endfall_application.hpp"
#include "app/game_types.hpp"
#include "app/script_runner.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/ui/button.hpp"
#include "model/game.hpp"
#include "screens/tree/story_ui_4.hpp"
#include "sound/sounds.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the application headless on the real scene and drives it through its own buttons, so the
// tests cover the wiring between controller, game and tree screen. Each test gets a fresh host,
// application and data folder; new_game must run before tree() or m_game is used.
class tree_wiring : public testing::Test {
protected:
    tree_wiring()
    {
        // A run that was cut short skips the destructor, so leftovers go first and no earlier
        // saved data reaches this test.
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        engine::device::set_data_directory(m_data);
        endfall::game_screens() = {};
        engine::host::settings settings;
        settings.headless = true;
        m_host = std::make_unique<engine::host::game_host>(settings);
        // Types and screens are registered before load_scene, which builds the scene's objects
        // from them.
        endfall::register_game_types(engine::scene::registry());
        endfall::register_game_screens();
        engine::scene::load_scene(m_host->world());
        // The tree is played here as after the tutorial (tests/scripts plays the tutorial).
        if (engine::scene::object* tutorial = m_host->world().find("Tutorial")) tutorial->destroy();
        m_app = std::make_unique<endfall::endfall_application>(nullptr);
        m_app->start();
        frames(1);
    }
    ~tree_wiring() override
    {
        // The application works on the host's world, so it goes before the host; the data folder
        // is deleted last, once neither can use it.
        m_app.reset();
        m_host.reset();
        endfall::game_screens() = {};
        endfall::sounds::reset();
        engine::device::set_data_directory({});
        std::filesystem::remove_all(m_data);
    }

    void frames(int count, float dt = 0.0166f)
    {
        for (int i = 0; i < count; ++i) {
            // The world ticks before the application, so the controller sees this frame's state of
            // the scene.
            m_host->world().tick(dt);
            m_app->tick(0, dt);
        }
    }
    // Presses the button directly, without a pointer position or hit test, but still demands that
    // it is active and interactable, as a player would need. A failed assertion ends this helper,
    // not the calling test.
    void press(std::string_view path)
    {
        engine::scene::object* o = endfall::find_ui_object(m_host->world(), path);
        ASSERT_TRUE(o && o->active_in_hierarchy()) << path;
        auto* b = o->get_component<engine::ui::button>();
        ASSERT_TRUE(b && b->is_interactable()) << path;
        b->press();
    }
    // The cast to a reference throws std::bad_cast if the controller made another kind of screen.
    endfall::story_ui_4& tree() const { return dynamic_cast<endfall::story_ui_4&>(*m_app->m_story_ui); }

    void new_game()
    {
        press("start/New");
        frames(1);
        press("scenarios/Adaptive/ScrollView/Viewport/Content/nowadays");
        frames(1);
        press("selected_scenario/Window/Play");
        // 70 frames of 0.0166 s are about 1.16 s of game time, after which the intro's button must
        // accept a press.
        frames(70);
        press("new_game_intro/Adaptive/Continue");
        frames(1);
        ASSERT_TRUE(m_app->m_game && m_app->m_story_ui);
    }

    std::filesystem::path m_data = std::filesystem::path(testing::TempDir()) / "endfall_tree_wiring_test";
    std::unique_ptr<engine::host::game_host> m_host;
    std::unique_ptr<endfall::endfall_application> m_app;
};

TEST_F(tree_wiring, the_controller_opens_the_tree_and_reads_what_a_purchase_added)
{
    new_game();
    endfall::story_ui_4& s = tree();
    EXPECT_FALSE(s.is_visible()) << "made hidden with the game";
    // Points are added before the purchase, which has to be paid for.
    m_app->m_game->increase_points(30);
    m_app->on_go_evolving(0);
    EXPECT_TRUE(s.is_visible());
    EXPECT_TRUE(m_app->m_game->is_paused()) << "the tree holds the game";
    // Read after opening and before buying, so it must equal the value the screen recorded on
    // opening.
    const std::int64_t before = m_app->m_game->get_full_absolute_kill_speed();
    frames(30);
    // Selects by the root's position in the tree, so no camera or screen coordinates are involved.
    s.on_select(s.root()->m_position);
    frames(1);
    press("story/TopPanel/Take");
    frames(40);
    EXPECT_TRUE(s.kill_speed_added());
    EXPECT_EQ(s.kill_speed_when_opened(), before);
    EXPECT_GT(m_app->m_game->get_full_absolute_kill_speed(), before);
    ASSERT_FALSE(s.m_windows.empty()) << "the kill-speed window";
    press("story/BottomPanel/GoGathering");
    EXPECT_FALSE(s.is_visible());
    EXPECT_FALSE(m_app->m_game->is_paused()) << "back on the planet the game goes on";
}

TEST_F(tree_wiring, the_trees_menu_button_leaves_the_pause_to_the_tree)
{
    new_game();
    m_app->on_go_evolving(1);
    frames(5);
    press("story/BottomPanel/Menu");
    frames(20);
    EXPECT_TRUE(endfall::find_ui_object(m_host->world(), "menu/Window/Header/Close"));
    press("menu/Window/Header/Close");
    frames(20);
    // Closing the menu must not resume the game; only going back to gathering does, as the last
    // check shows.
    EXPECT_TRUE(m_app->m_game->is_paused());
    press("story/BottomPanel/GoGathering");
    EXPECT_FALSE(m_app->m_game->is_paused());
}

} // namespace

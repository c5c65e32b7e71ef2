// The entry behaviour in a headless host: it wakes the frame driver and the game application,
// forwards every frame and image and copies each drawn image to the screen.
#include "app/endfall_application.hpp"
#include "app/main.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/template_reader.hpp"
#include "services/services.hpp"
#include "sound/sounds.hpp"

#include <gtest/gtest.h>

namespace {

// The game application reads the progress from the data directory: a fresh one per test, never
// the user's own.
class main_behaviour : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(m_data);
        engine::device::set_data_directory(m_data);
    }
    void TearDown() override
    {
        engine::device::set_data_directory({});
        std::filesystem::remove_all(m_data);
    }
    std::filesystem::path m_data = std::filesystem::path(testing::TempDir()) / "endfall_main_test";
};

} // namespace

TEST_F(main_behaviour, drives_the_game_application_through_a_headless_run)
{
    engine::host::settings settings;
    settings.headless = true;
    settings.frames = 4;
    settings.fixed_delta = 0.0166;
    engine::host::game_host host(settings);
    auto& entry = host.world().create("Main Camera").add_component<endfall::main>();

    // Woken as it was attached: the frame driver exists, with the game application and the
    // frame-rate settings, and the sound player asks that application.
    ASSERT_NE(entry.get_application(), nullptr);
    EXPECT_EQ(endfall::endfall_application::instance, &entry.get_application()->game());
    EXPECT_NE(entry.get_application()->get_canvas(), nullptr);
    EXPECT_EQ(entry.topic, "test");
    EXPECT_EQ(engine::host::target_frame_rate(), 300);
    EXPECT_EQ(engine::host::vsync_count(), 0);

    EXPECT_EQ(host.run(), 0);
    EXPECT_EQ(entry.get_application()->update_frame_index(), 4);
    EXPECT_EQ(entry.get_application()->render_frame_index(), 4);
    // Each rendered image was copied to the screen once.
    EXPECT_EQ(host.renderer().stats().blits, 4u);
    endfall::services::shut_down();
}

TEST_F(main_behaviour, comes_from_the_scene_file_with_its_topic)
{
    engine::host::settings settings;
    settings.headless = true;
    engine::host::game_host host(settings);
    endfall::main::register_type(engine::scene::registry());
    engine::scene::read_scene(host.world(), "<scene>\n  <object name=\"Main Camera\"><main topic=\"news\"/></object>\n</scene>",
                              "scene.xml");
    auto* entry = host.world().find_component<endfall::main>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->owner().name(), "Main Camera");
    EXPECT_EQ(entry->topic, "news");
    EXPECT_NE(entry->get_application(), nullptr); // woken once the scene was built
}

TEST_F(main_behaviour, start_plays_the_menu_music_as_the_progress_says)
{
    engine::host::settings settings;
    settings.headless = true;
    engine::host::game_host host(settings);
    auto& entry = host.world().create("Main Camera").add_component<endfall::main>();
    auto& game = *endfall::endfall_application::instance;
    EXPECT_EQ(&game, &entry.get_application()->game());
    ASSERT_NE(endfall::sounds::music(), nullptr);
    EXPECT_TRUE(endfall::sounds::music()->is_playing());
    EXPECT_TRUE(endfall::sounds::music()->loop());
    EXPECT_GT(endfall::sounds::music()->volume(), 0.0f); // a fresh progress has music on

    game.m_state.music = false;
    game.start();
    EXPECT_EQ(endfall::sounds::music()->volume(), 0.0f);
    EXPECT_FALSE(game.use_music());
    endfall::sounds::reset();
}

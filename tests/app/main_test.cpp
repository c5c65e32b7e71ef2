// The entry behaviour in a headless host: it wakes the frame driver and the game application,
// forwards every frame and image and copies each drawn image to the screen.
#include "app/endfall_application.hpp"
#include "app/main.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/template_reader.hpp"
#include "services/analytics.hpp"
#include "services/attribution_setup.hpp"
#include "services/service_events.hpp"
#include "services/services.hpp"
#include "services/social_app_events.hpp"
#include "sound/sounds.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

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
        endfall::services::shut_down();
        endfall::services::configure(endfall::load_service_settings());
        endfall::push_messaging::reset();
        endfall::analytics::reset();
        endfall::social_app_events::reset_package();
        endfall::attribution_setup::reset();
        endfall::sounds::reset(); // the menu music must not outlive the audio device at exit
        engine::device::set_data_directory({});
        std::filesystem::remove_all(m_data);
    }

    // The services' record goes to this test's data directory.
    void record_services_here()
    {
        std::filesystem::create_directories(m_data);
        endfall::service_settings settings = endfall::load_service_settings();
        settings.data_directory = m_data;
        endfall::services::configure(settings);
    }

    std::vector<nlohmann::json> service_records()
    {
        endfall::service_events::flush();
        std::vector<nlohmann::json> result;
        std::ifstream in(m_data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) result.push_back(nlohmann::json::parse(line));
        return result;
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
    engine::scene::read_scene(
        host.world(), "<scene>\n  <object name=\"Main Camera\"><main topic=\"news\"/></object>\n</scene>", "scene.xml");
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

TEST_F(main_behaviour, start_sets_up_push_messaging_with_its_handlers_and_topic)
{
    record_services_here();
    engine::host::settings settings;
    settings.headless = true;
    settings.frames = 2;
    engine::host::game_host host(settings);
    auto& entry = host.world().create("Main Camera").add_component<endfall::main>();
    entry.topic = "news";
    EXPECT_EQ(host.run(), 0);

    std::vector<nlohmann::json> push;
    for (const nlohmann::json& line : service_records())
        if (line["service"] == "push") push.push_back(line);
    ASSERT_EQ(push.size(), 3u);
    EXPECT_EQ(push[0]["event"], "set_up");
    EXPECT_EQ(
        push[0]["parameters"],
        (nlohmann::json{{"token_registration_on_init", false}, {"message_handler", true}, {"token_handler", true}}));
    EXPECT_EQ(push[1]["event"], "subscribe");
    EXPECT_EQ(push[1]["parameters"], (nlohmann::json{{"topic", "news"}}));
    EXPECT_EQ(push[2]["event"], "request_permission");
    EXPECT_EQ(endfall::push_messaging::topic(), "news");
    EXPECT_TRUE(endfall::analytics::initialized());
}

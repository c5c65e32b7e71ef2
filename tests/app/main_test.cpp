// The entry behaviour in a headless host: it wakes the frame driver and the game application,
// forwards every frame and image and copies each drawn image to the screen.
#include "app/endfall_application.hpp"
#include "app/main.hpp"
#include "engine/host/host.hpp"
#include "services/services.hpp"

#include <gtest/gtest.h>

TEST(main_behaviour, drives_the_game_application_through_a_headless_run)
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

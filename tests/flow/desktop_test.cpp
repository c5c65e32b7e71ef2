// The desktop settings file and the frame-rate caps of the command line and the battery saver.
#include "flow_fixture.hpp"

#include "app/desktop_settings.hpp"

namespace flow_test {
namespace {

// GoogleTest names the suite after the fixture class, so deriving an empty class gives these tests
// a suite of their own.
class desktop : public flow_fixture {};

TEST_F(desktop, the_windows_place_comes_back_and_a_damaged_or_absurd_file_gives_the_defaults)
{
    const std::filesystem::path file = m_data / "desktop.xml";
    endfall::desktop_settings placed;
    placed.width = 800;
    placed.height = 1200;
    placed.x = 40;
    placed.y = 30;
    placed.battery_saver = true;
    ASSERT_TRUE(placed.save(file));
    const endfall::desktop_settings back = endfall::desktop_settings::load(file);
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 1200);
    EXPECT_EQ(back.x, 40);
    EXPECT_EQ(back.y, 30);
    EXPECT_TRUE(back.battery_saver);

    // A width of 0 is what the defaults hold. The last row has only a width and a height and still
    // loads, so the zeros above it come from the bad content and not from the fields left out.
    const std::pair<const char*, int> cases[] = {
        {"<desktop_settings><width>", 0},                                                  // cut short
        {"<desktop_settings><width>12</width><height>900</height></desktop_settings>", 0}, // too small to grab
        {"<desktop_settings><width>99999</width><height>900</height></desktop_settings>", 0},
        {"<desktop_settings><width>640</width><height>900</height></desktop_settings>", 640},
    };
    for (const auto& [content, width] : cases) {
        write(file, content);
        EXPECT_EQ(endfall::desktop_settings::load(file).width, width) << content;
    }
    // A file that does not exist gives the same defaults, without an exception.
    EXPECT_EQ(endfall::desktop_settings::load(m_data / "none.xml").width, 0);
}

TEST_F(desktop, the_battery_saver_caps_the_frame_rate_below_any_other_cap_and_is_kept)
{
    start();
    // 300 is the rate while neither the command line nor the saver sets a cap.
    EXPECT_EQ(engine::host::target_frame_rate(), 300);
    m_app->set_max_fps(60);
    EXPECT_EQ(engine::host::target_frame_rate(), 60);
    press("start/Settings");
    frames(20);
    press("settings/Window/BatterySaver");
    EXPECT_TRUE(m_app->battery_saver());
    EXPECT_EQ(engine::host::target_frame_rate(), endfall::desktop_settings::battery_saver_fps);
    // The saver is a ceiling, not a fixed rate: a lower cap of 20 still applies while it is on.
    m_app->set_max_fps(20);
    EXPECT_EQ(engine::host::target_frame_rate(), 20);
    // Read from disk before any save_state(), so the press alone must have stored the choice.
    EXPECT_TRUE(endfall::desktop_settings::load(m_data / "desktop.xml").battery_saver);
    // Not the progress record's business.
    m_app->save_state();
    EXPECT_EQ(read(progress_file()).find("battery"), std::string::npos);
    press("settings/Window/BatterySaver");
    // Zero removes the cap, and with the saver off as well the rate returns to 300.
    m_app->set_max_fps(0);
    EXPECT_EQ(engine::host::target_frame_rate(), 300);
}

} // namespace
} // namespace flow_test

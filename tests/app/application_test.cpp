// The frame driver: both counters and their wrap, and what it hands the game application.
#include "app/application.hpp"
#include "app/endfall_application.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/host/host.hpp"

#include <gtest/gtest.h>

#include <vector>

using endfall::application;

namespace {

// Checks the frame driver by giving it a game that only records the calls it receives. The driver
// takes ownership of that game, so the records live in the test and the game holds plain pointers
// to them; they are declared before the driver so that they outlive it. One test checks the wrap
// arithmetic directly, and the last lets the driver build the real game application, which needs a
// data directory of its own.
struct recording_game : endfall::base_application {
    std::vector<int>* ticks;
    std::vector<std::pair<int, engine::gfx::render_target*>>* renders;
    int* quits;
    recording_game(std::vector<int>* t, std::vector<std::pair<int, engine::gfx::render_target*>>* r, int* q)
        : ticks(t), renders(r), quits(q)
    {
    }
    void tick(int frame_index, float) override { ticks->push_back(frame_index); }
    void render(int frame_index, engine::gfx::render_target* destination, float) override
    {
        renders->emplace_back(frame_index, destination);
    }
    void on_app_quit() override { ++*quits; }
};

} // namespace

TEST(application, update_counter_passes_every_value_up_to_the_limit_then_zero)
{
    std::vector<int> ticks;
    std::vector<std::pair<int, engine::gfx::render_target*>> renders;
    int quits = 0;
    application driver(nullptr, std::make_unique<recording_game>(&ticks, &renders, &quits));
    // One full cycle is 100001 ticks, 0 to 100000 inclusive; the two extra ones show the restart
    // at 0 and 1.
    for (int i = 0; i < 100003; ++i) driver.tick();
    // Stops the test on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(ticks.size(), 100003u);
    for (int i = 0; i <= 100000; ++i) ASSERT_EQ(ticks[i], i);
    // 100001 distinct values per cycle, then the cycle begins again.
    EXPECT_EQ(ticks[100001], 0);
    EXPECT_EQ(ticks[100002], 1);
    // The game gets the index before it advances, so after handing out 1 the driver already holds
    // 2.
    EXPECT_EQ(driver.update_frame_index(), 2);
}

TEST(application, counters_wrap_just_past_their_limits)
{
    struct case_ {
        std::int32_t index, limit, next;
    };
    // Each limit is tried one below and exactly on it: the limit itself is still a valid index,
    // and only the step after it returns to 0.
    const case_ cases[] = {
        {0, application::update_index_limit, 1},          {99999, application::update_index_limit, 100000},
        {100000, application::update_index_limit, 0},     {999999999, application::render_index_limit, 1000000000},
        {1000000000, application::render_index_limit, 0}, {INT32_MAX, INT32_MAX, 0}, // no overflow on the way
    };
    // The index is printed on failure to tell which row broke.
    for (const case_& c : cases) EXPECT_EQ(application::next_index(c.index, c.limit), c.next) << c.index;
}

TEST(application, render_hands_the_source_image_and_quit_reaches_the_game)
{
    std::vector<int> ticks;
    std::vector<std::pair<int, engine::gfx::render_target*>> renders;
    int quits = 0;
    application driver(nullptr, std::make_unique<recording_game>(&ticks, &renders, &quits));
    auto* source = reinterpret_cast<engine::gfx::render_target*>(&ticks); // only compared, never used
    driver.render(source);
    driver.render(source);
    ASSERT_EQ(renders.size(), 2u);
    // Render indices start at 0 and advance by one per call, with the same image passed through
    // each time.
    EXPECT_EQ(renders[0], std::make_pair(0, source));
    EXPECT_EQ(renders[1], std::make_pair(1, source));
    EXPECT_TRUE(ticks.empty()); // rendering does not count updates
    driver.on_app_quit();
    EXPECT_EQ(quits, 1);
}

TEST(application, construction_turns_vsync_off_and_caps_at_300_fps)
{
    // The game application reads the progress: from a fresh directory, never the user's own.
    const std::filesystem::path data = std::filesystem::path(testing::TempDir()) / "endfall_application_test";
    // Clears what an interrupted earlier run may have left, so that no old progress is read.
    std::filesystem::remove_all(data);
    // Has to come before the driver is built, since construction is what reads the progress.
    engine::device::set_data_directory(data);
    // Both settings start at values other than the expected ones, so the checks pass only if the
    // constructor changed them.
    engine::host::set_vsync_count(1);
    engine::host::set_target_frame_rate(0);
    application driver(nullptr);
    EXPECT_EQ(engine::host::vsync_count(), 0);
    EXPECT_EQ(engine::host::target_frame_rate(), 300);
    EXPECT_EQ(endfall::endfall_application::instance, &driver.game());
    // The directory is a process-wide setting, so it is reset before the folder goes and later
    // tests do not inherit the path.
    engine::device::set_data_directory({});
    std::filesystem::remove_all(data);
}

// Frame time: fixed frames last exactly their length, measured ones are capped after a stall, and
// the frame-rate cap asks for the rest of the frame's period.
#include "engine/host/frame_clock.hpp"

#include <gtest/gtest.h>

using engine::host::frame_clock;

TEST(frame_clock, fixed_delta_ignores_the_wall_clock)
{
    frame_clock clock(0.0166);
    for (double now : {5.0, 5.001, 9.0, 9.0}) EXPECT_EQ(clock.begin_frame(now), 0.0166);
    EXPECT_EQ(clock.frame_count(), 4);
    EXPECT_DOUBLE_EQ(clock.time(), 3 * 0.0166); // time is where the current frame begins
}

TEST(frame_clock, measured_delta_is_the_gap_capped_after_a_stall)
{
    frame_clock clock;
    EXPECT_EQ(clock.begin_frame(100.0), frame_clock::first_delta);
    EXPECT_NEAR(clock.begin_frame(100.004), 0.004, 1e-9);
    EXPECT_EQ(clock.begin_frame(130.0), frame_clock::max_delta); // 30 s stopped in a debugger
    EXPECT_NEAR(clock.begin_frame(130.01), 0.01, 1e-9);
    EXPECT_EQ(clock.begin_frame(129.0), 0.0); // a clock that went back gives no negative time
}

TEST(frame_clock, cap_waits_for_the_rest_of_the_period)
{
    frame_clock clock;
    EXPECT_EQ(clock.wait_before_next(0.0), 0.0); // uncapped
    clock.set_target_frame_rate(300);
    clock.begin_frame(10.0);
    EXPECT_NEAR(clock.wait_before_next(10.001), 1.0 / 300 - 0.001, 1e-12);
    EXPECT_EQ(clock.wait_before_next(10.01), 0.0); // a late frame does not wait
    clock.set_target_frame_rate(0);
    EXPECT_EQ(clock.wait_before_next(10.001), 0.0);
}

// A played-back session lasts what the recording says, and the engine time adds those durations.
TEST(frame_clock, a_filter_decides_how_long_each_frame_lasts)
{
    std::vector<std::int64_t> asked;
    engine::host::frame_clock clock(0.5, [&](std::int64_t frame, double delta) {
        asked.push_back(frame);
        EXPECT_EQ(delta, 0.5);
        return frame == 2 ? 0.125 : 0.25;
    });
    EXPECT_EQ(clock.begin_frame(0.0), 0.25);
    EXPECT_EQ(clock.begin_frame(1.0), 0.125);
    EXPECT_EQ(clock.begin_frame(2.0), 0.25);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(clock.time(), 0.375);
}

// The headless loop: every way of ending goes through the quit call, after whole frames only.
#include "engine/host/host.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

struct record {
    std::string calls;
    int frames = 0;
};

engine::host::frame_stages recording(record& r, int signal_at = 0, int signal = 0)
{
    engine::host::frame_stages stages;
    stages.update = [&r, signal_at, signal](float) {
        ++r.frames;
        r.calls += 'u';
        if (r.frames == signal_at) {
            if (signal) std::raise(signal);
            else engine::host::request_quit();
        }
    };
    stages.render = [&r] { r.calls += 'r'; };
    stages.end_of_frame = [&r] { r.calls += 'e'; };
    stages.quit = [&r] { r.calls += 'q'; };
    return stages;
}

engine::host::settings headless(std::optional<std::int64_t> frames)
{
    engine::host::settings settings;
    settings.headless = true;
    settings.frames = frames;
    settings.fixed_delta = 0.02;
    return settings;
}

} // namespace

TEST(host, frame_limit_runs_whole_frames_then_quits_once)
{
    engine::host::set_target_frame_rate(0);
    record r;
    EXPECT_EQ(engine::host::run(headless(3), recording(r)), 0);
    EXPECT_EQ(r.calls, "ureureureq");
    EXPECT_FLOAT_EQ(engine::host::delta_time(), 0.02f);
    EXPECT_TRUE(engine::host::is_headless());
    EXPECT_EQ(engine::host::main_window(), nullptr);
}

TEST(host, quit_request_signals_and_limits_all_take_the_quit_path)
{
    struct case_ {
        const char* name;
        int signal;
    };
    for (const case_ c : {case_{"request_quit", 0}, case_{"SIGINT", SIGINT}, case_{"SIGTERM", SIGTERM}}) {
        engine::host::set_target_frame_rate(0);
        record r;
        EXPECT_EQ(engine::host::run(headless(100), recording(r, 2, c.signal)), 0) << c.name;
        // The frame in which the quit came is finished; no further frame begins.
        EXPECT_EQ(r.calls, "ureureq") << c.name;
    }
    // Outside the loop the old signal handling is back (here: the test runner's default).
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

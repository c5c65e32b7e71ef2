// What a steady frame must not allocate: the input's frame step, the world's passes with updating
// behaviours, waiting routines, a running tween and a looping animation. This executable replaces
// the global operator new with a counting one, so it lives in a test folder of its own.
#include "engine/input/input.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/world.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "support/counting_allocator.hpp"

namespace {

using namespace engine::scene;

struct spinner : behaviour {
    float turned = 0.0f;
    void update(float dt) override { turned += dt; }
};

routine every_frame(int& frames)
{
    for (;;) {
        ++frames;
        co_await next_frame{};
    }
}

routine now_and_then(int& rounds)
{
    for (;;) {
        co_await wait_seconds{0.05f};
        ++rounds;
    }
}

// A world as it stands between two frames of a shown window: one part running at a time.
struct steady : testing::Test {
    world w;
    engine::input::input_state in;
    object& root = w.create("root");

    // Allocations of 30 frames after 5 frames to settle.
    long frames_allocate()
    {
        auto frame = [&] {
            in.begin_frame();
            w.tick(1.0f / 60.0f);
            w.end_frame();
        };
        for (int i = 0; i < 5; ++i) frame();
        const long before = s_allocations;
        for (int i = 0; i < 30; ++i) frame();
        return s_allocations - before;
    }
};

TEST_F(steady, input_with_a_held_touch_allocates_nothing)
{
    in.touch_down(1, {10, 10});
    EXPECT_EQ(frames_allocate(), 0);
    EXPECT_EQ(in.touches().at(0).phase, engine::input::touch_phase::stationary);
}

TEST_F(steady, updates_and_routines_allocate_nothing)
{
    for (int i = 0; i < 20; ++i) w.create(std::to_string(i), &root).add_component<spinner>();
    int frames = 0, rounds = 0;
    root.start_routine(every_frame(frames));
    root.start_routine(now_and_then(rounds));
    EXPECT_EQ(frames_allocate(), 0);
    EXPECT_GT(frames, 30);
    EXPECT_GT(rounds, 5);
}

TEST_F(steady, a_running_tween_allocates_nothing)
{
    float alpha = 0.0f;
    tween t;
    t.owner = root;
    t.duration = 0.5f;
    t.loops = 0; // a pulse that runs until killed
    t.yoyo = true;
    t.apply = [&alpha, from = 0.2f, to = 1.0f, name = std::string("pulse of the selection ring")](float k) {
        alpha = from + (to - from) * k;
    };
    w.add_tween(std::move(t));
    EXPECT_EQ(frames_allocate(), 0);
    EXPECT_GT(alpha, 0.0f);
}

TEST_F(steady, a_looping_animation_allocates_nothing)
{
    register_components(registry());
    auto& a = root.add_component<animator>();
    animation_clip spin{"spin", 1.0f, true, "", {}};
    spin.tracks.push_back({"", "rotation", {{0.0f, {0, 0, 0}, ease::linear}, {1.0f, {0, 0, 360}, ease::linear}}});
    a.clips = {spin};
    a.default_clip = "spin";
    EXPECT_EQ(frames_allocate(), 0);
    EXPECT_TRUE(a.playing());
}

} // namespace

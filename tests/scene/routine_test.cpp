// Routines and tweens: waits on scaled and real time, conditions, frames, nested routines, the
// end of a routine with its object, tweens and their curves.
#include "scene_fixture.hpp"

#include <gtest/gtest.h>

using namespace scene_test;

namespace {

// Counts its destruction, so a test can see that a routine's locals were released.
struct guard {
    int* destroyed;
    ~guard() { ++*destroyed; }
};

routine count_every_half_second(int& ticks, int& released)
{
    guard g{&released};
    for (;;) {
        co_await wait_seconds{0.5f};
        ++ticks;
    }
}

routine step_through(std::vector<std::string>& log, const bool& gate)
{
    log.push_back("begin");
    co_await next_frame{};
    log.push_back("frame");
    co_await wait_until{[&] { return gate; }};
    log.push_back("gate");
}

routine inner(std::vector<std::string>& log)
{
    log.push_back("inner begin");
    co_await wait_seconds{0.25f};
    log.push_back("inner end");
}

routine outer(std::vector<std::string>& log)
{
    log.push_back("outer begin");
    co_await inner(log);
    log.push_back("outer end");
}

// Waits on a condition written inside the co_await, as game scripts write them. It refers to
// three variables, which puts it on the heap (beyond std::function's inline buffer): a condition
// destroyed twice is then a double free that the address sanitizer reports. Each pass closes the
// gate behind it; at most three passes.
routine pass_the_gate(bool& gate, int& passes, int& released)
{
    guard g{&released};
    int asked = 0;
    for (;;) {
        co_await wait_until{[&gate, &passes, &asked] {
            ++asked;
            return gate && passes < 3;
        }};
        gate = false;
        ++passes;
    }
}

routine throws_later()
{
    co_await next_frame{};
    throw std::runtime_error("boom");
}

struct routines : testing::Test {
    world w;
    // Has to stay below the world, because members are initialised in order and this one is
    // created in it.
    object& owner = w.create("owner");
};

TEST_F(routines, wait_seconds_runs_on_scaled_time)
{
    int ticks = 0, released = 0;
    owner.start_routine(count_every_half_second(ticks, released));
    for (int i = 0; i < 10; ++i) w.tick(0.1f);
    EXPECT_EQ(ticks, 2);
    w.set_time_scale(0.0f);
    for (int i = 0; i < 10; ++i) w.tick(0.1f);
    EXPECT_EQ(ticks, 2);
    w.set_time_scale(2.0f);
    for (int i = 0; i < 4; ++i) w.tick(0.25f); // half a scaled second each
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(released, 0);
}

TEST_F(routines, next_frame_and_wait_until_resume_after_the_update)
{
    std::vector<std::string> log;
    bool gate = false;
    owner.start_routine(step_through(log, gate));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}); // runs at once up to its first wait
    w.tick(0.1f);
    EXPECT_EQ(log.back(), "frame");
    w.tick(0.1f);
    EXPECT_EQ(log.size(), 2u);
    gate = true;
    w.tick(0.1f);
    EXPECT_EQ(log.back(), "gate");
    EXPECT_EQ(w.routine_count(), 0u);
}

TEST_F(routines, wait_until_in_a_loop_waits_anew_each_pass)
{
    bool gate = false;
    int passes = 0, released = 0;
    owner.start_routine(pass_the_gate(gate, passes, released));
    w.tick(0.1f);
    EXPECT_EQ(passes, 0);
    for (int pass = 1; pass <= 3; ++pass) {
        gate = true;
        w.tick(0.1f);
        EXPECT_EQ(passes, pass);
        EXPECT_FALSE(gate);
        w.tick(0.1f);
        EXPECT_EQ(passes, pass); // the next pass waits for the gate again
    }
    gate = true;
    w.tick(0.1f);
    EXPECT_EQ(passes, 3); // the condition reads the loop's own count
    EXPECT_TRUE(gate);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(w.routine_count(), 1u);
}

// Every way a routine can end while it waits on its condition frees that condition once.
TEST_F(routines, routine_ended_while_it_waits_on_a_condition_releases_it_once)
{
    enum class end { object_destroyed, routine_stopped, world_destroyed };
    for (const end how : {end::object_destroyed, end::routine_stopped, end::world_destroyed}) {
        SCOPED_TRACE(static_cast<int>(how));
        bool gate = false;
        int passes = 0, released = 0;
        {
            world local;
            object& waiting = local.create("waiting");
            const routine_id id = waiting.start_routine(pass_the_gate(gate, passes, released));
            local.tick(0.1f);
            if (how == end::object_destroyed) waiting.destroy();
            if (how == end::routine_stopped) waiting.stop_routine(id);
            gate = true; // too late: the routine must not pass it
            if (how != end::world_destroyed) {
                local.tick(0.1f);
                local.end_frame();
                EXPECT_EQ(released, 1);
                EXPECT_EQ(local.routine_count(), 0u);
            }
        }
        EXPECT_EQ(passes, 0);
        EXPECT_EQ(released, 1);
    }
}

TEST_F(routines, awaiting_a_routine_runs_it_to_its_end_first)
{
    std::vector<std::string> log;
    owner.start_routine(outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    w.tick(0.2f);
    EXPECT_EQ(log.size(), 2u);
    w.tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(routines, routine_ends_silently_with_its_object)
{
    int ticks = 0, released = 0;
    object& child = w.create("child", &owner);
    child.start_routine(count_every_half_second(ticks, released));
    w.tick(0.5f);
    EXPECT_EQ(ticks, 1);
    owner.destroy(); // the routine's object goes with its parent
    w.tick(0.5f);
    EXPECT_EQ(ticks, 1);
    w.end_frame();
    EXPECT_EQ(released, 1); // its locals were destructed
    EXPECT_EQ(w.routine_count(), 0u);
}

TEST_F(routines, routine_is_held_while_its_object_is_inactive_and_can_be_stopped)
{
    int ticks = 0, released = 0;
    routine_id id = owner.start_routine(count_every_half_second(ticks, released));
    owner.set_active(false);
    w.tick(1.0f);
    EXPECT_EQ(ticks, 0);
    owner.set_active(true);
    w.tick(0.1f);
    EXPECT_EQ(ticks, 1); // its wait had passed while it was held
    owner.stop_routine(id);
    w.tick(1.0f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(released, 1);
}

TEST_F(routines, exception_in_a_routine_ends_only_that_routine)
{
    int ticks = 0, released = 0;
    owner.start_routine(throws_later());
    owner.start_routine(count_every_half_second(ticks, released));
    w.tick(0.5f);
    w.tick(0.5f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(w.routine_count(), 1u);
}

TEST_F(routines, tween_reaches_its_end_once_and_unscaled_ignores_the_time_scale)
{
    float scaled = 0.0f, real = 0.0f;
    int completed = 0;
    tween t;
    t.owner = owner;
    t.duration = 0.4f;
    t.apply = [&](float k) { scaled = k; };
    t.on_complete = [&] { ++completed; };
    w.add_tween(t);
    tween_value(
        owner, 10.0f, 20.0f, 0.4f, [&](float v) { real = v; }, ease::linear, true);
    w.set_time_scale(0.5f);
    w.tick(0.2f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(real, 15.0f);
    for (int i = 0; i < 5; ++i) w.tick(0.2f);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
    EXPECT_FLOAT_EQ(real, 20.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.tween_count(), 0u);
}

TEST_F(routines, tween_with_yoyo_loops_comes_back_and_ends_with_its_owner)
{
    float value = -1.0f;
    tween t;
    t.owner = owner;
    t.duration = 1.0f;
    t.loops = 0; // until killed
    t.yoyo = true;
    t.apply = [&](float k) { value = k; };
    w.add_tween(t);
    w.tick(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    w.tick(1.0f);
    EXPECT_FLOAT_EQ(value, 0.75f); // on its way back
    owner.destroy();
    w.tick(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_EQ(w.tween_count(), 0u);
}

TEST_F(routines, scale_tweens_settle_where_they_should)
{
    owner.set_local_scale(glm::vec3(2.0f));
    bounce_scale(owner, 0.2f, 0.5f);
    float highest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        w.tick(0.05f);
        highest = std::max(highest, owner.local_scale().x);
    }
    EXPECT_GT(highest, 2.3f);
    EXPECT_LE(highest, 2.4f + 1e-4f);
    EXPECT_FLOAT_EQ(owner.local_scale().x, 2.0f);

    tween_local_scale(owner, glm::vec3(1.0f), 0.3f, ease::out_back);
    w.tick(0.5f);
    EXPECT_EQ(owner.local_scale(), glm::vec3(1.0f));
}

TEST(easing, every_curve_starts_at_0_and_ends_at_1_and_has_a_name)
{
    for (int i = 0; i <= static_cast<int>(ease::in_out_bounce); ++i) {
        const auto curve = static_cast<ease>(i);
        SCOPED_TRACE(std::string(ease_name(curve)));
        EXPECT_NEAR(evaluate(curve, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(evaluate(curve, 1.0f), 1.0f, 1e-5f);
        EXPECT_EQ(ease_from_name(ease_name(curve)), curve);
    }
    EXPECT_FLOAT_EQ(evaluate(ease::in_quad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(evaluate(ease::out_quad, 0.5f), 0.75f);
    EXPECT_LT(evaluate(ease::in_back, 0.2f), 0.0f);  // the curve pulls back first
    EXPECT_GT(evaluate(ease::out_back, 0.8f), 1.0f); // and overshoots
    EXPECT_FLOAT_EQ(evaluate(ease::linear, 2.0f), 1.0f);
    EXPECT_FALSE(ease_from_name("in_out_wobble"));
}

} // namespace

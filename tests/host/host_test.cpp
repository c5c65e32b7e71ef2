// The headless host: the order of a frame's calls, the images handed to post-render, and every way
// of ending going through on_application_quit after whole frames only.
#include "engine/host/host.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// One letter per callback: w(ake) s(tart) u(pdate) r(ender image) q(uit). Wake comes as the
// behaviour is attached, before the test can hand it anything, so the record is shared.
std::string s_calls;

struct recorder : engine::scene::behaviour {
    std::string* calls = &s_calls;
    int frames = 0;
    int stop_at = 0; // on this update: request a quit, or raise `signal`
    int signal = 0;
    int repeats = 1; // how often `signal` is raised at once, as senders that signal the group do
    engine::gfx::render_target* source = nullptr;
    engine::gfx::render_target* destination = reinterpret_cast<engine::gfx::render_target*>(1);
    float last_dt = 0;

    void wake() override { *calls += 'w'; }
    void start() override { *calls += 's'; }
    void update(float dt) override
    {
        *calls += 'u';
        last_dt = dt;
        if (++frames == stop_at) {
            if (!signal) engine::host::request_quit();
            for (int i = 0; signal && i < repeats; ++i) std::raise(signal);
        }
    }
    void on_render_image(engine::gfx::render_target* s, engine::gfx::render_target* d) override
    {
        *calls += 'r';
        source = s;
        destination = d;
        engine::gfx::renderer::current()->blit(*s, d);
    }
    void on_application_quit() override { *calls += 'q'; }
};

engine::host::settings headless(std::optional<std::int64_t> frames)
{
    engine::host::settings settings;
    settings.headless = true;
    settings.width = 200;
    settings.height = 300;
    settings.frames = frames;
    settings.fixed_delta = 0.02;
    return settings;
}

} // namespace

TEST(host, frame_limit_runs_whole_frames_in_order_then_quits_once)
{
    engine::host::set_target_frame_rate(0);
    engine::host::settings settings = headless(3);
    settings.after_first_frame = [] { s_calls += 'f'; };
    engine::host::game_host host(settings);
    s_calls.clear();
    recorder& r = host.world().create("Main Camera").add_component<recorder>();
    host.world().set_time_scale(0.5f);
    EXPECT_EQ(host.run(), 0);

    EXPECT_EQ(s_calls, "wsurfururq");  // f: after_first_frame, once
    EXPECT_FLOAT_EQ(r.last_dt, 0.01f); // the fixed frame time, scaled by the world
    EXPECT_FLOAT_EQ(engine::host::delta_time(), 0.01f);
    // Post-render gets the camera image, the size of the screen, and the screen as destination.
    EXPECT_EQ(r.source, &host.camera_image());
    EXPECT_EQ(r.destination, nullptr);
    EXPECT_EQ(host.camera_image().size(), glm::ivec2(200, 300));
    EXPECT_EQ(host.renderer().stats().blits, 3u);
    EXPECT_TRUE(engine::host::is_headless());
    EXPECT_EQ(host.window(), nullptr);
}

TEST(host, quit_request_and_signals_all_take_the_quit_path)
{
    struct case_ {
        const char* name;
        int signal;
        int repeats;
    };
    for (const case_ c : {case_{"request_quit", 0, 1}, case_{"SIGINT", SIGINT, 1}, case_{"SIGTERM", SIGTERM, 1},
                          case_{"SIGTERM twice at once", SIGTERM, 2}}) {
        engine::host::set_target_frame_rate(0);
        engine::host::game_host host(headless(100));
        s_calls.clear();
        recorder& r = host.world().create("Main Camera").add_component<recorder>();
        r.stop_at = 2;
        r.signal = c.signal;
        r.repeats = c.repeats;
        EXPECT_EQ(host.run(), 0) << c.name;
        // The frame in which the quit came is finished; no further frame begins.
        EXPECT_EQ(s_calls, "wsururq") << c.name;
    }
    // Outside the loop the old signal handling is back (here: the test runner's default).
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

namespace {

// Throws from its update on the frames it is told to.
struct faulty : engine::scene::behaviour {
    int updates = 0, quits = 0;
    int fail_from = 0, fail_until = 0;
    void update(float) override
    {
        ++updates;
        if (updates >= fail_from && updates < fail_until) throw std::runtime_error("broken update");
    }
    void on_application_quit() override { ++quits; }
};

} // namespace

TEST(host, failing_updates_are_logged_and_only_a_long_run_of_them_ends_the_game)
{
    struct case_ {
        const char* name;
        int frames, fail_from, fail_until, status, updates;
    };
    const int limit = engine::host::game_host::max_failing_frames;
    const case_ cases[] = {
        {"a few frames fail, the game goes on", 10, 2, 5, 0, 10},
        {"one short of the limit", limit + 10, 1, limit, 0, limit + 10},
        {"every frame fails", 1000, 1, 1000000, 1, limit},
    };
    for (const case_& c : cases) {
        engine::host::set_target_frame_rate(0);
        engine::host::game_host host(headless(c.frames));
        faulty& f = host.world().create("Main Camera").add_component<faulty>();
        f.fail_from = c.fail_from;
        f.fail_until = c.fail_until;
        EXPECT_EQ(host.run(), c.status) << c.name;
        EXPECT_EQ(f.updates, c.updates) << c.name;
        EXPECT_EQ(f.quits, 1) << c.name; // through the quit path in every case
    }
}

namespace {

// Asks for the quit from its wake or its start, or fails at quit, ahead of the recorder. Wake comes
// as the behaviour is attached, so what it does is set beforehand: 'w', 's', or 'q' for a throw
// from on_application_quit.
char s_quit_when = 0;

struct early_quitter : engine::scene::behaviour {
    void wake() override
    {
        if (s_quit_when == 'w') engine::host::request_quit();
    }
    void start() override
    {
        if (s_quit_when == 's') engine::host::request_quit();
    }
    void on_application_quit() override
    {
        if (s_quit_when == 'q') throw std::runtime_error("broken save");
    }
};

} // namespace

TEST(host, quit_from_wake_or_start_and_a_failing_quit_still_reach_every_behaviour_once)
{
    struct case_ {
        const char* name;
        char when;
        const char* calls;
        int status;
    };
    const case_ cases[] = {
        {"quit asked while waking: no frame at all", 'w', "wq", 0},
        {"quit asked while starting: the first frame is finished", 's', "wsurq", 0},
        {"an earlier behaviour throws at quit", 'q', "wsururq", 1},
    };
    for (const case_& c : cases) {
        engine::host::set_target_frame_rate(0);
        engine::host::game_host host(headless(2));
        s_calls.clear();
        s_quit_when = c.when;
        engine::scene::object& camera = host.world().create("Main Camera");
        camera.add_component<early_quitter>();
        camera.add_component<recorder>();
        EXPECT_EQ(host.run(), c.status) << c.name;
        EXPECT_EQ(s_calls, c.calls) << c.name;
        EXPECT_FALSE(engine::host::quit_requested()) << c.name; // the next run starts afresh
    }
    s_quit_when = 0;
}

namespace {

// Changes what a frame shows on chosen frames (the camera moves, or a UI image changes colour) and
// notes the frames that were drawn.
struct changing_view : engine::scene::behaviour {
    std::vector<std::pair<int, char>> changes; // (frame, 'c' camera or 'u' UI)
    engine::ui::image* image = nullptr;
    int frame = 0;
    std::vector<int> drawn;

    void update(float) override
    {
        ++frame;
        for (const auto& [when, what] : changes) {
            if (when != frame) continue;
            if (what == 'c') owner().set_local_position(owner().local_position() + glm::vec3(0.1f, 0, 0));
            if (what == 'u') image->color = glm::vec4(1, 1, 1, 0.5f + 0.01f * static_cast<float>(frame));
        }
    }
    void on_render_image(engine::gfx::render_target* s, engine::gfx::render_target* d) override
    {
        drawn.push_back(frame);
        engine::gfx::renderer::current()->blit(*s, d);
    }
};

} // namespace

TEST(host, an_idle_redraw_rate_draws_only_frames_that_change_or_are_due)
{
    // Frames a quarter second apart (times 0, 0.25, ... 2.0): at two redraws a second a frame is
    // due half a second after the last one drawn.
    struct case_ {
        const char* name;
        int rate;
        std::vector<std::pair<int, char>> changes;
        std::vector<int> drawn;
    };
    const case_ cases[] = {
        {"nothing changes: the first frame, then every half second", 2, {}, {1, 3, 5, 7, 9}},
        {"the camera moves once: drawn at once, due again from there", 2, {{2, 'c'}}, {1, 2, 4, 6, 8}},
        {"a UI colour changes twice", 2, {{4, 'u'}, {5, 'u'}}, {1, 3, 4, 5, 7, 9}},
        {"no rate: every frame", 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const case_& c : cases) {
        engine::host::set_target_frame_rate(0);
        engine::host::settings settings = headless(9);
        settings.fixed_delta = 0.25;
        engine::host::game_host host(settings);
        engine::host::set_idle_redraw_rate(c.rate);
        engine::scene::object& camera = host.world().create("Main Camera");
        camera.add_component<engine::gfx::camera_component>();
        changing_view& view = camera.add_component<changing_view>();
        view.changes = c.changes;
        engine::scene::object& canvas = host.world().create("Canvas");
        canvas.add_component<engine::ui::canvas>();
        engine::scene::object& box = host.world().create("Box", &canvas);
        box.add_component<engine::ui::rect_transform>().size_delta = glm::vec2(50, 50);
        view.image = &box.add_component<engine::ui::image>();
        EXPECT_EQ(host.run(), 0) << c.name;
        EXPECT_EQ(view.drawn, c.drawn) << c.name;
        engine::host::set_idle_redraw_rate(0);
    }
}

// The frame loop and the process-wide host state (frame time, frame-rate settings, quit flag).
#include "engine/host/host.hpp"

#include "engine/audio/audio.hpp"
#include "engine/device/log.hpp"
#include "engine/host/frame_clock.hpp"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace engine::host {
namespace {

volatile std::sig_atomic_t s_signal = 0;
std::atomic<bool> s_quit{false};
frame_clock s_clock;
int s_target_frame_rate = 0;
int s_vsync_count = 1;
bool s_headless = false;
window* s_window = nullptr;

void on_signal(int number)
{
    s_signal = number;
    // A second signal while the game saves and quits ends the process at once.
    std::signal(number, SIG_DFL);
}

// SIGINT and SIGTERM become quit requests for the time the loop runs.
class quit_signals {
public:
    quit_signals()
    {
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_old_int);
        sigaction(SIGTERM, &action, &m_old_term);
    }
    ~quit_signals()
    {
        sigaction(SIGINT, &m_old_int, nullptr);
        sigaction(SIGTERM, &m_old_term, nullptr);
    }

private:
    struct sigaction m_old_int {};
    struct sigaction m_old_term {};
};

double steady_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void poll_events(const frame_stages& stages)
{
    if (!s_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) request_quit();
        if (stages.event) stages.event(event);
    }
}

void apply_vsync()
{
    // Xvfb refuses the call but has no vertical sync either; only a real refusal matters.
    if (s_window && !s_window->set_swap_interval(s_vsync_count))
        log::info(std::string("swap interval ") + std::to_string(s_vsync_count) + " not taken: " + SDL_GetError());
}

} // namespace

int run(const settings& config, const frame_stages& stages)
{
    s_quit = false;
    s_signal = 0;
    s_headless = config.headless;
    s_clock = frame_clock(config.fixed_delta);
    s_clock.set_target_frame_rate(s_target_frame_rate);

    // Our handlers, not SDL's: the same quit path with or without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const quit_signals signals;
    std::unique_ptr<window> opened;
    if (!config.headless) {
        opened = std::make_unique<window>(config.title, config.width, config.height, config.fullscreen);
        s_window = opened.get();
        apply_vsync();
    }

    for (;;) {
        poll_events(stages);
        if (s_signal != 0) {
            log::info(std::string("quitting on ") + (s_signal == SIGINT ? "SIGINT" : "SIGTERM"));
            request_quit();
        }
        if (config.frames && s_clock.frame_count() >= *config.frames) request_quit();
        if (s_quit) break;

        const double delta = s_clock.begin_frame(steady_seconds());
        if (stages.update) stages.update(static_cast<float>(delta));
        engine::audio::advance(delta);
        if (stages.render) stages.render();
        if (s_window) s_window->present();
        if (stages.end_of_frame) stages.end_of_frame();

        s_clock.set_target_frame_rate(s_target_frame_rate);
        if (const double wait = s_clock.wait_before_next(steady_seconds()); wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    if (stages.quit) stages.quit();
    s_window = nullptr;
    return 0;
}

void request_quit() { s_quit = true; }
bool quit_requested() { return s_quit; }

float delta_time() { return static_cast<float>(s_clock.delta()); }
double time() { return s_clock.time(); }
std::int64_t frame_count() { return s_clock.frame_count(); }

void set_target_frame_rate(int frames_per_second) { s_target_frame_rate = frames_per_second; }
int target_frame_rate() { return s_target_frame_rate; }

void set_vsync_count(int intervals)
{
    s_vsync_count = intervals;
    apply_vsync();
}
int vsync_count() { return s_vsync_count; }

bool is_headless() { return s_headless; }
window* main_window() { return s_window; }

} // namespace engine::host

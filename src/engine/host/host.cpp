// The frame loop and the process-wide host state (frame time, frame-rate settings, quit flag).
#include "engine/host/host.hpp"

#include "engine/audio/audio.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/gl/gl_renderer.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/components.hpp"

#include <SDL.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>

namespace engine::host {
namespace {

volatile std::sig_atomic_t s_signal = 0;
// Monotonic milliseconds at the first quit signal of this run; 0 while none has come.
std::atomic<long long> s_first_signal_ms{0};
std::atomic<bool> s_quit{false};
frame_clock s_clock;
int s_target_frame_rate = 0;
int s_idle_redraw_rate = 0;
int s_vsync_count = 0; // the GL renderer starts with sync off
bool s_headless = false;
game_host* s_host = nullptr;
std::filesystem::path s_requested_screenshot;
std::string s_screenshot_result;
constexpr int out_of_sight_frame_rate = 30;

long long monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void on_signal(int number)
{
    // A signal that comes a second or more after the first, while the game saves and quits, ends the
    // process at once. Closer ones are the same request delivered twice: timeout(1) and session
    // managers signal both the process and its group.
    const long long now = monotonic_ms();
    const long long first = s_first_signal_ms.load();
    if (first != 0 && now - first >= 1000) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    if (first == 0) s_first_signal_ms.store(now);
    s_signal = number;
}

// Puts back the handling of SIGINT and SIGTERM from before the loop when the loop ends.
class quit_signals {
public:
    quit_signals()
    {
        sigaction(SIGINT, nullptr, &m_old_int);
        sigaction(SIGTERM, nullptr, &m_old_term);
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

// One stage of a frame: an exception that escapes a behaviour is logged and the frame goes on,
// so one fault does not end the game without its quit path (and its save).
template <class stage_function>
bool guarded(const char* stage, stage_function&& run_stage)
{
    try {
        run_stage();
        return true;
    } catch (const std::exception& error) {
        log::error(std::string(stage) + " failed: " + error.what());
    } catch (...) {
        log::error(std::string(stage) + " failed");
    }
    return false;
}

double steady_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void apply_vsync()
{
    // Xvfb refuses the call but has no vertical sync either, so a refusal is only noted.
    if (s_host && s_host->window() && SDL_GL_SetSwapInterval(s_vsync_count) != 0)
        log::info("swap interval " + std::to_string(s_vsync_count) + " not taken: " + SDL_GetError());
}

} // namespace

game_host::game_host(const settings& config) : m_settings(config)
{
    if (config.headless) {
        m_renderer = gfx::create_null_renderer({config.width, config.height});
    } else {
        m_window = std::make_unique<host::window>(config.title, config.width, config.height, config.fullscreen,
                                                  config.offscreen);
        m_renderer = gfx::gl::create_renderer(m_window->native(), gfx::gl::preferred_api());
        if (!m_renderer) throw window_error("cannot make an OpenGL 3.3 core or ES 3.0 context for the window");
    }
    // Templates and the scene file name component types; each subsystem registers its own.
    scene::component_registry& types = scene::registry();
    scene::register_components(types);
    ui::register_components(types);
    if (!types.find("camera")) gfx::register_components(types);
    m_frame = std::make_unique<gfx::frame_renderer>(*m_renderer);
    m_world = std::make_unique<scene::world>();
    m_world->make_current();
    m_ui = std::make_unique<ui::ui_system>(*m_world);
    ui::install_object_locator();
    s_headless = config.headless;
    s_clock = frame_clock(config.fixed_delta, config.frame_time);
    s_host = this;
    apply_vsync();
}

game_host::~game_host()
{
    m_ui.reset();
    m_world.reset();
    m_frame.reset();
    m_renderer.reset();
    m_window.reset();
    if (s_host == this) s_host = nullptr;
}

void game_host::poll_events()
{
    input::input_state& input = input::state();
    if (!m_window) {
        input.set_screen({m_settings.width, m_settings.height}, {m_settings.width, m_settings.height});
        return;
    }
    input.set_screen(m_window->drawable_size(), m_window->size());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) request_quit();
        // What the window showed may be gone: the next frame is drawn whatever changed.
        if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED &&
            event.window.event != SDL_WINDOWEVENT_ENTER && event.window.event != SDL_WINDOWEVENT_LEAVE)
            m_window_changed = true;
        input.handle_event(event);
    }
}

bool game_host::frame_needs_drawing()
{
    m_ui_built = false;
    if (s_idle_redraw_rate <= 0 || m_settings.bench) return true;
    const glm::ivec2 screen = m_renderer->screen_size();
    m_ui->build(glm::vec2(screen));
    m_ui_built = true;
    const std::uint64_t digest = gfx::scene_digest(*m_world, screen);
    const double now = s_clock.time();
    const bool screenshot_due =
        !s_requested_screenshot.empty() ||
        (!m_settings.screenshot.empty() && m_settings.frames && s_clock.frame_count() == *m_settings.frames);
    const bool needed = m_window_changed || screenshot_due || m_ui->last_build_changed() || digest != m_drawn_digest ||
                        now - m_drawn_at >= 1.0 / s_idle_redraw_rate || s_clock.frame_count() == 1;
    if (!needed) return false;
    m_window_changed = false;
    m_drawn_digest = digest;
    m_drawn_at = now;
    return true;
}

void game_host::render_frame()
{
    if (!frame_needs_drawing()) return;
    m_frame->render_camera(*m_world);
    if (m_settings.bench) m_timing.begin_post_render();
    m_frame->post_render(*m_world);
    if (m_settings.bench) m_timing.end_post_render();
    m_renderer->set_target(nullptr);
    if (m_ui_built)
        m_ui->draw_built(*m_renderer);
    else
        m_ui->draw(*m_renderer);
    if (!m_settings.screenshot.empty() && m_settings.frames && s_clock.frame_count() == *m_settings.frames) {
        try {
            gfx::write_png(m_settings.screenshot, m_renderer->read_pixels(nullptr));
            log::info("screenshot of frame " + std::to_string(*m_settings.frames) + " in " +
                      m_settings.screenshot.string());
        } catch (const device::file_error& error) {
            log::error(std::string("screenshot: ") + error.what());
            m_screenshot_failed = true;
        }
    }
    if (!s_requested_screenshot.empty()) {
        try {
            gfx::write_png(s_requested_screenshot, m_renderer->read_pixels(nullptr));
            log::info("screenshot in " + s_requested_screenshot.string());
            s_screenshot_result = "ok";
        } catch (const device::file_error& error) {
            s_screenshot_result = error.what();
        }
        s_requested_screenshot.clear();
    }
    m_renderer->present();
    // The start-up measure (bench/ratios.sh) times exec to this line.
    if (s_clock.frame_count() == 1) log::info("first frame shown");
    if (m_settings.bench) m_renderer->finish();
}

int game_host::run()
{
    // A signal or a quit request that came while the game was starting is honoured at once.
    const quit_signals signals;
    catch_quit_signals();
    int status = 0;
    int failing_frames = 0;
    for (;;) {
        poll_events();
        if (s_signal != 0) {
            log::info(std::string("quitting on ") + (s_signal == SIGINT ? "SIGINT" : "SIGTERM"));
            request_quit();
        }
        if (m_settings.frames && s_clock.frame_count() >= *m_settings.frames) request_quit();
        if (s_quit) break;

        const double delta = s_clock.begin_frame(steady_seconds());
        if (m_settings.bench) m_timing.begin_frame(*m_renderer);
        input::state().begin_frame();
        bool fine = guarded("input", [&] { m_ui->process_input(input::state()); });
        m_world->begin_frame(static_cast<float>(delta));
        fine = guarded("update", [&] { m_world->run_updates(); }) && fine;
        fine = guarded("routines", [&] { m_world->run_routines(); }) && fine;
        audio::advance(delta);
        if (m_settings.bench) m_timing.end_update();
        fine = guarded("render", [&] { render_frame(); }) && fine;
        if (s_clock.frame_count() == 1) {
            // The icon's picture is decoded once the first frame is shown: the window does not wait.
            if (m_window && !m_settings.icon.empty()) m_window->set_icon(m_settings.icon);
            if (m_settings.after_first_frame)
                fine = guarded("after the first frame", m_settings.after_first_frame) && fine;
        }
        if (m_settings.bench) m_timing.end_frame();
        m_world->end_frame();
        failing_frames = fine ? 0 : failing_frames + 1;
        if (failing_frames == max_failing_frames) {
            log::error("quitting: every one of the last " + std::to_string(max_failing_frames) + " frames failed");
            status = 1;
            request_quit();
        }

        int target = s_target_frame_rate;
        if (m_window && m_window->out_of_sight() && (target <= 0 || target > out_of_sight_frame_rate))
            target = out_of_sight_frame_rate;
        s_clock.set_target_frame_rate(target);
        if (const double wait = s_clock.wait_before_next(steady_seconds()); wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    if (!guarded("quit", [&] { m_world->application_quit(); })) status = 1;
    m_world->end_frame();
    s_quit = false;
    s_signal = 0;
    s_first_signal_ms.store(0);
    if (m_settings.bench) {
        const glm::ivec2 size = m_renderer->screen_size();
        std::printf("bench-frames: %zu frames at %dx%d on %s\n%s", m_timing.frames(), size.x, size.y,
                    m_renderer->backend_name(), m_timing.report().c_str());
        std::fflush(stdout);
    }
    return m_screenshot_failed ? 1 : status;
}

void catch_quit_signals()
{
    // Our handlers, not SDL's: the same quit path with or without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void ignore_file_size_signal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void give_large_blocks_back()
{
    constexpr int large_block = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, large_block); // a fixed bound: it no longer rises
}

void request_quit()
{
    s_quit = true;
}
bool quit_requested()
{
    return s_quit;
}

float delta_time()
{
    if (s_host) return s_host->world().time().delta;
    return static_cast<float>(s_clock.delta());
}
double time()
{
    if (s_host) return s_host->world().time().time;
    return s_clock.time();
}
std::int64_t frame_count()
{
    return s_clock.frame_count();
}

void set_target_frame_rate(int frames_per_second)
{
    s_target_frame_rate = frames_per_second;
}
int target_frame_rate()
{
    return s_target_frame_rate;
}

void set_idle_redraw_rate(int per_second)
{
    s_idle_redraw_rate = per_second;
}
int idle_redraw_rate()
{
    return s_idle_redraw_rate;
}

void set_vsync_count(int intervals)
{
    s_vsync_count = intervals;
    apply_vsync();
}
int vsync_count()
{
    return s_vsync_count;
}

void request_screenshot(const std::filesystem::path& file)
{
    if (s_headless) {
        s_screenshot_result = "a headless run draws nothing";
        return;
    }
    s_screenshot_result.clear();
    s_requested_screenshot = file;
}

const std::string& screenshot_result()
{
    return s_screenshot_result;
}

bool is_headless()
{
    return s_headless;
}
game_host* current_host()
{
    return s_host;
}

} // namespace engine::host

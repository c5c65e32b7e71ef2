// The process side of the engine: the window and its renderer (or, headless, no window and the
// null renderer), the world, the frame loop, frame time, the frame-rate settings and quitting.
// One game_host runs per process, on the main thread.
//
// One frame, in order:
//   1. events: SDL events go to the input layer. A quit (the window closed, SIGINT, SIGTERM,
//      request_quit(), the frame limit) ends the loop here, before a new frame begins; then every
//      behaviour gets on_application_quit, so the game quits through one path whatever ended it.
//   2. frame time: measured on the steady clock (a stall counts as frame_clock::max_delta at most)
//      or fixed; the world scales it by its time scale.
//   3. input moves to the new frame and the UI's event system gets its pointers; the world runs
//      start for newcomers, the updates, the late updates, then the routines and tweens; the null
//      audio backend moves on by the frame time.
//   4. render: the main camera renders the scene objects into the camera image (the size of the
//      screen; engine/gfx/scene_renderer.hpp); every behaviour's on_render_image gets it as the
//      source and the screen as the destination (the entry behaviour draws the game into it and
//      copies it to the screen; the image is copied when none did); the UI is drawn over the
//      screen; the last frame of a --screenshot run is written; present. While an idle redraw rate
//      is set, a frame in which nothing visible changed is neither drawn nor presented.
//      After the first frame, the window gets its icon and the settings' after_first_frame runs.
//   5. end of frame: the memory of what was destroyed during the frame is reclaimed.
//   6. wait, when the target frame rate leaves time over (at most 30 frames a second while the
//      window is minimised or hidden, so a game nobody sees does not keep the cores busy).
#pragma once
#include "engine/gfx/frame_timing.hpp"
#include "engine/gfx/render_target.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/host/frame_clock.hpp"
#include "engine/host/window.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_system.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::host {

struct settings {
    std::string title;
    std::string icon;      // resource path of the window's icon; none when empty
    bool headless = false; // no SDL video, no GL context: the null renderer
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool offscreen = false;               // a window nobody sees (screenshots, frame timing): SDL's offscreen driver
    std::optional<std::int64_t> frames;   // quit after this many frames
    std::optional<double> fixed_delta;    // every frame lasts exactly this long in engine time
    std::filesystem::path screenshot;     // write the last frame (of `frames`) to this PNG
    bool bench = false;                   // time every frame; print median and p99 at quit
    frame_clock::delta_filter frame_time; // sees (and may replace) every frame's duration
    // Runs once, right after the first frame is presented: what the first picture does not need
    // (the game opens the sound device there).
    std::function<void()> after_first_frame;
};

class game_host {
public:
    // Opens the window and its GL renderer, or makes the null renderer when headless; registers
    // the engine's component types; makes the world current. Throws window_error when no window
    // or no GL context can be had.
    explicit game_host(const settings& config);
    ~game_host();
    game_host(const game_host&) = delete;
    game_host& operator=(const game_host&) = delete;

    scene::world& world() { return *m_world; }
    gfx::renderer& renderer() { return *m_renderer; }
    host::window* window() { return m_window.get(); }
    gfx::render_target& camera_image() { return m_frame->camera_image(); }
    ui::ui_system& ui() { return *m_ui; }

    // A frame whose update, routines or render throws is logged and the game goes on; this many
    // failing frames in a row end the game through the quit path.
    static constexpr int max_failing_frames = 100;

    // Runs frames until a quit, then gives every behaviour on_application_quit. Returns 0, or 1
    // when the game ended on failing frames, the quit itself failed or the screenshot could not
    // be written.
    int run();

private:
    void poll_events();
    // Whether this frame is drawn (see set_idle_redraw_rate); builds the UI's list when it decides.
    bool frame_needs_drawing();
    void render_frame();

    settings m_settings;
    std::unique_ptr<host::window> m_window;
    std::unique_ptr<gfx::renderer> m_renderer;
    std::unique_ptr<scene::world> m_world;
    std::unique_ptr<ui::ui_system> m_ui;
    std::unique_ptr<gfx::frame_renderer> m_frame;
    gfx::frame_timing m_timing;
    bool m_screenshot_failed = false;
    // The idle redraw's memory of the last drawn frame.
    bool m_ui_built = false;      // this frame's UI list is built already
    bool m_window_changed = true; // exposed, resized or shown again since the last drawn frame
    std::uint64_t m_drawn_digest = 0;
    double m_drawn_at = 0;
};

// From now on SIGINT and SIGTERM are quit requests (the loop does this too; the program calls it
// first thing, so a signal during start-up is not lost either). After run the old handling is back.
void catch_quit_signals();

// A write past the file-size limit (ulimit -f) fails with EFBIG from now on and takes the usual
// "cannot save" path, instead of SIGXFSZ ending the process. The program's first line.
void ignore_file_size_signal();

// Memory blocks of a megabyte or more (pictures, their mipmap levels, file contents) are mapped on
// their own and given back to the system when freed. The C library's default raises that bound,
// up to 32 MiB, after each large block freed, so the pictures decoded at start and let go after
// their upload stayed in the heap (about 36 MB of a running game's peak). The program's first lines.
void give_large_blocks_back();

// Ends the loop before the next frame begins, through the quit path.
void request_quit();
bool quit_requested();

// Duration of the current frame in engine time (scaled by the world's time scale), and the
// engine time at its start, in seconds.
float delta_time();
double time();
std::int64_t frame_count();

// Frames per second the loop will not exceed (it waits); <= 0 for no cap.
void set_target_frame_rate(int frames_per_second);
int target_frame_rate();
// While above 0 (the game sets it while no game screen is up), a frame is drawn and presented only
// when something in it changed since the last drawn frame: the UI's quads, the scene's digest
// (gfx::scene_digest: camera, objects, lights, screen size), the window (exposed or resized), or a
// screenshot is due; or when 1/rate seconds of engine time have passed, for what moves with time
// alone (the clouds' drift and the stars' shimmer behind the start menu). The loop still runs
// every frame (input, updates). 0, the default: every frame is drawn; the frame-timing mode draws
// every frame whatever is set.
void set_idle_redraw_rate(int per_second);
int idle_redraw_rate();
// Swap intervals to wait for at present: 0 turns vertical sync off. Kept for a window made later.
void set_vsync_count(int intervals);
int vsync_count();

// Writes the screen as it is at the end of this frame's drawing (the UI over the game) to a PNG.
// Afterwards screenshot_result() says how it went: empty while pending, "ok", or the error.
// Headless runs draw nothing: the request is answered with an error at once.
void request_screenshot(const std::filesystem::path& file);
const std::string& screenshot_result();

bool is_headless();
// The host of this process, or null before one is made.
game_host* current_host();

} // namespace engine::host

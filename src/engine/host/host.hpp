// The process side of the engine: the window (or none, headless), the frame loop, frame time,
// the frame-rate settings and quitting. One host runs per process, on the main thread.
//
// One frame, in order:
//   1. events: window and input events from SDL (none headless); a quit request from the window,
//      SIGINT, SIGTERM, request_quit() or the frame limit ends the loop here, after the stages'
//      quit call, so everything quits through one path
//   2. frame time: measured on the steady clock (capped at frame_clock::max_delta) or fixed
//   3. update: the scene's lifecycle and per-frame updates, then its routines; the null audio
//      backend's playback moves on by the frame time
//   4. render: the camera image, the post-render calls, the copy to the screen, the UI; present
//   5. end of frame: what was destroyed during the frame is reclaimed
//   6. wait, when the target frame rate leaves time over
#pragma once
#include "engine/host/window.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

union SDL_Event;

namespace engine::host {

struct settings {
    std::string title = "Endfall";
    bool headless = false; // no SDL video, no GL context
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::optional<std::int64_t> frames;   // quit after this many frames
    std::optional<double> fixed_delta;    // every frame lasts exactly this long in engine time
};

// What the loop calls each frame; any of them may be empty.
struct frame_stages {
    std::function<void(const SDL_Event&)> event;
    std::function<void(float delta_time)> update;
    std::function<void()> render;
    std::function<void()> end_of_frame;
    std::function<void()> quit;
};

// Opens the window (unless headless), runs frames until a quit, calls `quit` once, closes the
// window. Returns 0 after a normal quit; throws window_error when no window can be opened.
int run(const settings& config, const frame_stages& stages);

// Ends the loop at the start of the next frame, through the quit path.
void request_quit();
bool quit_requested();

// Duration of the current frame and engine time at its start, in seconds.
float delta_time();
double time();
std::int64_t frame_count();

// Frames per second the loop will not exceed (it waits); <= 0 for no cap.
void set_target_frame_rate(int frames_per_second);
int target_frame_rate();
// Swap intervals to wait for at present: 0 turns vertical sync off. Kept for a window opened later.
void set_vsync_count(int intervals);
int vsync_count();

bool is_headless();
// The open window, or null (headless, or before run).
host::window* main_window();

} // namespace engine::host

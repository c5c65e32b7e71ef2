// What the reference programs share: their command line (--size WxH, --frames N, --max-fps F), the
// line they print when the first frame is on the screen, the frame cap, and the CPU time a frame
// costs (all threads of the process, the GL driver's included), so they are measured as the game is.
#pragma once
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace reference {

struct options {
    int width = 540;
    int height = 960;
    long frames = 0;  // 0: until SIGTERM or SIGINT
    int max_fps = 0;  // 0: as fast as it goes
    long warmup = 30; // frames left out of the CPU figure
};

inline volatile std::sig_atomic_t s_quit = 0;

inline options parse(int argc, char** argv)
{
    options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--size")
            std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height);
        else if (name == "--frames")
            o.frames = std::atol(value.c_str());
        else if (name == "--max-fps")
            o.max_fps = std::atoi(value.c_str());
        else if (name == "--warmup")
            o.warmup = std::atol(value.c_str());
        else {
            std::fprintf(stderr, "unknown option %s (--size WxH, --frames N, --max-fps F, --warmup N)\n", name.c_str());
            std::exit(2);
        }
    }
    std::signal(SIGTERM, [](int) { s_quit = 1; });
    std::signal(SIGINT, [](int) { s_quit = 1; });
    return o;
}

inline double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `draw` once a frame (it ends with the swap), capped at max_fps, until the frames are done
// or a signal asks to quit; then prints the CPU time of a frame after the warm-up.
template <class draw_function>
void run(const options& o, SDL_Window* window, draw_function&& draw)
{
    using clock = std::chrono::steady_clock;
    double cpu_start = 0;
    long counted = 0;
    for (long frame = 0; !s_quit && (o.frames == 0 || frame < o.frames); ++frame) {
        const auto begin = clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) s_quit = 1;
        draw();
        SDL_GL_SwapWindow(window);
        if (frame == 0) {
            std::fputs("first frame shown\n", stderr);
            std::fflush(stderr);
        }
        if (frame == o.warmup) cpu_start = cpu_seconds();
        if (frame > o.warmup) ++counted;
        if (o.max_fps > 0) std::this_thread::sleep_until(begin + std::chrono::duration<double>(1.0 / o.max_fps));
    }
    if (counted > 0)
        std::printf("cpu per frame: %.3f ms over %ld frames\n", (cpu_seconds() - cpu_start) * 1000 / double(counted),
                    counted);
}

// A window with a GL 3.3 core context, as the game asks for one; exits with a message when refused.
inline SDL_Window* open_window(const options& o, SDL_GLContext& context)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                          o.height, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL 3.3 core window: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_SetSwapInterval(0);
    return window;
}

} // namespace reference

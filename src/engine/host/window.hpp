// The game's window: SDL2 with an OpenGL 3.3 core context, or OpenGL ES 3.0 where core is refused.
// DOES NOT draw: the renderer (engine::gfx) draws into the context this window makes current.
#pragma once
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine::host {

struct window_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class gl_flavour { core_3_3, es_3_0 };

class window {
public:
    // Opens the window (resizable; full screen on the desktop's mode when asked) and makes its
    // context current. Throws window_error with SDL's reason when neither context can be made.
    window(const std::string& title, int width, int height, bool fullscreen);
    ~window();
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    gl_flavour flavour() const { return m_flavour; }
    // Size of the drawable area in pixels (differs from the window size on high-density screens).
    void drawable_size(int& width, int& height) const;
    // 0 turns vertical sync off. Returns false when the driver refuses (Xvfb does, and has none).
    bool set_swap_interval(int interval);
    void present();
    SDL_Window* native() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    gl_flavour m_flavour = gl_flavour::core_3_3;
};

} // namespace engine::host

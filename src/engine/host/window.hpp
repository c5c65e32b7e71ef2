// The game's window: an SDL2 window made for OpenGL, resizable, optionally full screen.
// DOES NOT make the GL context or draw: the GL renderer (engine/gfx/gl) makes its context for
// this window, trying OpenGL 3.3 core and then OpenGL ES 3.0.
#pragma once
#include <glm/vec2.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine::host {

struct window_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class window {
public:
    // Throws window_error with SDL's reason when there is no video or no window. `offscreen`:
    // nobody sees it (screenshots, frame timing), so SDL's offscreen driver draws it through EGL,
    // unless SDL_VIDEODRIVER asks for another driver.
    window(const std::string& title, int width, int height, bool fullscreen, bool offscreen = false);
    ~window();
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    // The drawable area in pixels, and the window in SDL's window coordinates (they differ on
    // high-density screens).
    glm::ivec2 drawable_size() const;
    glm::ivec2 size() const;
    // The window's place on the desktop in SDL's window coordinates.
    glm::ivec2 position() const;
    void set_position(glm::ivec2 position);
    void set_size(glm::ivec2 size);
    // Full screen on the desktop's resolution, or back to the window it was.
    bool fullscreen() const;
    void set_fullscreen(bool on);
    // Minimised or hidden: nothing of it is seen, so frames can come slower.
    bool out_of_sight() const;
    // The picture the desktop shows for the window, from a resource path ("icons/app"); a missing
    // or unreadable picture is logged and the desktop's default stays.
    void set_icon(std::string_view resource_path);
    SDL_Window* native() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
};

} // namespace engine::host

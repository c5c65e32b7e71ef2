// SDL video start and window creation.
#include "engine/host/window.hpp"

#include "engine/device/log.hpp"
#include "engine/gfx/image.hpp"
#include "engine/res/resources.hpp"

#include <SDL.h>

#include <cstdlib>

namespace engine::host {

window::window(const std::string& title, int width, int height, bool fullscreen, bool offscreen)
{
    // With no display at all (a server, CI) the window is made offscreen through EGL straight
    // away, instead of after SDL has tried X11 and Wayland and printed their complaints.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        // Reached only while SDL_VIDEODRIVER is unset, so a driver named there wins even over the
        // offscreen argument.
        if (offscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        } else if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            log::info("no display: the window is drawn offscreen");
        }
    }
    // SDL picks its video driver here, so the hints above have to be set before this call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw window_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // The visual of an X11 window is fixed when it is made, so the colour and depth sizes go first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        // The text is copied first, because later SDL calls may overwrite the error. The subsystem
        // is then shut down by hand, since the destructor does not run when a constructor throws.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw window_error("cannot open a window: " + reason);
    }
    log::info("window " + std::to_string(width) + "x" + std::to_string(height) + " on " + SDL_GetCurrentVideoDriver());
}

// The GL context draws into this window, so its renderer has to go first; game_host resets them in
// that order.
window::~window()
{
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Counts pixels, where size() counts window units. On a high-DPI display at scale 2, a 540x960
// window gives 1080x1920 here.
glm::ivec2 window::drawable_size() const
{
    glm::ivec2 pixels;
    SDL_GL_GetDrawableSize(m_window, &pixels.x, &pixels.y);
    return pixels;
}

glm::ivec2 window::size() const
{
    glm::ivec2 points;
    SDL_GetWindowSize(m_window, &points.x, &points.y);
    return points;
}

} // namespace engine::host

namespace engine::host {

glm::ivec2 window::position() const
{
    glm::ivec2 at;
    SDL_GetWindowPosition(m_window, &at.x, &at.y);
    return at;
}

void window::set_position(glm::ivec2 position)
{
    SDL_SetWindowPosition(m_window, position.x, position.y);
}

void window::set_size(glm::ivec2 size)
{
    SDL_SetWindowSize(m_window, size.x, size.y);
}

bool window::fullscreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both kinds of full screen.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void window::set_fullscreen(bool on)
{
    // Desktop full screen keeps the display's own mode. A refusal is only logged, and fullscreen()
    // still tells the real state because it asks SDL.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warning(std::string("full screen not changed: ") + SDL_GetError());
}

bool window::out_of_sight() const
{
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// An icon that cannot be had costs only a warning: each failure returns before the window is
// touched.
void window::set_icon(std::string_view resource_path)
{
    std::string error;
    std::optional<gfx::image> picture;
    try {
        picture = gfx::decode_image(res::read(resource_path, {".png"}), &error);
    } catch (const res::missing_resource& missing) {
        // A missing resource leaves the picture empty, as failed decoding does, so both end in the
        // warning below.
        error = missing.what();
    }
    if (!picture) {
        log::warning("no window icon: " + error);
        return;
    }
    // The surface borrows the picture's pixels instead of copying them, so the picture must
    // outlive it. Rows are packed at four bytes a pixel: 64 pixels make a pitch of 256.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels.data(), picture->width, picture->height,
                                                              32, picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::warning(std::string("no window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, surface); // SDL keeps its own copy
    // Frees the surface alone; the pixels still belong to the picture.
    SDL_FreeSurface(surface);
}

} // namespace engine::host

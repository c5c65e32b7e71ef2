// The hidden window: SDL video through the offscreen driver, a GL context on it.
#include "engine/gfx/gl/offscreen_window.hpp"

#include "engine/device/log.hpp"

#include <SDL.h>

#include <cstdlib>

namespace engine::gfx::gl {

std::unique_ptr<offscreen_window> offscreen_window::open(glm::ivec2 size, api preferred)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("offscreen: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<offscreen_window> made(new offscreen_window);
    made->m_window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!made->m_window) {
        log::error(std::string("offscreen: no window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    made->m_renderer = create_renderer(made->m_window, preferred);
    if (!made->m_renderer) return nullptr; // the destructor closes the window
    return made;
}

offscreen_window::~offscreen_window()
{
    m_renderer.reset();
    // SDL video stays up, like the GL library (see create_renderer).
    if (m_window) SDL_DestroyWindow(m_window);
}

} // namespace engine::gfx::gl

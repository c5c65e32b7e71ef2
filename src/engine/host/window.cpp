// SDL window and GL context creation; the only file of the engine that talks to SDL's video side.
#include "engine/host/window.hpp"

#include "engine/device/log.hpp"

#include <SDL.h>

namespace engine::host {
namespace {

void ask_for(gl_flavour flavour)
{
    SDL_GL_ResetAttributes();
    if (flavour == gl_flavour::core_3_3) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

} // namespace

window::window(const std::string& title, int width, int height, bool fullscreen)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw window_error(std::string("cannot start SDL video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string reasons;
    for (gl_flavour flavour : {gl_flavour::core_3_3, gl_flavour::es_3_0}) {
        ask_for(flavour);
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (m_window) m_context = SDL_GL_CreateContext(m_window);
        if (m_context) {
            m_flavour = flavour;
            break;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + SDL_GetError();
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (!m_context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw window_error("cannot create an OpenGL 3.3 core or ES 3.0 context: " + reasons);
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    log::info(std::string("window ") + std::to_string(width) + "x" + std::to_string(height) + " with " +
              (m_flavour == gl_flavour::core_3_3 ? "OpenGL 3.3 core" : "OpenGL ES 3.0") + " on " +
              SDL_GetCurrentVideoDriver());
}

window::~window()
{
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void window::drawable_size(int& width, int& height) const { SDL_GL_GetDrawableSize(m_window, &width, &height); }

bool window::set_swap_interval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void window::present() { SDL_GL_SwapWindow(m_window); }

} // namespace engine::host

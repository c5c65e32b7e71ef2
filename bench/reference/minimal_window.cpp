// The smallest SDL2 + OpenGL program: a window of the game's size that is cleared and swapped each
// frame. What the game's start, memory and idle cost are measured against.
#include "reference_loop.hpp"

#include <GL/glcorearb.h>

int main(int argc, char** argv)
{
    const reference::options o = reference::parse(argc, argv);
    SDL_GLContext context = nullptr;
    SDL_Window* window = reference::open_window(o, context);
    auto clear_color = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
    clear_color(0.05f, 0.05f, 0.1f, 1);
    reference::run(o, window, [&] { clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Loading the GL function table through SDL.
#include "engine/gfx/gl/gl_functions.hpp"

#include <SDL.h>

namespace engine::gfx::gl {

// Looks up each listed function by its own name through SDL and stores the address in the member
// of that name, so a GL context must be current. It stops at the first null, leaving earlier
// members set and later ones as they were. The name put in missing is a string literal that nobody
// frees.
bool functions::load(const char** missing)
{
#define ENDFALL_GL_LOAD(type, name)                                                                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                                       \
    if (!name) {                                                                                                       \
        if (missing) *missing = #name;                                                                                 \
        return false;                                                                                                  \
    }
    ENDFALL_GL_FUNCTIONS(ENDFALL_GL_LOAD)
#undef ENDFALL_GL_LOAD
    return true;
}

} // namespace engine::gfx::gl

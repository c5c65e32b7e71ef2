// Version text baked in by the build, and the names the game goes by towards the system.
#include "core/build_info.hpp"

namespace endfall {

const char* version()
{
    return ENDFALL_VERSION;
}

engine::device::game_names engine_names()
{
    return {"endfall", "ENDFALL_RESOURCES", "ENDFALL_GL"};
}

} // namespace endfall

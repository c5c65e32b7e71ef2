// Version text baked in by the build.
#include "core/build_info.hpp"

namespace endfall {
const char* version() { return ENDFALL_VERSION; }
}

// The game's name and version as the program reports them.
#pragma once

namespace endfall {
const char* version();
}

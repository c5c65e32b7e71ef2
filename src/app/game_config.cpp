// The one game_config of the scene.
#include "app/game_config.hpp"

namespace endfall {

game_config* game_config::s_instance = nullptr;

game_config::~game_config()
{
    if (s_instance == this) s_instance = nullptr;
}

bool game_config::wake()
{
    if (!s_instance) s_instance = this;
    return s_instance == this;
}

} // namespace endfall

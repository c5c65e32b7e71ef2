// The names the game gave, behind a lock: service threads ask for the data directory too.
#include "engine/device/game_names.hpp"

#include <mutex>

namespace engine::device {
namespace {

std::mutex s_mutex;
game_names s_names;

} // namespace

void set_game_names(game_names names)
{
    std::lock_guard lock(s_mutex);
    s_names = std::move(names);
}

game_names current_game_names()
{
    std::lock_guard lock(s_mutex);
    return s_names;
}

} // namespace engine::device

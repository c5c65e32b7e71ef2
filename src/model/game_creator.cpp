// Game construction and the save file of a play-through.
#include "model/game_creator.hpp"

#include "core/loader.hpp"
#include "engine/device/log.hpp"

#include <stdexcept>

namespace endfall {

// Builds a game by running its constructor under a catch, and hands save files to and from the
// loader. The overload without a catalogue loads one first, outside that catch, so a failed
// catalogue load reaches the caller as an exception.
std::unique_ptr<game> game_creator::create(endfall_application* app, const game_data& data)
{
    return create(app, data, scenarios::load());
}

std::unique_ptr<game> game_creator::create(endfall_application* app, const game_data& data, const scenarios& catalogue)
{
    try {
        // Only std::invalid_argument becomes nullptr; other exceptions pass through.
        return std::make_unique<game>(app, data, catalogue);
    } catch (const std::invalid_argument& error) {
        engine::log::error(error.what());
        return nullptr;
    }
}

game_data game_creator::load_game_data(const std::string& file_name, bool absolute_path)
{
    return loader::load_serializable<game_data>(file_name, absolute_path);
}

void game_creator::save_game_data(const std::string& file_name, const game_data& data)
{
    loader::save_serializable(file_name, data);
}

} // namespace endfall

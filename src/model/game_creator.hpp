// Where play-throughs come from: a game built from a fresh or saved state, and the save file read
// and written. DOES NOT decide when to save or what to do with a damaged file (user_files does).
#pragma once
#include "model/game.hpp"

#include <memory>
#include <string>

namespace endfall {

struct game_creator {
    // nullptr, with the reason logged as an error, when the state names a scenario that the
    // catalogue does not hold or a level that the scenario does not have.
    static std::unique_ptr<game> create(endfall_application* app, const game_data& data);
    static std::unique_ptr<game> create(endfall_application* app, const game_data& data, const scenarios& catalogue);

    // Throws file_error / missing_resource / parse_error as the loader does.
    static game_data load_game_data(const std::string& file_name, bool absolute_path);
    // Replaces the file atomically; on failure the old file stays and file_error reaches the caller.
    static void save_game_data(const std::string& file_name, const game_data& data);
};

} // namespace endfall

// The two files the game keeps in the per-user data directory: the progress record
// ("application_data.xml") and the saved play-through ("game_data.xml"). A damaged one, or one
// that cannot be read (which the next save would otherwise replace), is moved aside (same
// directory, name + ".damaged-" + a time stamp), a warning names both paths, and the game goes on
// as if it were not there; the start menu can ask once what was moved.
// DOES NOT decide when to save (the controller does).
#pragma once
#include "app/application_data.hpp"
#include "model/game_data.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace endfall {

struct scenarios;

struct user_files {
    static std::filesystem::path application_data_file_name(); // data directory + "/application_data.xml"
    static std::filesystem::path game_data_file_name();        // data directory + "/game_data.xml"

    struct moved_file {
        std::filesystem::path original;
        std::filesystem::path moved_to;
        std::string reason;
    };

    // The progress at `path`, or nothing when there is no file or it was damaged (moved aside): it
    // cannot be read, does not parse, or cannot be used (see unusable_reason).
    static std::optional<application_data> load_progress(const std::filesystem::path& path);
    // The saved play-through at `path`, or nothing when there is none or it was damaged: it cannot
    // be read, does not parse, or cannot be played with `catalogue` (see unplayable_reason).
    static std::optional<game_data> load_saved_game(const std::filesystem::path& path, const scenarios& catalogue);

    // Renames `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (a counter added when that exists) and logs a
    // warning naming both paths; the move is remembered for take_moved_files. Nothing when the rename
    // fails (also logged): the file stays where it was, untouched.
    static std::optional<moved_file> move_aside(const std::filesystem::path& path, const std::string& reason);

    // What the game starts with: the stored progress, or a fresh record for this device (the
    // catalogue's first scenario opened, the language from the system language).
    static application_data start_progress();
    // Whether a playable saved play-through is there; a damaged one is moved aside first.
    static bool has_saved_game();

    // Writes the file atomically. On failure (a full disk, no permission) the old file stays as it
    // was, the error is logged and false returned: the game goes on and tries again at the next save.
    static bool save_progress(const std::filesystem::path& path, const application_data& progress);
    static bool save_game(const std::filesystem::path& path, const game_data& state);
    // Removes the saved play-through (after a win, or when progress is erased); false when it fails.
    static bool delete_saved_game(const std::filesystem::path& path);

    // Removes what saves killed midway left beside the two files in the data directory (only the
    // temporaries the atomic write names) and logs what went. For the start of a run, before any save.
    static void remove_leftover_temporaries();

    // The files moved aside since the last call, for the start menu to tell the player once (the
    // texts "DAMAGED_PROGRESS_MOVED" and "DAMAGED_SAVE_MOVED", with {0} the new file name).
    static std::vector<moved_file> take_moved_files();
};

} // namespace endfall

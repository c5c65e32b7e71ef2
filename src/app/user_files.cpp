// Reading the progress and the saved play-through, and moving damaged ones aside.
#include "app/user_files.hpp"

#include "core/loader.hpp"
#include "core/parse_error.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/device/system_info.hpp"
#include "model/scenario.hpp"

#include <cstdio>
#include <system_error>
#include <utility>

namespace endfall {

namespace {

// Loads, saves, deletes and quarantines two XML files, turning trouble with them into a return
// value instead of an exception. Both loads take one path: a missing file gives nothing, while a
// read error, a parse error or a failed content check sends the file through move_aside and also
// gives nothing. Successful moves gather in one list shared by the whole process, which
// take_moved_files empties. Since start_progress and has_saved_game are built on the loads, asking
// them a question can rename a file on disk.
std::vector<user_files::moved_file>& moved_files()
{
    // Built on first use and handed out by reference, so that move_aside and take_moved_files work
    // on the same list.
    static std::vector<user_files::moved_file> files;
    return files;
}

// Local time with zero-padded fields, so the names of damaged files sort by age. It holds no
// colon, which Windows refuses in a file name.
std::string time_stamp()
{
    const auto now = engine::device::local_time();
    // A four-digit year needs 15 characters and the terminator; snprintf cuts a longer text
    // instead of running past the end.
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    return text;
}

} // namespace

std::filesystem::path user_files::application_data_file_name()
{
    return engine::device::data_directory() / "application_data.xml";
}

std::filesystem::path user_files::game_data_file_name()
{
    return engine::device::data_directory() / "game_data.xml";
}

std::optional<user_files::moved_file> user_files::move_aside(const std::filesystem::path& path,
                                                             const std::string& reason)
{
    // The suffix follows the whole name, extension included, and the target stays in the same
    // directory, so the rename does not have to cross file systems.
    const std::string base = path.string() + ".damaged-" + time_stamp();
    std::filesystem::path target = base;
    std::error_code error;
    // The stamp counts whole seconds, so a second move within one second gets "-2", then "-3". If
    // exists itself fails it returns false, which ends the loop, and rename then sets the error
    // afresh.
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(path, target, error);
    if (error) {
        engine::log::error("cannot move the damaged file " + path.string() + " aside to " + target.string() + ": " +
                           error.message());
        return std::nullopt;
    }
    engine::log::warning("the file " + path.string() + " is damaged (" + reason + "); moved aside to " +
                         target.string());
    moved_file moved{path, target, reason};
    // Recorded only after the rename succeeded, so the player is not told of a move that did not
    // happen.
    moved_files().push_back(moved);
    return moved;
}

// Only file_error becomes false; another exception from save_serializable reaches the caller.
bool user_files::save_progress(const std::filesystem::path& path, const application_data& progress)
{
    try {
        loader::save_serializable(path.string(), progress);
        return true;
    } catch (const engine::device::file_error& error) {
        engine::log::error(std::string("cannot save the progress: ") + error.what());
        return false;
    }
}

bool user_files::save_game(const std::filesystem::path& path, const game_data& state)
{
    try {
        loader::save_serializable(path.string(), state);
        return true;
    } catch (const engine::device::file_error& error) {
        engine::log::error(std::string("cannot save the game: ") + error.what());
        return false;
    }
}

bool user_files::delete_saved_game(const std::filesystem::path& path)
{
    try {
        engine::device::delete_file(path);
        return true;
    } catch (const engine::device::file_error& error) {
        engine::log::error(std::string("cannot delete the saved game: ") + error.what());
        return false;
    }
}

void user_files::remove_leftover_temporaries()
{
    for (const std::filesystem::path& path : {application_data_file_name(), game_data_file_name()}) {
        const auto removed = engine::device::remove_leftover_temporaries(path);
        // A run with nothing to remove leaves no line in the log.
        if (removed.paths.empty()) continue;
        engine::log::info("removed " + std::to_string(removed.paths.size()) + " temporary file" +
                          (removed.paths.size() == 1 ? "" : "s") + " (" + std::to_string(removed.bytes) +
                          " bytes) left beside " + path.string() + " by an interrupted save");
    }
}

std::vector<user_files::moved_file> user_files::take_moved_files()
{
    // The exchange leaves an empty list behind, so a second call returns nothing until another
    // file is moved.
    return std::exchange(moved_files(), {});
}

std::optional<application_data> user_files::load_progress(const std::filesystem::path& path)
{
    // Tested before loading, because a first run without a file must not be treated as damage.
    if (!engine::device::file_exists(path)) return std::nullopt;
    try {
        application_data progress = loader::load_serializable<application_data>(path.string(), true);
        // A file can parse well and still be refused here; the reason ends up in the log and in
        // the moved_file.
        if (auto reason = unusable_reason(progress)) {
            move_aside(path, *reason);
            return std::nullopt;
        }
        return progress;
    } catch (const parse_error& error) {
        move_aside(path, error.what());
    } catch (const engine::device::file_error& error) {
        // Left in place, the next save would replace it with fresh progress: moved aside, it is kept.
        move_aside(path, error.what());
    }
    return std::nullopt;
}

application_data user_files::start_progress()
{
    const auto catalogue = scenarios::load();
    // An empty catalogue and a first scenario without a name both give an empty string.
    const std::string first =
        catalogue.m_scenarios.empty() ? std::string() : catalogue.m_scenarios.front().name.value_or("");
    // Made before the stored record is read, because its language also serves as the replacement
    // for an unknown stored one.
    application_data fresh = application_data::fresh(first, engine::device::system_language());
    auto stored = load_progress(application_data_file_name());
    if (!stored) return fresh;
    // A language the game does not know would leave every text empty; the device's is used instead.
    if (stored->language != fresh.language && stored->language != 0 && stored->language != 1) {
        engine::log::warning("the progress names the unknown language " + std::to_string(stored->language) +
                             "; using " + std::to_string(fresh.language));
        // Changes the record in memory; the file keeps the old number until the next save.
        stored->language = fresh.language;
    }
    // The explicit move is needed: what an optional holds is not a local variable, so a plain
    // return would copy it.
    return std::move(*stored);
}

bool user_files::has_saved_game()
{
    // Loads the catalogue and the whole saved game just to discard them, so each call costs a full
    // read.
    return load_saved_game(game_data_file_name(), scenarios::load()).has_value();
}

std::optional<game_data> user_files::load_saved_game(const std::filesystem::path& path, const scenarios& catalogue)
{
    if (!engine::device::file_exists(path)) return std::nullopt;
    try {
        game_data data = loader::load_serializable<game_data>(path.string(), true);
        // Whether a save is playable depends on the catalogue passed in, so the same file can pass
        // with one and be moved aside with another.
        if (auto reason = unplayable_reason(data, catalogue)) {
            move_aside(path, *reason);
            return std::nullopt;
        }
        return data;
    } catch (const parse_error& error) {
        move_aside(path, error.what());
    } catch (const engine::device::file_error& error) {
        move_aside(path, error.what());
    }
    return std::nullopt;
}

} // namespace endfall

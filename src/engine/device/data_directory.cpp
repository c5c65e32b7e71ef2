// Resolution and creation of the per-user data directory.
#include "engine/device/data_directory.hpp"

#include "engine/device/files.hpp"
#include "engine/device/game_names.hpp"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <pwd.h>
#include <unistd.h>

namespace engine::device {
namespace {

std::mutex s_mutex;
std::filesystem::path s_override;

std::filesystem::path home_directory()
{
    // A relative HOME would move the player's files with the working directory.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

} // namespace

std::filesystem::path default_data_directory()
{
    // Without a name the game's files would land loose in the user's data folder.
    const std::string folder = current_game_names().data_folder;
    if (folder.empty())
        throw std::logic_error("the game has not named its data folder (engine::device::set_game_names)");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / folder;
    return home_directory() / ".local" / "share" / folder;
}

void set_data_directory(const std::filesystem::path& directory)
{
    std::lock_guard lock(s_mutex);
    s_override = directory;
}

std::filesystem::path data_directory()
{
    std::filesystem::path directory;
    {
        std::lock_guard lock(s_mutex);
        directory = s_override;
    }
    if (directory.empty()) directory = default_data_directory();
    // User files are named by absolute paths, so a later change of directory cannot move them.
    std::error_code error;
    directory = std::filesystem::absolute(directory, error).lexically_normal();
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory, error))
        throw file_error("cannot create the data directory " + directory.string() + ": " +
                         (error ? error.message() : std::string("not a directory")));
    return directory;
}

} // namespace engine::device

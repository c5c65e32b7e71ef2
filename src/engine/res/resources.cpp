// Path checks and lookup for resources; the root is process-wide, like the engine's resource folder.
#include "engine/res/resources.hpp"

#include "engine/device/files.hpp"
#include "engine/device/game_names.hpp"

#include <cstdlib>
#include <mutex>

namespace engine::res {
namespace {

// Guards s_root, which set_root and root may reach from different threads.
std::mutex s_mutex;
std::filesystem::path s_root;

} // namespace

void set_root(const std::filesystem::path& root)
{
    std::lock_guard lock(s_mutex);
    s_root = root;
}

// The first call without a set root settles the default and keeps it, so later changes to the
// environment variable have no effect. It returns a copy, which stays valid after the lock is
// released.
std::filesystem::path root()
{
    std::lock_guard lock(s_mutex);
    if (s_root.empty()) {
        const std::string variable = device::current_game_names().resources_variable;
        const char* from_environment = variable.empty() ? nullptr : std::getenv(variable.c_str());
        // A variable that is set but empty counts as not set; the fallback is relative to the
        // working directory.
        s_root = from_environment && *from_environment ? from_environment : "resources";
    }
    return s_root;
}

bool is_valid_path(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: for "a/" the second
    // round starts at 2, finds an empty step and refuses the path.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

// Extensions are tried in the given order, so the first one wins when several files exist. With an
// empty list nothing is found and it throws.
std::filesystem::path locate(std::string_view path, std::initializer_list<std::string_view> extensions)
{
    if (!is_valid_path(path)) throw missing_resource("invalid resource path: \"" + std::string(path) + "\"");
    const std::filesystem::path base = root() / std::string(path);
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appends the text and replaces nothing: "app.v2" with ".png" becomes "app.v2.png".
        candidate += std::string(extension);
        if (device::file_exists(candidate)) return candidate;
    }
    throw missing_resource("missing resource: " + std::string(path));
}

bool exists(std::string_view path, std::initializer_list<std::string_view> extensions)
{
    try {
        locate(path, extensions);
        return true;
    } catch (const missing_resource&) {
        // Only a missing or refused path becomes false; other exceptions go on to the caller.
        return false;
    }
}

std::string read(std::string_view path, std::initializer_list<std::string_view> extensions)
{
    const std::filesystem::path file = locate(path, extensions);
    try {
        return device::read_file(file);
    } catch (const device::file_error& error) {
        // A file that was found can still fail to read. Turning that into missing_resource lets
        // callers handle one error type, with the cause in the message.
        throw missing_resource("missing resource: " + std::string(path) + " (" + error.what() + ")");
    }
}

} // namespace engine::res

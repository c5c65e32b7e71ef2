// posix_spawnp of the URL opener; a detached thread waits for it so no zombie is left behind.
#include "engine/device/url.hpp"

#include "engine/device/log.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

// Checks a link against three schemes and starts a program with the link as its single argument
// and this process's environment. The child is waited for either in the calling thread or in a
// detached one.
extern char** environ;

namespace engine::device {
namespace {

bool starts_with_scheme(std::string_view url, std::string_view scheme)
{
    if (url.size() <= scheme.size()) return false;
    // Only the URL is lower-cased, so scheme must be passed in lower case.
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

int wait_for(pid_t child)
{
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other failure gives -1, which
    // open_url_with counts as no success.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

} // namespace

bool is_openable_url(std::string_view url)
{
    // The cast keeps bytes from 0x80 up, as in UTF-8, from comparing as negative and being
    // refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return starts_with_scheme(url, "https://") || starts_with_scheme(url, "http://") ||
           starts_with_scheme(url, "mailto:");
}

bool open_url_with(const char* program, std::string_view url, bool wait)
{
    // A string_view need not end in a null character, but a program argument must.
    const std::string text(url);
    if (!is_openable_url(url)) {
        log::warning("not opening \"" + text + "\": only http, https and mailto links are opened");
        return false;
    }
    std::string name(program);
    char* arguments[] = {name.data(), const_cast<char*>(text.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (const int error = ::posix_spawnp(&child, program, nullptr, nullptr, arguments, environ); error != 0) {
        log::warning("cannot start " + name + " for " + text + ": " + std::strerror(error));
        return false;
    }
    if (wait) {
        const int status = wait_for(child);
        return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::thread([child] { wait_for(child); }).detach();
    return true;
}

bool open_url(std::string_view url)
{
    return open_url_with("xdg-open", url, false);
}

} // namespace engine::device

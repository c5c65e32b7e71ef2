// Log sink: a mutex-guarded writer so worker threads (services, audio decoding) can log too.
#include "engine/device/log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace engine::log {
namespace {

std::mutex s_mutex;
level s_threshold = level::info;
std::FILE* s_file = nullptr;
std::string s_path;

const char* prefix(level severity)
{
    switch (severity) {
    case level::info: return "info";
    case level::warning: return "warning";
    case level::error: return "error";
    }
    return "?";
}

} // namespace

void set_threshold(level value)
{
    std::lock_guard lock(s_mutex);
    s_threshold = value;
}

level threshold()
{
    std::lock_guard lock(s_mutex);
    return s_threshold;
}

bool open_file(const char* path)
{
    std::lock_guard lock(s_mutex);
    if (s_file) std::fclose(s_file);
    // "e": close-on-exec, so a program we start (the URL opener, a browser) does not hold the log open.
    s_file = std::fopen(path, "ae");
    s_path = path;
    return s_file != nullptr;
}

void close_file()
{
    std::lock_guard lock(s_mutex);
    if (s_file) std::fclose(s_file);
    s_file = nullptr;
}

void write(level severity, std::string_view message)
{
    std::lock_guard lock(s_mutex);
    if (severity < s_threshold) return;
    const int length = static_cast<int>(message.size());
    std::fprintf(stderr, "%s: %.*s\n", prefix(severity), length, message.data());
    if (s_file) {
        errno = 0;
        const bool written = std::fprintf(s_file, "%s: %.*s\n", prefix(severity), length, message.data()) >= 0 &&
                             std::fflush(s_file) == 0;
        if (!written) {
            // A full disk or a file-size limit: said once, with the reason; the game goes on with stderr.
            const int error = errno;
            std::fprintf(stderr, "warning: cannot write the log file %s: %s; logging to stderr only\n", s_path.c_str(),
                         error ? std::strerror(error) : "write failed");
            std::fclose(s_file);
            s_file = nullptr;
        }
    }
}

} // namespace engine::log

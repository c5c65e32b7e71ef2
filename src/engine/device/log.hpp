// The engine's log: three levels, to stderr and (once opened) to a file in the data directory.
#pragma once
#include <string_view>

namespace engine::log {

enum class level { info = 0, warning = 1, error = 2 };

// Messages below the threshold are dropped; the default is info.
void set_threshold(level threshold);
level threshold();

// Also append every message to this file from now on (the directory must exist).
// Returns false, and keeps logging to stderr, when the file cannot be opened. A write to it that
// fails (a full disk) is reported once on stderr with the reason and ends the logging to the file.
bool open_file(const char* path);
void close_file();

void write(level severity, std::string_view message);
inline void info(std::string_view message)
{
    write(level::info, message);
}
inline void warning(std::string_view message)
{
    write(level::warning, message);
}
inline void error(std::string_view message)
{
    write(level::error, message);
}

} // namespace engine::log

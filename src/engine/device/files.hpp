// Whole-file access for user files: exists, read, atomic write (and clearing what a killed one left),
// delete, and setting aside a file that is appended to across runs. DOES NOT cache anything.
#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

// Raised when a file cannot be read or written; what() names the path and the reason.
struct file_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool file_exists(const std::filesystem::path& path);

// The whole file as bytes; throws file_error when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Writes to a temporary file in the same directory ("<name>.XXXXXX"), flushes and fsyncs it, then
// renames it over `path` and fsyncs the directory. On any failure the old file is untouched, the
// temporary is removed and file_error is thrown, naming `path` (not the temporary) and the reason.
void write_file_atomic(const std::filesystem::path& path, std::string_view contents);

struct leftover_temporaries {
    std::vector<std::filesystem::path> paths;
    std::uintmax_t bytes = 0;
};

// Removes the temporaries of `path` that a write_file_atomic killed midway left in its directory:
// regular files named exactly as it names them, nothing else. For the start of a run, before
// anything writes `path`. What cannot be removed is left, silently.
leftover_temporaries remove_leftover_temporaries(const std::filesystem::path& path);

// Removes the file if it exists; returns whether one was removed. Throws file_error on failure.
bool delete_file(const std::filesystem::path& path);

// For a file appended to across runs (the log, the analytics record): when it holds more than
// `limit` bytes it becomes `path` + ".old", replacing an older one, so the next append starts a
// fresh file and the disk never fills while the last run's lines are kept. Call it before the file
// is opened for the run. Returns whether the file moved; a missing file, or one that cannot be
// moved, stays as it is.
bool set_aside_if_larger(const std::filesystem::path& path, std::uintmax_t limit);

} // namespace engine::device

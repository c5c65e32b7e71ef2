// POSIX implementation of the file helpers; the atomic write is the only path that replaces user data.
#include "engine/device/files.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::device {
namespace {

// mkostemp's six random characters after the file's name and a dot.
constexpr std::size_t temporary_suffix_length = 6;

// Reads, replaces, deletes and renames whole files through POSIX calls. Failures that must reach
// the caller go through fail(), which turns an errno value into a file_error. A save runs in a
// fixed order (temporary file, write_all, fsync, close, rename, directory sync), so the path names
// either the complete old contents or the complete new ones. Nothing is shared between calls.
[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int error)
{
    throw file_error(std::string(action) + " " + path.string() + ": " + std::strerror(error));
}

// `path` is the file the caller asked for, never the temporary: that is the name the player knows.
void write_all(int fd, std::string_view contents, const std::filesystem::path& path)
{
    while (!contents.empty()) {
        // The kernel may take fewer bytes than offered; if it takes 4 of 10, the prefix is dropped
        // and the loop offers the other 6.
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", path, errno);
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
}

void sync_directory(const std::filesystem::path& directory)
{
    // A bare file name has an empty parent path, which means the working directory.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return; // the rename has happened; a directory we cannot open cannot be synced
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool file_exists(const std::filesystem::path& path)
{
    std::error_code error;
    // With the error_code overload a failed lookup gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

std::string read_file(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open", path, errno);
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            fail("cannot read", path, error);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

void write_file_atomic(const std::filesystem::path& path, std::string_view contents)
{
    std::string temporary = path.string() + "." + std::string(temporary_suffix_length, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail("cannot create a temporary file for", path, errno);
    ::fchmod(fd, 0644);
    try {
        write_all(fd, contents, path);
        if (::fsync(fd) != 0) fail("cannot write", path, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // A failed close may report a lost write, so it fails the save; the descriptor is gone either way.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot write", path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot replace", path, error);
    }
    sync_directory(path.parent_path());
}

leftover_temporaries remove_leftover_temporaries(const std::filesystem::path& path)
{
    leftover_temporaries removed;
    const std::string prefix = path.filename().string() + ".";
    std::error_code error;
    std::filesystem::directory_iterator entries(path.parent_path(), error);
    if (error) return removed;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + temporary_suffix_length || !name.starts_with(prefix)) continue;
        // mkostemp fills the suffix from [A-Za-z0-9]: "save.xml.damaged" or "save.xml.old" never match.
        const bool ours = std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        // Only plain files: a link named like one is not ours to follow or remove.
        if (!ours || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const std::uintmax_t size = entry.file_size(error);
        if (::unlink(entry.path().c_str()) != 0) continue;
        removed.paths.push_back(entry.path());
        removed.bytes += error ? 0 : size;
    }
    return removed;
}

bool delete_file(const std::filesystem::path& path)
{
    if (::unlink(path.c_str()) == 0) return true;
    // A file that is already absent is an ordinary answer, not an error.
    if (errno == ENOENT) return false;
    fail("cannot delete", path, errno);
}

bool set_aside_if_larger(const std::filesystem::path& path, std::uintmax_t limit)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || static_cast<std::uintmax_t>(status.st_size) <= limit) return false;
    const std::string old = path.string() + ".old";
    return ::rename(path.c_str(), old.c_str()) == 0;
}

} // namespace engine::device

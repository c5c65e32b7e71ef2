// POSIX implementation of the file helpers; the atomic write is the only path that replaces user data.
#include "engine/device/files.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::device {
namespace {

// Reads, replaces, deletes and renames whole files through POSIX calls. Failures that must reach
// the caller go through fail(), which turns an errno value into a file_error. A save runs in a
// fixed order (temporary file, write_all, fsync, close, rename, directory sync), so the path names
// either the complete old contents or the complete new ones. Nothing is shared between calls.
[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int error)
{
    throw file_error(std::string(action) + " " + path.string() + ": " + std::strerror(error));
}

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
    // The temporary sits beside the target because rename cannot cross file systems. mkostemp
    // fills in the X's in place, so this string then holds the real name for the rename and the
    // clean-up.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail("cannot create a temporary file for", path, errno);
    ::fchmod(fd, 0644);
    try {
        write_all(fd, contents, temporary);
        // The data must reach the disk before the rename does, or a crash could leave the final
        // name on an incomplete file.
        if (::fsync(fd) != 0) fail("cannot flush", temporary, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // A failed close may report a lost write, so it fails the save; the descriptor is gone either way.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot close", temporary, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot replace", path, error);
    }
    sync_directory(path.parent_path());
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
    struct stat status{};
    // A file of exactly `limit` bytes stays.
    if (::stat(path.c_str(), &status) != 0 || static_cast<std::uintmax_t>(status.st_size) <= limit) return false;
    const std::string old = path.string() + ".old";
    return ::rename(path.c_str(), old.c_str()) == 0;
}

} // namespace engine::device

// Runs a piece of a test in a child process whose files may not grow past a limit, as on a full
// disk: root is bound by it too, unlike a read-only directory. The child ignores SIGXFSZ the way
// the program does from its first line, so a write past the limit fails with EFBIG.
#pragma once
#include "engine/host/host.hpp"

#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

struct child_result {
    int exit_status = -1; // -1 when the child did not exit normally (killed by a signal)
    std::string error_output;
};

// `body` runs in the child under the limit; its return value is the child's exit status and what
// it writes to stderr (the log's copy of every message) is handed back.
inline child_result run_with_file_size_limit(rlim_t bytes, const std::function<int()>& body)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[1], 2);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        engine::host::ignore_file_size_signal();
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    ::close(pipe_ends[1]);
    child_result result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        result.error_output.append(buffer, std::size_t(n));
    ::close(pipe_ends[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

} // namespace test_support

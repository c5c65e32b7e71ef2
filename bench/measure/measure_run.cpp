// Runs one command and measures it from outside: milliseconds from exec to the first line on its
// stderr that says "first frame shown", wall and CPU time (every thread), peak resident memory, and
// with --idle S the cores it keeps busy over S seconds that begin --settle T seconds (default 1)
// after that first frame (it is then stopped with SIGTERM). Prints one line of name=value pairs for
// bench/ratios.sh.
//   measure_run [--idle S] [--settle T] [--log FILE] -- COMMAND [ARG...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;

// Forks the command with its stderr on a pipe and its stdout discarded, then follows the pipe in a
// single loop until it closes. The loop splits the output into lines, looks for the first-frame
// marker and, if an idle period was asked for, moves through phases that sample the child's CPU
// time twice and then stop it. Afterwards the child is reaped and its totals are printed. Times
// come from a steady clock, so changes to the system time do not disturb them.
double ms_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// User + system seconds of every thread of a running process, from /proc (clock-tick resolution).
double process_cpu_seconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or brackets, so parsing
    // starts after the last one. Text without any, as from an unreadable file, yields 0.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // The first field after the name is number 3; 14 and 15 are user and system time in clock
    // ticks. At 100 ticks a second, 150 and 50 make 2.0 seconds.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

[[noreturn]] void usage()
{
    std::fputs("usage: measure_run [--idle SECONDS] [--settle SECONDS] [--log FILE] -- COMMAND [ARG...]\n", stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    double idle_seconds = 0, settle_seconds = 1;
    const char* log_path = nullptr;
    int at = 1;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
        if (std::strcmp(argv[at], "--idle") == 0 && at + 1 < argc)
            idle_seconds = std::atof(argv[++at]);
        else if (std::strcmp(argv[at], "--settle") == 0 && at + 1 < argc)
            settle_seconds = std::atof(argv[++at]);
        else if (std::strcmp(argv[at], "--log") == 0 && at + 1 < argc)
            log_path = argv[++at];
        else
            usage();
    }
    // At least one word must follow the separator. For "--idle 5 -- game", at is 3 and the command
    // starts at argv[4].
    if (at + 1 >= argc) usage();
    char** command = argv + at + 1;

    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return 1;
    // Taken before fork, so the times include creating the process.
    const auto start = clock_type::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        dup2(pipe_ends[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(pipe_ends[0]);
        execvp(command[0], command);
        // Stderr is already the pipe, so the parent reads this message like the command's own
        // output.
        std::fprintf(stderr, "cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file and the loop would
    // not finish.
    close(pipe_ends[1]);
    FILE* log = log_path ? std::fopen(log_path, "a") : nullptr;

    double first_frame_ms = -1, idle_cores = -1;
    double sample_cpu = 0, sample_ms = 0;
    enum class phase { starting, warming, sampling, stopping } now = phase::starting;
    std::string line;
    bool open_pipe = true;
    while (open_pipe) {
        pollfd waiting{pipe_ends[0], POLLIN, 0};
        // The timeout lets the phase checks below run even when the child prints nothing.
        poll(&waiting, 1, 20);
        // A closed, drained pipe reports POLLHUP without POLLIN, and the read that returns 0 is
        // what ends the loop.
        if (waiting.revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
            if (got <= 0) open_pipe = false;
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                if (first_frame_ms < 0 && line.find("first frame shown") != std::string::npos) {
                    first_frame_ms = ms_since(start);
                    if (idle_seconds > 0) now = phase::warming;
                }
                if (log) std::fprintf(log, "%s\n", line.c_str());
                line.clear();
            }
        }
        // With a first frame at 800 ms, a settle of 1 and an idle of 5, sampling starts at about
        // 1800 ms and ends at about 6800 ms.
        if (now == phase::warming && ms_since(start) >= first_frame_ms + settle_seconds * 1000) {
            sample_cpu = process_cpu_seconds(child);
            sample_ms = ms_since(start);
            now = phase::sampling;
        } else if (now == phase::sampling && ms_since(start) >= sample_ms + idle_seconds * 1000) {
            // Divides by the time that really passed, so a late wake-up does not skew the result.
            // 0.5 CPU seconds over 5 seconds give 0.1 cores; several busy threads can exceed 1.
            idle_cores = (process_cpu_seconds(child) - sample_cpu) / ((ms_since(start) - sample_ms) / 1000);
            kill(child, SIGTERM);
            now = phase::stopping;
        }
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall_ms = ms_since(start);
    if (log) std::fclose(log);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives ru_maxrss in kilobytes, hence the 1024. A value of -1 means not measured, and
    // death by a signal shows as 128 plus its number, 143 for SIGTERM.
    std::printf("first_frame_ms=%.1f wall_ms=%.1f cpu_s=%.3f peak_rss_mb=%.1f idle_cores=%.3f exit=%d\n",
                first_frame_ms, wall_ms, cpu, double(usage.ru_maxrss) / 1024, idle_cores,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}

// The worker behind service_events: a bounded queue of lines, the file, batched uploads with backoff.
#include "services/service_events.hpp"

#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "services/http.hpp"
#include "services/worker_thread.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace endfall {
namespace {

using clock = std::chrono::steady_clock;

// Lines waiting for the worker to write them; only a stalled disk would fill this.
constexpr std::size_t max_waiting_lines = 10000;
// Past this, the record of earlier runs moves to analytics.jsonl.old when a run starts writing.
constexpr std::uintmax_t max_file_bytes = 1024 * 1024;

// Turns events into lines of JSON and hands them to a single worker thread, which appends them to
// a file and, with an endpoint set, posts them in batches. record builds a line and pushes it to
// the queue; run takes the whole queue, writes it, keeps it for upload and then raises m_settled,
// the count flush waits for. s_mutex guards which worker exists, m_mutex the queue and counters;
// the worker thread uses the file and the unsent lines without a lock. close takes the worker
// away, and its destructor joins the thread.
std::string utc_now()
{
    const auto now = std::chrono::system_clock::now();
    // The part within the second: 1700000000123 ms leaves 123, printed as .123Z.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, int(ms));
    return text;
}

std::string new_session_id()
{
    std::random_device device;
    // Two 32-bit draws fill the 64-bit seed, and the clock is mixed in. The two numbers below
    // print as 16 hex digits each, so the id has 32 characters plus the ending zero.
    std::mt19937_64 generator((std::uint64_t(device()) << 32) ^ device() ^
                              std::uint64_t(clock::now().time_since_epoch().count()));
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", (unsigned long long)generator(),
                  (unsigned long long)generator());
    return text;
}

class worker {
public:
    explicit worker(const service_settings& settings) : m_settings(settings), m_session(new_session_id())
    {
        if (!settings.data_directory.empty()) m_path = (settings.data_directory / "analytics.jsonl").string();
        m_thread = start_worker_thread([this] { run(); });
    }

    ~worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        // Before the join, which would otherwise wait for a post in flight, up to its 10 second
        // timeout.
        m_cancel.cancel();
        m_wake.notify_all();
        m_thread.join();
        if (m_file >= 0) ::close(m_file);
    }

    void push(std::string line)
    {
        {
            std::lock_guard lock(m_mutex);
            // A full queue loses the new line, not an old one, and leaves m_recorded alone, so
            // flush does not wait for a line that is not queued.
            if (m_queue.size() >= max_waiting_lines) {
                ++m_dropped;
                return;
            }
            m_queue.push_back(std::move(line));
            ++m_recorded;
        }
        m_wake.notify_all();
    }

    void flush()
    {
        std::unique_lock lock(m_mutex);
        // Lines are counted, not marked: with 5 recorded and 3 settled the target is 5, the worker
        // sees 5 > 3 as a flush, and the wait ends once m_settled reaches 5. A stopping worker
        // ends it too.
        const std::uint64_t target = m_recorded;
        m_flush_target = std::max(m_flush_target, target);
        m_wake.notify_all();
        m_done.wait(lock, [&] { return m_settled >= target || m_stopping; });
    }

    const std::string& session() const { return m_session; }
    const std::string& path() const { return m_path; }
    std::uint64_t dropped()
    {
        std::lock_guard lock(m_mutex);
        return m_dropped + m_upload_dropped;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            auto something_to_do = [&] { return m_stopping || !m_queue.empty() || m_flush_target > m_settled; };
            if (m_unsent.empty()) {
                m_wake.wait(lock, something_to_do);
            } else {
                // Unsent lines need a deadline, or a quiet game would leave them waiting for the
                // next event.
                const auto deadline = next_upload_time();
                m_wake.wait_until(lock, deadline, [&] { return something_to_do() || clock::now() >= deadline; });
            }
            std::deque<std::string> lines;
            lines.swap(m_queue);
            // Read under the same lock as the swap, so it counts exactly the lines taken up to
            // now; lines pushed during the write belong to the next round.
            const std::uint64_t taken = m_recorded;
            const bool flushing = m_flush_target > m_settled;
            const bool stopping = m_stopping;
            lock.unlock();

            write(lines);
            if (!m_settings.analytics_url.empty()) {
                keep_for_upload(std::move(lines));
                // A stopping worker posts nothing, so quitting does not wait for the server.
                // Otherwise a flush, a full batch or the deadline starts an upload.
                if (!stopping && !m_unsent.empty() &&
                    (flushing || m_unsent.size() >= std::size_t(m_settings.analytics_batch_size) ||
                     clock::now() >= next_upload_time()))
                    upload(flushing);
            }

            lock.lock();
            // Raised even when the write or the upload failed, so a broken disk or server cannot
            // leave flush waiting.
            m_settled = taken;
            m_done.notify_all();
            if (stopping && m_queue.empty()) return;
        }
    }

    // Every write ends on a line break: a batch that cannot be written whole is cut off again, and
    // a line torn by a crash is cut off at the next open, so every line of the file parses.
    void write(const std::deque<std::string>& lines)
    {
        if (lines.empty() || m_path.empty()) return;
        if (m_file < 0 && !m_file_failed) open_file();
        if (m_file < 0) return;
        std::string batch;
        for (const std::string& line : lines) batch.append(line).push_back('\n');
        for (std::string_view rest = batch; !rest.empty();) {
            const ssize_t written = ::write(m_file, rest.data(), rest.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                // Saved first, as ftruncate may overwrite errno.
                const int error = errno;
                // Back to the last whole line; should that fail too, the next open cuts the torn one.
                const bool cut = ::ftruncate(m_file, m_size) == 0;
                fail_file(cut ? "cannot write" : "cannot write or cut back", error);
                return;
            }
            rest.remove_prefix(std::size_t(written));
        }
        // Moved only after the whole batch is down. With 1000 bytes of complete lines and a 300
        // byte batch failing after 120, the cut goes back to 1000.
        m_size += off_t(batch.size());
    }

    void open_file()
    {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
        // Only here, before the worker first opens the file, so every line of this open goes to one file.
        engine::device::set_aside_if_larger(m_path, max_file_bytes);
        // Read access is for complete_lines_size; O_APPEND puts each write at the end of the file,
        // also after a cut.
        m_file = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (m_file < 0) return fail_file("cannot open", errno);
        const off_t whole = complete_lines_size();
        if (whole < 0 || ::ftruncate(m_file, whole) != 0) return fail_file("cannot repair", errno);
        m_size = whole;
    }

    // The size of the file up to and with its last line break: where a torn line starts.
    off_t complete_lines_size()
    {
        off_t end = ::lseek(m_file, 0, SEEK_END);
        char buffer[4096];
        // Searches backwards in blocks of up to 4096 bytes. In a file of 10000 bytes the first
        // block starts at 5904; a last line break at offset 9989 gives i = 4086 and a size of
        // 9990.
        while (end > 0) {
            const off_t start = std::max<off_t>(0, end - off_t(sizeof buffer));
            const ssize_t got = ::pread(m_file, buffer, std::size_t(end - start), start);
            // A short read counts as a failure, since a wrong size would make open_file cut off
            // good lines.
            if (got != end - start) return -1;
            for (ssize_t i = got; i > 0; --i)
                if (buffer[i - 1] == '\n') return start + i;
            end = start;
        }
        return 0;
    }

    // A full disk or an unwritable directory costs the file, never the game: one warning, then silence.
    void fail_file(const char* what, int error)
    {
        if (!m_file_failed)
            engine::log::warning(std::string("analytics: ") + what + " " + m_path + " (" + std::strerror(error) +
                                 "); events are no longer written");
        // Stays set for the life of this worker, so write() does not open the file again.
        m_file_failed = true;
        if (m_file >= 0) ::close(m_file);
        m_file = -1;
    }

    void keep_for_upload(std::deque<std::string> lines)
    {
        // The flush wait runs from the first line put into an empty store, so later lines do not
        // push the upload back.
        if (m_unsent.empty()) m_oldest = clock::now();
        for (std::string& line : lines) m_unsent.push_back(std::move(line));
        const auto limit = std::size_t(m_settings.analytics_queue_limit);
        if (m_unsent.size() > limit) {
            const std::size_t excess = m_unsent.size() - limit;
            // The oldest go first: with a limit of 1000 and 1005 unsent, the first 5 are erased.
            // They have been through write() already, so this touches only the upload.
            m_unsent.erase(m_unsent.begin(), m_unsent.begin() + std::ptrdiff_t(excess));
            std::lock_guard lock(m_mutex);
            m_upload_dropped += excess;
        }
    }

    clock::time_point next_upload_time() const
    {
        const auto flush_wait = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(m_settings.analytics_flush_seconds));
        // The later of the two wins: a flush wait over at 130 s but a retry set for 160 s gives
        // 160 s.
        return std::max(m_oldest + flush_wait, m_retry_at);
    }

    // Posts everything unsent in batches; a failure keeps the rest for later and backs off.
    void upload(bool flushing)
    {
        if (!flushing && clock::now() < m_retry_at) return;
        const auto batch = std::size_t(m_settings.analytics_batch_size);
        while (!m_unsent.empty() && !m_cancel.cancelled()) {
            const std::size_t n = std::min(batch, m_unsent.size());
            std::string body;
            for (std::size_t i = 0; i < n; ++i) body += m_unsent[i] + "\n";
            const http::result r = http::post(m_settings.analytics_url, body, "application/x-ndjson", 10.0, m_cancel);
            if (!r.ok) {
                if (!m_warned_upload)
                    engine::log::warning("analytics: upload failed (" + r.error + "); events are kept and sent later");
                m_warned_upload = true;
                // Failures in a row wait 2, 4, 8 and so on to 256 seconds, then 300 each time.
                m_backoff = std::min(std::max(m_backoff * 2, 2.0), 300.0);
                m_retry_at = clock::now() +
                             std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(m_backoff));
                return;
            }
            m_backoff = 0;
            m_retry_at = {};
            // Erased only after a 2xx answer, so a batch whose answer got lost is posted again and
            // can arrive twice.
            m_unsent.erase(m_unsent.begin(), m_unsent.begin() + std::ptrdiff_t(n));
            m_oldest = clock::now();
        }
    }

    const service_settings m_settings;
    const std::string m_session;
    std::string m_path;
    int m_file = -1;
    off_t m_size = 0; // of the file's complete lines
    bool m_file_failed = false;

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<std::string> m_queue; // guarded: recorded, not yet taken by the worker
    std::uint64_t m_recorded = 0, m_settled = 0, m_flush_target = 0, m_dropped = 0, m_upload_dropped = 0;
    bool m_stopping = false;
    http::cancellation m_cancel;

    // The worker's own: lines written but not yet posted.
    std::deque<std::string> m_unsent;
    clock::time_point m_oldest{}, m_retry_at{};
    double m_backoff = 0;
    bool m_warned_upload = false;
    std::thread m_thread;
};

std::mutex s_mutex;
std::unique_ptr<worker> s_worker;

} // namespace

void service_events::open(const service_settings& settings)
{
    // Before the lock below, since close() locks s_mutex itself. It also ends an earlier worker
    // when analytics is now off.
    close();
    if (!settings.analytics) {
        engine::log::info("analytics: off; nothing is recorded or sent");
        return;
    }
    service_settings local = settings;
    if (!local.analytics_url.empty() && !http::is_web_address(local.analytics_url)) {
        engine::log::warning(
            "analytics: analytics_url is not an http or https address; events are only written to the file");
        local.analytics_url.clear();
    }
    if (!local.analytics_url.empty()) http::global_init();
    std::lock_guard lock(s_mutex);
    s_worker = std::make_unique<worker>(local);
    engine::log::info("analytics: events go to " +
                      (s_worker->path().empty() ? std::string("no file") : s_worker->path()) +
                      (local.analytics_url.empty() ? "" : " and " + local.analytics_url));
}

bool service_events::is_open()
{
    std::lock_guard lock(s_mutex);
    return s_worker != nullptr;
}

void service_events::record(std::string_view service, std::string_view event, const event_parameters& parameters)
{
    std::lock_guard lock(s_mutex);
    if (!s_worker) return;
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [name, value] : parameters) std::visit([&, &n = name](const auto& v) { values[n] = v; }, value);
    // Line breaks inside values are escaped by dump, so one event is one line of the file.
    const nlohmann::json line = {{"time", utc_now()},
                                 {"session", s_worker->session()},
                                 {"service", service},
                                 {"event", event},
                                 {"parameters", values}};
    // Replace broken UTF-8 rather than lose the event (names can come from content).
    s_worker->push(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void service_events::flush()
{
    // Held through the wait, so close() cannot destroy the worker meanwhile.
    std::lock_guard lock(s_mutex);
    if (s_worker) s_worker->flush();
}

void service_events::close()
{
    std::unique_ptr<worker> old;
    {
        std::lock_guard lock(s_mutex);
        // Taken out under the lock but destroyed outside it, so record() finds no worker and
        // returns instead of waiting for the join.
        old = std::move(s_worker);
    }
    old.reset(); // the worker writes what is queued, cancels any upload and ends
}

std::string service_events::session_id()
{
    std::lock_guard lock(s_mutex);
    return s_worker ? s_worker->session() : std::string();
}

std::uint64_t service_events::dropped()
{
    std::lock_guard lock(s_mutex);
    return s_worker ? s_worker->dropped() : 0;
}

std::string service_events::file_path()
{
    std::lock_guard lock(s_mutex);
    return s_worker ? s_worker->path() : std::string();
}

} // namespace endfall

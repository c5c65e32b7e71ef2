// Small HTTP(S) requests through libcurl for the online services, meant for worker threads.
// DOES NOT retry or follow anything but http and https; every request has a timeout and can be
// cancelled from another thread, which ends it at once.
#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace endfall::http {

struct result {
    bool ok = false; // a 2xx answer arrived whole
    long status = 0; // the HTTP status, 0 when none came
    std::string body;
    std::string error; // why it failed, for the log
};

// True for an absolute http:// or https:// address.
bool is_web_address(std::string_view url);

// Once per process, before any thread makes a request; false when libcurl cannot start.
bool global_init();

// Shared by the requests of one service and its quitting thread. cancel() ends every request in
// flight at once, however long its server keeps silent (a request waits in curl_multi_poll, which
// cancel wakes), and every later one before it starts, until reset().
class cancellation {
public:
    void cancel();
    void reset() { m_cancelled = false; }
    bool cancelled() const { return m_cancelled; }

    // For the requests: false when already cancelled; otherwise the transfer (a CURLM*) is woken by
    // cancel() until it leaves.
    bool enter(void* transfer);
    void leave(void* transfer);

private:
    std::atomic<bool> m_cancelled = false;
    std::mutex m_mutex;
    std::vector<void*> m_transfers; // guarded
};

// A body longer than `max_bytes` fails the request ("answer larger than ...").
result get(const std::string& url, double timeout_seconds, std::size_t max_bytes, cancellation& cancel);
// The status alone decides; of the answer's body only the first 64 KiB are kept, the rest is dropped.
result post(const std::string& url, std::string_view body, std::string_view content_type, double timeout_seconds,
            cancellation& cancel);

} // namespace endfall::http

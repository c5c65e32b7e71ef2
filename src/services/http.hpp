// Small HTTP(S) requests through libcurl for the online services, meant for worker threads.
// DOES NOT retry or follow anything but http and https; every request has a timeout and can be
// cancelled from another thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace endfall::http {

struct result {
    bool ok = false;    // a 2xx answer arrived whole
    long status = 0;    // the HTTP status, 0 when none came
    std::string body;
    std::string error;  // why it failed, for the log
};

// True for an absolute http:// or https:// address.
bool is_web_address(std::string_view url);

// Once per process, before any thread makes a request; false when libcurl cannot start.
bool global_init();

// A body longer than `max_bytes` fails the request ("answer larger than ...").
result get(const std::string& url, double timeout_seconds, std::size_t max_bytes, const std::atomic<bool>& cancel);
result post(const std::string& url, std::string_view body, std::string_view content_type, double timeout_seconds,
            const std::atomic<bool>& cancel);

} // namespace endfall::http

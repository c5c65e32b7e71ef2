// libcurl easy requests with a size cap, a timeout and a cancel flag polled by the progress callback.
#include "services/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace endfall::http {
namespace {

// Runs one blocking libcurl request per call and turns its outcome into a result. get and post
// check the address, start libcurl if needed, build a handle and pass it with a transfer to
// perform, which sets the common options and runs it. While perform blocks, libcurl calls on_data
// and on_progress with that transfer, so the transfer and the cancel flag must outlive the call.
struct transfer {
    std::string body;
    std::size_t max_bytes = 0;
    bool too_large = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<transfer*>(user);
    const std::size_t n = size * count;
    // Tested before the append, so body never passes the cap: with max_bytes 10 and 8 bytes held,
    // a chunk of 2 fits and one of 3 aborts.
    if (t.body.size() + n > t.max_bytes) {
        t.too_large = true;
        return 0; // aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK, which perform reports as
    // "cancelled". The pointer is not checked, so cancel must be set before perform.
    return static_cast<transfer*>(user)->cancel->load() ? 1 : 0;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    // The size test must come first because std::equal reads prefix.size() characters of text.
    // Only text is lowered, so prefix must be lower case already.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

result perform(CURL* curl, transfer& t)
{
    result r;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for timeouts, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Refuses at once when the server announces too long a body; one without an announced length
    // is stopped by on_data.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.max_bytes));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested first because the abort in on_data comes back as a plain write error, which would
    // hide the real reason.
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(t.max_bytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = "cancelled";
    } else if (code != CURLE_OK) {
        r.error = *error ? error : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
        r.body = std::move(t.body);
    }
    return r;
}

using curl_handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

curl_handle make_handle(const std::string& url, double timeout_seconds)
{
    curl_handle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return curl;
    // libcurl takes a timeout of 0 as no limit, so the clamp turns 0 into 50 ms; 1000 seconds
    // become 600000 ms.
    const auto timeout_ms = long(std::clamp(timeout_seconds, 0.05, 600.0) * 1000);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout_ms, 3000L));
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "endfall");
    return curl;
}

} // namespace

bool is_web_address(std::string_view url)
{
    for (std::string_view scheme : {"http://", "https://"})
        if (starts_with_nocase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool global_init()
{
    // A static local is initialised once even when threads race here, and a failure is remembered
    // for the rest of the process.
    static const bool s_ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return s_ok;
}

result get(const std::string& url, double timeout_seconds, std::size_t max_bytes, const std::atomic<bool>& cancel)
{
    if (!is_web_address(url)) return result{false, 0, {}, "not an http or https address"};
    if (!global_init()) return result{false, 0, {}, "libcurl could not start"};
    curl_handle curl = make_handle(url, timeout_seconds);
    if (!curl) return result{false, 0, {}, "libcurl could not start a request"};
    transfer t;
    t.max_bytes = max_bytes;
    t.cancel = &cancel;
    return perform(curl.get(), t);
}

result post(const std::string& url, std::string_view body, std::string_view content_type, double timeout_seconds,
            const std::atomic<bool>& cancel)
{
    if (!is_web_address(url)) return result{false, 0, {}, "not an http or https address"};
    if (!global_init()) return result{false, 0, {}, "libcurl could not start"};
    curl_handle curl = make_handle(url, timeout_seconds);
    if (!curl) return result{false, 0, {}, "libcurl could not start a request"};
    const std::string header = "Content-Type: " + std::string(content_type);
    // libcurl keeps only pointers to this list and to the body, so both must live until perform
    // returns. The size is given because a string_view need not end in a null.
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    transfer t;
    t.max_bytes = 1 << 16; // the answer to a post is not used
    t.cancel = &cancel;
    result r = perform(curl.get(), t);
    curl_slist_free_all(headers);
    return r;
}

} // namespace endfall::http

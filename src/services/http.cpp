// libcurl requests with a size cap and a timeout, each driven through its own multi handle so that a
// cancel wakes it from its wait on the sockets.
#include "services/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace endfall::http {
namespace {

// Performs blocking GET and POST requests with libcurl. get and post check the address, make sure
// libcurl is started, build an easy handle and pass it with a transfer to perform, which sets the
// common options and turns the outcome into a result. run drives the handle and registers it with
// the cancellation, so that another thread can end the wait. Body bytes arrive through on_data,
// which enforces the size cap.
struct transfer {
    std::string body;
    std::size_t max_bytes = 0;
    bool drop_excess = false; // keep the first max_bytes and read on, instead of failing
    // Tells perform why the transfer stopped, since curl itself reports just a write error.
    bool too_large = false;
};

// Returning less than n makes curl fail the transfer. With a cap of 10 and 8 bytes held, a chunk
// of 5 either adds its first 2 and counts as fully taken, or sets too_large and adds none.
std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.max_bytes) {
        if (t.drop_excess) {
            // The body never grows past max_bytes, so the subtraction cannot wrap; once full, this
            // appends nothing.
            t.body.append(data, t.max_bytes - t.body.size());
            return n;
        }
        t.too_large = true;
        return 0; // aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

// Runs the easy handle to its end inside a multi handle, which `cancel` can wake. The code of the
// finished transfer, or CURLE_ABORTED_BY_CALLBACK when cancelled.
CURLcode run(CURL* curl, cancellation& cancel)
{
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    // Stands when enter refuses or a cancel breaks the loop; a finished transfer overwrites it.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    if (cancel.enter(multi)) {
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_RECV_ERROR;
                break;
            }
            if (running == 0) {
                int left = 0;
                // No running transfer means this one has ended, well or badly; its own result
                // comes in the DONE message.
                while (const CURLMsg* message = curl_multi_info_read(multi, &left))
                    if (message->msg == CURLMSG_DONE) code = message->data.result;
                break;
            }
            // Checked before the wait to skip it, and after it so that a woken poll does not
            // perform again. A wakeup sent between this check and the poll is not lost: it makes
            // that poll return at once.
            if (cancel.cancelled()) break;
            // curl shortens the wait to its own timers (the request's timeout among them).
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            if (cancel.cancelled()) break;
        }
        // Must come before the cleanup, so that cancel cannot wake a multi handle that is already
        // freed.
        cancel.leave(multi);
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}

// The prefix must be lower case, as only the text is lowered before comparing.
bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

result perform(CURL* curl, transfer& t, cancellation& cancel)
{
    result r;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Lets curl refuse a body whose announced length exceeds the cap; on_data catches the rest.
    // Left unset when excess is dropped, because it would fail those answers.
    if (!t.drop_excess) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.max_bytes));
    const CURLcode code = run(curl, cancel);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested first, because an abort by on_data would otherwise be reported as a plain write
    // error.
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
    // A timeout of 0.01 s becomes 50 ms and 1000 s becomes 600 s. Connecting gets at most 3 s of
    // it.
    const auto timeout_ms = long(std::clamp(timeout_seconds, 0.05, 600.0) * 1000);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout_ms, 3000L));
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "endfall");
    return curl;
}

} // namespace

void cancellation::cancel()
{
    m_cancelled = true;
    // Holding the lock while waking keeps the handles valid: run frees a multi handle after leave,
    // and leave waits for this lock.
    std::lock_guard lock(m_mutex);
    for (void* transfer : m_transfers) curl_multi_wakeup(static_cast<CURLM*>(transfer));
}

bool cancellation::enter(void* transfer)
{
    std::lock_guard lock(m_mutex);
    // Checked under the lock: a cancel either sees this transfer or is seen by it.
    if (m_cancelled) return false;
    m_transfers.push_back(transfer);
    return true;
}

void cancellation::leave(void* transfer)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_transfers, transfer);
}

bool is_web_address(std::string_view url)
{
    for (std::string_view scheme : {"http://", "https://"})
        if (starts_with_nocase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool global_init()
{
    // A static local is initialised once even when threads race here; a failure is remembered too
    // and not retried.
    static const bool s_ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return s_ok;
}

result get(const std::string& url, double timeout_seconds, std::size_t max_bytes, cancellation& cancel)
{
    if (!is_web_address(url)) return result{false, 0, {}, "not an http or https address"};
    if (!global_init()) return result{false, 0, {}, "libcurl could not start"};
    curl_handle curl = make_handle(url, timeout_seconds);
    if (!curl) return result{false, 0, {}, "libcurl could not start a request"};
    transfer t;
    t.max_bytes = max_bytes;
    return perform(curl.get(), t, cancel);
}

result post(const std::string& url, std::string_view body, std::string_view content_type, double timeout_seconds,
            cancellation& cancel)
{
    if (!is_web_address(url)) return result{false, 0, {}, "not an http or https address"};
    if (!global_init()) return result{false, 0, {}, "libcurl could not start"};
    curl_handle curl = make_handle(url, timeout_seconds);
    if (!curl) return result{false, 0, {}, "libcurl could not start a request"};
    const std::string header = "Content-Type: " + std::string(content_type);
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    // curl keeps this pointer without copying the bytes, so body must stay alive until perform
    // returns. The explicit size means it needs no terminating zero.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    transfer t;
    // The answer to a post is not used: a long one is no reason to post the same batch again.
    t.max_bytes = 1 << 16;
    t.drop_excess = true;
    result r = perform(curl.get(), t, cancel);
    // curl reads the list during the transfer, so it is freed after perform.
    curl_slist_free_all(headers);
    return r;
}

} // namespace endfall::http

// The fetch worker, the validation of remote values against their defaults, and activation.
#include "services/remote_config.hpp"

#include "engine/device/log.hpp"
#include "services/http.hpp"
#include "services/worker_thread.hpp"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace endfall {
namespace {

// Gets one JSON object over HTTP on a worker thread and lets its values replace defaults of the
// same key and type. A checked document waits in s_fetched until sync_values merges it into
// s_active, which the getters read. s_mutex guards the settings, the three value stores and the
// thread list; it is not held during a request or a callback. configure has to come before
// initalize, which starts the fetch with the url set at that moment.
std::mutex s_mutex;
std::string s_url;
double s_timeout = 5;
remote_config::values s_defaults;
remote_config::values s_active;
std::optional<remote_config::values> s_fetched; // a fetched document not yet activated
std::vector<std::thread> s_fetches;
http::cancellation s_cancel;

// The values of `document` that may replace a default; everything else is reported and left out.
remote_config::values accept(const nlohmann::json& document, const remote_config::values& defaults)
{
    remote_config::values taken;
    // Going through the defaults, not the document, means a key without a default is ignored. The
    // default's type decides: with a default of false, an answer of 1 is no boolean, so the key is
    // left out of the result.
    for (const auto& [key, fallback] : defaults) {
        const auto it = document.find(key);
        if (it == document.end()) continue;
        if (std::holds_alternative<bool>(fallback)) {
            if (it->is_boolean())
                taken[key] = it->get<bool>();
            else
                engine::log::warning("remote config: \"" + key + "\" is not true or false; keeping the default");
        } else if (!it->is_string()) {
            engine::log::warning("remote config: \"" + key + "\" is not a string; keeping the default");
        } else if (it->get_ref<const std::string&>().size() > remote_config::max_string_bytes) {
            engine::log::warning("remote config: \"" + key + "\" is longer than " +
                                 std::to_string(remote_config::max_string_bytes) + " bytes; keeping the default");
        } else {
            taken[key] = it->get<std::string>();
        }
    }
    return taken;
}

// The worker: one request, then the document checked and kept for activation.
void fetch(std::string url, double timeout, std::function<void()> on_ready)
{
    if (url.empty()) {
        engine::log::info("remote config: no remote_config_url; using the defaults");
    } else {
        const http::result answer = http::get(url, timeout, remote_config::max_document_bytes, s_cancel);
        if (!answer.ok) {
            engine::log::warning("remote config: fetch failed (" + answer.error + "); using the defaults");
        } else {
            try {
                const nlohmann::json document = nlohmann::json::parse(answer.body);
                if (!document.is_object()) throw std::runtime_error("the answer is not a JSON object");
                // Taken only after the request and the parsing, so the getters do not wait for the
                // network. An object without one usable value still fills s_fetched with an empty
                // map, and sync_values then returns true.
                std::lock_guard lock(s_mutex);
                s_fetched = accept(document, s_defaults);
            } catch (const nlohmann::json::parse_error& error) {
                // Only the position: the parser's message would repeat the server's text.
                engine::log::warning("remote config: the answer is not valid JSON (at byte " +
                                     std::to_string(error.byte) + "); using the defaults");
            } catch (const std::exception& error) {
                engine::log::warning(std::string("remote config: ") + error.what() + "; using the defaults");
            }
        }
    }
    // No lock is held here: the callback from initalize calls sync_values, which locks s_mutex
    // itself.
    if (on_ready) on_ready();
}

} // namespace

void remote_config::configure(std::string url, double timeout_seconds)
{
    std::lock_guard lock(s_mutex);
    s_url = std::move(url);
    s_timeout = timeout_seconds;
}

void remote_config::initalize(values defaults, std::function<void()> on_ready)
{
    {
        std::lock_guard lock(s_mutex);
        s_defaults = defaults;
        // Active from the start, so the getters answer with defaults while the fetch runs.
        s_active = std::move(defaults);
    }
    fetch_from_server([on_ready = std::move(on_ready)] {
        const bool activated = sync_values();
        engine::log::info(activated ? "sync::::True" : "sync::::False");
        // Set after sync_values and with release order, so a thread that sees ready() true finds
        // the fetched values already active.
        m_initialized.store(true, std::memory_order_release);
        if (on_ready) on_ready();
    });
}

void remote_config::fetch_from_server(std::function<void()> on_ready)
{
    std::unique_lock lock(s_mutex);
    if (!s_url.empty()) {
        s_fetches.push_back(start_worker_thread(fetch, s_url, s_timeout, std::move(on_ready)));
        return;
    }
    lock.unlock();
    // Nothing to wait for: fail at once, on this thread, so an offline game is ready in its first frame.
    fetch({}, 0, std::move(on_ready));
}

bool remote_config::sync_values()
{
    std::lock_guard lock(s_mutex);
    if (!s_fetched) return false;
    // Only fetched keys are overwritten; the others keep their active value.
    for (auto& [key, v] : *s_fetched) s_active[key] = std::move(v);
    s_fetched.reset();
    return true;
}

bool remote_config::get_bool_value(std::string_view key)
{
    std::lock_guard lock(s_mutex);
    const auto it = s_active.find(key);
    // The type is checked first because std::get throws on the wrong alternative.
    return it != s_active.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

std::string remote_config::get_string_value(std::string_view key)
{
    std::lock_guard lock(s_mutex);
    const auto it = s_active.find(key);
    return it != s_active.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                   : std::string();
}

void remote_config::shut_down()
{
    std::vector<std::thread> fetches;
    {
        std::lock_guard lock(s_mutex);
        // The threads are joined outside the lock, because a worker still needs s_mutex to store
        // its document.
        fetches.swap(s_fetches);
    }
    s_cancel.cancel();
    for (std::thread& t : fetches) t.join();
    // Only after the joins: an earlier reset could let a worker that has not begun its request run
    // it to the end.
    s_cancel.reset();
    std::lock_guard lock(s_mutex);
    s_defaults.clear();
    s_active.clear();
    s_fetched.reset();
    m_initialized = false;
}

} // namespace endfall

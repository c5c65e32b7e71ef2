// The remote configuration: defaults, one fetch of a JSON object from remote_config_url on a
// worker thread, activation, and typed getters. Remote values are untrusted: a value whose type
// differs from its default, an oversized string or a broken document keeps the defaults.
// DOES NOT fetch more than once per start, and never waits on the network on the main thread.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace endfall {

class remote_config {
public:
    using value = std::variant<bool, std::string>;
    using values = std::map<std::string, value, std::less<>>;

    // Longest string value taken from the server, in bytes; longer ones keep their default.
    static constexpr std::size_t max_string_bytes = 4096;
    // Longest answer read; a larger one fails the fetch.
    static constexpr std::size_t max_document_bytes = 1 << 20;

    remote_config() = delete;

    // Where to fetch from and how long to wait (from service_settings); an empty url fails the fetch.
    static void configure(std::string url, double timeout_seconds);

    // Sets the defaults, then fetches; when the fetch has ended in any way, activates what came,
    // logs "sync::::True" or "sync::::False", becomes ready and calls on_ready, on the worker thread.
    static void initalize(values defaults, std::function<void()> on_ready);
    // Calls on_ready, on the worker thread, when the fetch has ended in any way.
    static void fetch_from_server(std::function<void()> on_ready);
    // Activates the last fetched values; whether there were any.
    static bool sync_values();
    static bool ready() { return m_initialized.load(std::memory_order_acquire); }

    // The active value, or the default; false or empty for an unknown key or another type.
    static bool get_bool_value(std::string_view key);
    static std::string get_string_value(std::string_view key);

    // Cancels a fetch in flight, waits for its thread and forgets everything (quit, tests).
    static void shut_down();

private:
    static inline std::atomic<bool> m_initialized = false;
};

} // namespace endfall

// The attribution set-up: gives the attribution service its developer key and application id
// (settings, never in the code) and starts it. The key goes nowhere else: not to the log, not to
// analytics.jsonl. No attribution provider stands behind it, so it only records that it started.
#pragma once
#include "services/service_settings.hpp"

#include <string_view>

namespace endfall {

class attribution_setup {
public:
    // When its object starts; `receiver` is the name of the object that would get the callbacks.
    static void start(const service_settings& settings, std::string_view receiver);

    static bool started() { return s_started; }
    static void reset() { s_started = false; }

    // A developer key is 22 letters and digits.
    static bool is_developer_key(std::string_view key);

private:
    static inline bool s_started = false;
};

} // namespace endfall

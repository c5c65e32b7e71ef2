// Checking the attribution settings and recording the start of the "attribution" service.
#include "services/attribution_setup.hpp"

#include "engine/device/log.hpp"
#include "services/service_events.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace endfall {

// Starts attribution once two settings pass: a well-formed developer key, then a non-empty
// application id. A failed check logs a warning that names the setting but not its value, and
// returns with the started flag unchanged. When both pass, the flag is set and the start is
// recorded with the id and receiver, without the key.
bool attribution_setup::is_developer_key(std::string_view key)
{
    return key.size() == 22 &&
           std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void attribution_setup::start(const service_settings& settings, std::string_view receiver)
{
    if (!is_developer_key(settings.attribution_developer_key)) {
        engine::log::warning(
            "attribution: the setting attribution_developer_key is not 22 letters and digits; attribution stays off");
        return;
    }
    if (settings.attribution_app_id.empty()) {
        engine::log::warning("attribution: the setting attribution_app_id is empty; attribution stays off");
        return;
    }
    s_started = true;
    service_events::record("attribution", "initialized",
                           {{"app_id", settings.attribution_app_id}, {"receiver", std::string(receiver)}});
}

} // namespace endfall

// Reading the services' settings file and the environment overrides.
#include "services/service_settings.hpp"

#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace endfall {
namespace {

// Builds the service settings in three layers, each later one winning: the struct's defaults, the
// JSON resource "services", then two environment variables. The loader copies the known keys one
// at a time through a check chosen by the field's type. A key that is absent or does not fit
// leaves its field as it was, so one bad value does not spoil the others.
template <typename T>
void take(const nlohmann::json& document, const char* key, T& field)
{
    const auto it = document.find(key);
    if (it == document.end()) return;
    bool fits = false;
    // The field's type picks the check. A count must be a JSON integer from 1 to 1,000,000, so 0
    // and 20.0 both keep the default. A time may be whole or fractional, above 0 and up to 3600.
    if constexpr (std::is_same_v<T, bool>)
        fits = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        fits = it->is_string();
    else if constexpr (std::is_same_v<T, int>)
        fits = it->is_number_integer() && *it >= 1 && *it <= 1'000'000;
    else
        fits = it->is_number() && *it > 0 && *it <= 3600;
    if (fits)
        field = it->get<T>();
    else
        engine::log::warning(std::string("services: the setting \"") + key +
                             "\" has a value of the wrong kind; keeping the default");
}

void from_environment(const char* name, std::string& field)
{
    // A variable that is set but empty still counts as set and clears the field.
    if (const char* value = std::getenv(name)) field = value;
}

} // namespace

service_settings load_service_settings()
{
    service_settings settings;
    try {
        const nlohmann::json document = nlohmann::json::parse(engine::res::read("services", {".json"}));
        // Thrown only to reach the general handler below, which logs it and goes on with the
        // defaults.
        if (!document.is_object()) throw std::runtime_error("not a JSON object");
        take(document, "analytics", settings.analytics);
        take(document, "analytics_url", settings.analytics_url);
        take(document, "analytics_batch_size", settings.analytics_batch_size);
        take(document, "analytics_queue_limit", settings.analytics_queue_limit);
        take(document, "analytics_flush_seconds", settings.analytics_flush_seconds);
        take(document, "remote_config_url", settings.remote_config_url);
        take(document, "remote_config_timeout_seconds", settings.remote_config_timeout_seconds);
        take(document, "attribution_developer_key", settings.attribution_developer_key);
        take(document, "attribution_app_id", settings.attribution_app_id);
    } catch (const nlohmann::json::parse_error& error) {
        // Only the position: the parser's message quotes the text, which may hold the developer key.
        engine::log::warning("services: settings \"services\" not used (invalid JSON at byte " +
                             std::to_string(error.byte) + ")");
    } catch (const std::exception& error) {
        engine::log::warning(std::string("services: settings \"services\" not used (") + error.what() + ")");
    }
    // Outside the try block, so the overrides apply even when the file could not be used.
    from_environment("ENDFALL_ANALYTICS_URL", settings.analytics_url);
    from_environment("ENDFALL_REMOTE_CONFIG_URL", settings.remote_config_url);
    return settings;
}

} // namespace endfall

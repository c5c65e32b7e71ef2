// The order in which the services start, and their shutdown.
#include "services/services.hpp"

#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"
#include "services/analytics.hpp"
#include "services/attribution_setup.hpp"
#include "services/http.hpp"
#include "services/push_messaging.hpp"
#include "services/remote_config.hpp"
#include "services/service_events.hpp"
#include "services/social_app_events.hpp"

#include <memory>
#include <optional>
#include <string>

namespace endfall {
namespace {

// Holds the settings and the app-events object for the whole run, and brings the services up and
// down in a fixed order. The settings come from a configure call or are loaded at first use; start
// reads them once the dependency check has passed and hands them to the services. The event
// records open first and close last, because other services write through them.
std::optional<service_settings> s_settings;
std::unique_ptr<social_app_events> s_app_events;

} // namespace

void services::configure(service_settings settings)
{
    s_settings = std::move(settings);
}

const service_settings& services::settings()
{
    // Loaded at the first request and then kept. An earlier configure call fills the optional, so
    // the file is not read at all.
    if (!s_settings) s_settings = load_service_settings();
    return *s_settings;
}

std::string_view to_string(dependency_status status)
{
    switch (status) {
    case dependency_status::available: return "available";
    case dependency_status::http_unavailable: return "http_unavailable (libcurl did not start)";
    }
    return "unknown";
}

dependency_status services::check_dependencies()
{
    return http::global_init() ? dependency_status::available : dependency_status::http_unavailable;
}

void services::start(dependency_status checked, std::string_view topic, push_message_handler on_message,
                     push_token_handler on_token)
{
    if (checked != dependency_status::available) {
        engine::log::error("services: dependency check failed with status " + std::string(to_string(checked)) +
                           "; playing without online services");
        // Leaves before settings() is called, so a failed check does not load the settings either.
        return;
    }
    const service_settings& config = settings();
    // Must precede the wake below, which records an activation through service_events.
    service_events::open(config);
    push_messaging::set_up(std::move(on_message), std::move(on_token));
    push_messaging::subscribe(topic);
    push_messaging::request_permission();
    analytics::initialize("SoftLaunch", 5, 7 * 60);
    remote_config::configure(config.remote_config_url, config.remote_config_timeout_seconds);
    remote_config::initalize({{"locked", false}, {"crash", false}, {"lock_message", std::string()}}, nullptr);
    // While the app-events package hides the game, the game's time stands still.
    s_app_events = std::make_unique<social_app_events>([](float scale) {
        // The world is looked up at each call, not captured, so a change of scene leaves no stale
        // pointer here; with no world the call does nothing.
        if (engine::scene::world* w = engine::scene::world::current()) w->set_time_scale(scale);
    });
    s_app_events->wake();
    attribution_setup::start(config, "attribution_setup");
}

void services::shut_down()
{
    remote_config::shut_down();
    // The destructor also clears the static instance pointer, so later callers that test it find
    // none.
    s_app_events.reset();
    service_events::close();
}

} // namespace endfall

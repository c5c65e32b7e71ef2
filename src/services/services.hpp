// Starting and stopping the online services as the entry behaviour does at start and at quit.
// The game is fully playable without them: nothing here waits on the network.
#pragma once
#include "services/push_messaging.hpp"
#include "services/service_settings.hpp"

#include <string_view>

namespace endfall {

// What the dependency check found; anything but available keeps every service off.
enum class dependency_status { available, http_unavailable };
std::string_view to_string(dependency_status status);

class services {
public:
    services() = delete;

    // The settings for the next start (the settings file with the command line's say).
    // Without a call, start loads load_service_settings().
    static void configure(service_settings settings);
    static const service_settings& settings();

    // Once the dependency check has answered `checked`: sets up push messaging (token registration
    // off, the two handlers, subscribing to `topic`, asking for permission), analytics
    // ("SoftLaunch", 5 s, 7 min), the remote configuration with the lock keys' defaults, the app
    // events and the attribution. Any other status is logged as an error with the status and
    // leaves all of them off for the run: no events, never ready, never locked.
    static void start(dependency_status checked, std::string_view topic, push_message_handler on_message,
                      push_token_handler on_token);
    // Cancels a fetch or upload in flight, writes what is queued and stops the workers.
    static void shut_down();

    // Whether the services can run: libcurl starts.
    static dependency_status check_dependencies();
};

} // namespace endfall

// Starting and stopping the online services as the entry behaviour does at start and at quit.
// The game is fully playable without them: nothing here waits on the network.
#pragma once
#include "services/service_settings.hpp"

#include <string_view>

namespace endfall {

class services {
public:
    services() = delete;

    // The settings for the next start (the settings file with the command line's say).
    // Without a call, start loads load_service_settings().
    static void configure(service_settings settings);
    static const service_settings& settings();

    // Checks that the services can run, then sets up push messaging (subscribing to `topic`),
    // analytics ("SoftLaunch", 5 s, 7 min), the remote configuration with the lock keys' defaults,
    // the app events and the attribution. A failed check is logged as an error and leaves all of
    // them off for the run: no events, never ready, never locked.
    static void start(std::string_view topic);
    // Cancels a fetch or upload in flight, writes what is queued and stops the workers.
    static void shut_down();

    // Whether the services could run: libcurl starts.
    static bool check_dependencies();
};

} // namespace endfall

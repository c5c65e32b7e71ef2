// The settings of the online services: the resource "services" (JSON), then the environment.
// DOES NOT read the command line: the program turns --no-analytics into `analytics` = false.
#pragma once
#include <filesystem>
#include <string>

namespace endfall {

struct service_settings {
    bool analytics = true;               // off: nothing is written or sent at all
    std::string analytics_url;           // empty: events only go to analytics.jsonl
    int analytics_batch_size = 20;       // events per upload
    int analytics_queue_limit = 1000;    // events kept for upload; older ones are dropped beyond it
    double analytics_flush_seconds = 10; // the longest an event waits for its upload
    std::string remote_config_url;       // empty: the fetch fails at once and the defaults stay
    double remote_config_timeout_seconds = 5;
    std::string attribution_developer_key; // never logged or written anywhere
    std::string attribution_app_id;
    std::filesystem::path data_directory; // where analytics.jsonl goes; empty: no file
};

// Reads the resource "services" over the defaults above (a missing or damaged file, or a value of
// the wrong type, logs a warning and keeps the default), then ENDFALL_ANALYTICS_URL and
// ENDFALL_REMOTE_CONFIG_URL when they are set. `data_directory` is left empty.
service_settings load_service_settings();

} // namespace endfall

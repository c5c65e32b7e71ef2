// The one record of what the game reports: every analytics, push, app-events and attribution call
// becomes a JSON line (time, session, service, event, parameters) appended to analytics.jsonl in
// the data directory, and, when an endpoint is set, is posted there in batches.
// The writing and the posting happen on one worker thread; recording never waits for either.
#pragma once
#include "services/service_settings.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace endfall {

using event_value = std::variant<std::string, std::int64_t, bool>;
using event_parameters = std::vector<std::pair<std::string, event_value>>;

class service_events {
public:
    service_events() = delete;

    // Starts the worker with these settings; nothing at all happens when `analytics` is false.
    // A new session id is made for every open.
    static void open(const service_settings& settings);
    static bool is_open();
    // Queued for the worker; dropped (and counted) when the queue is full or the record is closed.
    static void record(std::string_view service, std::string_view event, const event_parameters& parameters = {});
    // Waits until everything recorded so far is in the file and, with an endpoint, has had one
    // upload attempt. For quitting and tests.
    static void flush();
    // Flushes the file and stops the worker; an upload in flight is cancelled.
    static void close();

    static std::string session_id();
    // Events lost since open: to a stalled worker, or to the upload queue's limit while uploads fail.
    static std::uint64_t dropped();
    // The file the lines go to (empty without a data directory).
    static std::string file_path();
};

} // namespace endfall

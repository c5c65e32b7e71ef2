// Analytics calls as records of the "analytics" service.
#include "services/analytics.hpp"

#include "core/build_info.hpp"
#include "services/service_events.hpp"

#include <cmath>

namespace endfall {

// Turns analytics calls into service_events records behind one shared flag. Until initialize sets
// the flag, events and screen views are dropped, not queued for later. The on_ methods are fixed
// screen views that go through set_current_screen, so the same check covers them.
void analytics::initialize(std::string_view sign_up_method, double min_session_duration, double max_session_duration)
{
    // Durations are rounded to whole numbers, halves away from zero: 2.5 is recorded as 3. This
    // record goes straight to service_events, so it does not need the flag set below it.
    service_events::record("analytics", "session_start",
                           {{"sign_up_method", std::string(sign_up_method)},
                            {"min_session_duration", std::int64_t(std::llround(min_session_duration))},
                            {"session_timeout", std::int64_t(std::llround(max_session_duration))},
                            {"version", std::string(version())}});
    s_initialized = true;
}

void analytics::set_current_screen(std::string_view screen_name, std::string_view class_name)
{
    if (!s_initialized) return;
    service_events::record("analytics", "screen_view",
                           {{"screen_name", std::string(screen_name)}, {"screen_class", std::string(class_name)}});
}

void analytics::log_event(std::string_view name)
{
    if (s_initialized) service_events::record("analytics", name);
}

void analytics::log_event(std::string_view name, std::string_view parameter_name, std::string_view parameter_value)
{
    if (s_initialized)
        service_events::record("analytics", name, {{std::string(parameter_name), std::string(parameter_value)}});
}

void analytics::on_game()
{
    set_current_screen("game", "in_game");
}
void analytics::on_menu()
{
    set_current_screen("menu", "out_of_game");
}
void analytics::on_how_to_play()
{
    set_current_screen("how_to_play", "out_of_game");
}

} // namespace endfall

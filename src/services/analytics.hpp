// The game's analytics wrapper: events and screens, dropped until initialize has run.
// DOES NOT know where events go: service_events writes and sends them.
#pragma once
#include <string_view>

namespace endfall {

class analytics {
public:
    analytics() = delete;

    // Durations in seconds. The entry behaviour calls it once with "SoftLaunch", 5 and 420.
    static void initialize(std::string_view sign_up_method, double min_session_duration, double max_session_duration);
    static void set_current_screen(std::string_view screen_name, std::string_view class_name);
    static void log_event(std::string_view name);
    static void log_event(std::string_view name, std::string_view parameter_name, std::string_view parameter_value);

    static void on_game();
    static void on_menu();
    static void on_how_to_play();

    static bool initialized() { return s_initialized; }
    // Back to the state at start (tests).
    static void reset() { s_initialized = false; }

private:
    static inline bool s_initialized = false;
};

} // namespace endfall

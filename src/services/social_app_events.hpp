// The social network's app events: app activation, completed tutorial, unlocked achievement.
// Our own small package stands in for the network's: it is ready at once and records through
// service_events; it never hides the game, but the hide/show path is kept for a real one.
#pragma once
#include <functional>
#include <string_view>

namespace endfall {

class social_app_events {
public:
    static inline social_app_events* instance = nullptr;

    // `set_time_scale` is the engine's time scale, set to 0 while the package hides the game.
    explicit social_app_events(std::function<void(float)> set_time_scale = nullptr);
    ~social_app_events();
    social_app_events(const social_app_events&) = delete;
    social_app_events& operator=(const social_app_events&) = delete;

    // When the scene object wakes.
    void wake();

    void log_completed_tutorial_event(std::string_view content_id, bool success);
    void log_unlocked_achievement_event(std::string_view content_id, bool success);

    // The package's side: whether it is initialised, and its hide/show callback.
    static bool package_initialized() { return s_package_initialized; }
    void on_game_hidden(bool hidden);
    // Back to the state at start (tests).
    static void reset_package() { s_package_initialized = false; }

private:
    void log(std::string_view event, std::string_view content_id, bool success);

    std::function<void(float)> m_set_time_scale;
    static inline bool s_package_initialized = false;
};

} // namespace endfall

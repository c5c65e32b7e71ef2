// App events as records of the "app_events" service.
#include "services/social_app_events.hpp"

#include "services/service_events.hpp"

#include <string>

namespace endfall {
namespace {

// Turns app activations and player milestones into records of the "app_events" service. The first
// wake marks the package as initialised, and that static flag outlives the object; until then
// milestones are dropped. Each wake records an activation and makes its object the instance that
// other code reaches.
void activate_app()
{
    service_events::record("app_events", "app_activated");
}

} // namespace

social_app_events::social_app_events(std::function<void(float)> set_time_scale)
    : m_set_time_scale(std::move(set_time_scale))
{
}

social_app_events::~social_app_events()
{
    // Another object may have woken since; its registration must survive this one's end.
    if (instance == this) instance = nullptr;
}

void social_app_events::wake()
{
    instance = this;
    if (s_package_initialized) {
        activate_app();
        return;
    }
    // Our package has nothing to wait for: it initialises at once and cannot fail.
    s_package_initialized = true;
    activate_app();
}

void social_app_events::on_game_hidden(bool hidden)
{
    if (m_set_time_scale) m_set_time_scale(hidden ? 0.0f : 1.0f);
}

void social_app_events::log(std::string_view event, std::string_view content_id, bool success)
{
    if (!s_package_initialized) return;
    // Success is stored as the integer 1 or 0, and "value" is 1 for both milestones.
    service_events::record("app_events", event,
                           {{"content_id", std::string(content_id)},
                            {"success", std::int64_t(success ? 1 : 0)},
                            {"value", std::int64_t(1)}});
}

void social_app_events::log_completed_tutorial_event(std::string_view content_id, bool success)
{
    log("tutorial_completed", content_id, success);
}

void social_app_events::log_unlocked_achievement_event(std::string_view content_id, bool success)
{
    log("achievement_unlocked", content_id, success);
}

} // namespace endfall

// Push messaging calls as records of the "push" service.
#include "services/push_messaging.hpp"

#include "services/service_events.hpp"

namespace endfall {

// Keeps the handlers and the last topic in static members without a lock, and turns set_up,
// subscribe and request_permission each into one service_events record, which is dropped while no
// record is open.
void push_messaging::set_up(push_message_handler on_message, push_token_handler on_token)
{
    s_on_message = std::move(on_message);
    s_on_token = std::move(on_token);
    // Both flags test the kept members, because the parameters were moved from above.
    service_events::record("push", "set_up",
                           {{"token_registration_on_init", false},
                            {"message_handler", bool(s_on_message)},
                            {"token_handler", bool(s_on_token)}});
}

void push_messaging::subscribe(std::string_view topic)
{
    s_topic = topic;
    service_events::record("push", "subscribe", {{"topic", std::string(topic)}});
}

void push_messaging::request_permission()
{
    service_events::record("push", "request_permission");
}

void push_messaging::reset()
{
    s_topic.clear();
    s_on_message = nullptr;
    s_on_token = nullptr;
}

} // namespace endfall

// Push messaging: the game subscribes to one topic and asks for permission; both are recorded.
// DOES NOT receive messages: no push provider stands behind it, so the handlers are never called.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace endfall {

// A message a push provider delivers: who sent it, its id and its key-value data.
struct push_message_event {
    std::string from;
    std::string message_id;
    std::vector<std::pair<std::string, std::string>> data;
};

// A registration token a push provider hands out.
struct push_token_event {
    std::string token;
};

// `sender` is whatever raised the event (a provider's object; nothing here).
using push_message_handler = std::function<void(const void* sender, const push_message_event& message)>;
using push_token_handler = std::function<void(const void* sender, const push_token_event& token)>;

class push_messaging {
public:
    push_messaging() = delete;

    // Switches token registration at initialisation off and keeps the handlers; the record says
    // which handlers were given.
    static void set_up(push_message_handler on_message, push_token_handler on_token);
    static void subscribe(std::string_view topic);
    static void request_permission();

    static const std::string& topic() { return s_topic; }
    static void reset();

private:
    static inline std::string s_topic;
    static inline push_message_handler s_on_message;
    static inline push_token_handler s_on_token;
};

} // namespace endfall

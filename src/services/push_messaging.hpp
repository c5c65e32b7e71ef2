// Push messaging: the game subscribes to one topic and asks for permission; both are recorded.
// DOES NOT receive messages: no push provider stands behind it, so the handlers are never called.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace endfall {

class push_messaging {
public:
    push_messaging() = delete;

    // Token registration stays off until asked; the handlers would get a message or a token.
    static void set_up(std::function<void(std::string_view)> on_message, std::function<void(std::string_view)> on_token);
    static void subscribe(std::string_view topic);
    static void request_permission();

    static const std::string& topic() { return s_topic; }
    static void reset();

private:
    static inline std::string s_topic;
    static inline std::function<void(std::string_view)> s_on_message, s_on_token;
};

} // namespace endfall

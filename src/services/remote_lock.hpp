// The remote lock as the controller reads it at the start of every frame's tick.
#pragma once
#include <string>
#include <string_view>

namespace endfall {

struct remote_lock {
    bool locked = false;
    std::string message; // plain text for the lock window
};

// Once the remote configuration is ready: locked when "locked" or "crash" is true, with
// "lock_message" as plain text. Before that, and with the defaults, never locked.
remote_lock check_remote_lock();

// The longest lock message shown, in characters.
inline constexpr std::size_t max_lock_message_characters = 500;

// `text` made safe to show: control characters other than line breaks and tabs dropped, broken
// UTF-8 replaced, cut to `max_characters` characters.
std::string plain_text(std::string_view text, std::size_t max_characters);

} // namespace endfall

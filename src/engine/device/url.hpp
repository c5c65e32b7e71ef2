// Opening a link in the user's browser or mail program through xdg-open.
// DOES NOT go through a shell: the URL is one argument of the program, whatever it contains.
#pragma once
#include <string_view>

namespace engine::device {

// True for an http, https or mailto URL without spaces or control characters; nothing else is opened.
bool is_openable_url(std::string_view url);

// Starts xdg-open with the URL and returns at once; false (and a warning in the log) when the
// URL is refused or the program cannot be started. The child is reaped in the background.
bool open_url(std::string_view url);

// The same with another program in place of xdg-open (found on PATH). With `wait` it returns
// only when the program has ended, and true only when it exited with status 0.
bool open_url_with(const char* program, std::string_view url, bool wait);

} // namespace engine::device

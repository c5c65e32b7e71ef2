// What the device tells about its user: the system language and the local date and time.
#pragma once
#include <string>

namespace engine::device {

// The language of the user's locale as its lower-case ISO 639 code ("en", "ru", "uk", "be"),
// from the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, unless LANGUAGE lists
// one first. Empty when the locale names no language ("C", "POSIX" or nothing set).
std::string system_language();

struct local_date_time {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The current local date and time of the device (its time zone applied), or the frozen one.
local_date_time local_time();
// From now on local_time() answers `at`: a recorded session sees the same calendar when it is
// played back. Main thread only, before the game reads the time.
void freeze_local_time(const local_date_time& at);

} // namespace engine::device

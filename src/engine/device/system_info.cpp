// Locale and clock queries through the C library.
#include "engine/device/system_info.hpp"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace engine::device {

std::string system_language()
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    }
    // "ru_RU.UTF-8@euro" → "ru"; the language is the leading letters.
    std::string language;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "c" || language == "posix" || language.size() < 2 || language.size() > 3) return {};
    return language;
}

local_date_time local_time()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!::localtime_r(&now, &parts)) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

} // namespace engine::device

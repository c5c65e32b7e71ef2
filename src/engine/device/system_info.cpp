// Locale and clock queries through the C library.
#include "engine/device/system_info.hpp"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

namespace engine::device {

namespace {

// "ru_RU.UTF-8@euro" → "ru": the leading letters, lower-cased; empty for "C", "POSIX" and what
// names no language.
std::string language_of(std::string_view locale)
{
    std::string language;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "c" || language == "posix" || language.size() < 2 || language.size() > 3) return {};
    return language;
}

} // namespace

std::string system_language()
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    }
    const std::string language = language_of(locale);
    // As gettext does: LANGUAGE ("uk:ru:en", what desktops set for the chosen display language)
    // comes first, except under the C locale.
    const char* preferred = std::getenv("LANGUAGE");
    if (language.empty() || !preferred) return language;
    for (std::string_view list = preferred; !list.empty();) {
        const size_t colon = list.find(':');
        if (std::string first = language_of(list.substr(0, colon)); !first.empty()) return first;
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return language;
}

namespace {
std::optional<local_date_time> s_frozen_time;
}

void freeze_local_time(const local_date_time& at)
{
    s_frozen_time = at;
}

local_date_time local_time()
{
    if (s_frozen_time) return *s_frozen_time;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!::localtime_r(&now, &parts)) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

} // namespace engine::device

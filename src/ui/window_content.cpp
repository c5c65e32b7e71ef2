// Durations, one-argument formats, the completion share, first pictures and stacked list entries.
#include "ui/window_content.hpp"

#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

namespace endfall {

// Turns raw values into what windows display: day counts and templates into text, counts into a
// percentage, resource paths into sprites, and a list's children into a column. The functions keep
// no state of their own, though durations depend on the current language. Unusable input gives a
// harmless result, such as the unchanged format, 0 or a null sprite, so callers taking a sprite
// must be ready for null.
std::string duration_text(int days)
{
    std::string text;
    if (const int years = helpers::full_years_in_days(days); years != 0)
        text += std::to_string(years) + " " + to_lower_case(localization::text("YEARS")) + " ";
    // Months of 30 days leave 5 days of a year over: 360 to 364 days are 11 months, never "12 mo".
    if (const int months = std::min(helpers::rest_months(days), 11); months != 0)
        text += std::to_string(months) + " " + to_lower_case(localization::text("MONTHS"));
    return text;
}

std::string format_one(std::string_view format, std::string_view argument)
{
    return format_many(format, {std::string(argument)});
}

// Copies the format from left to right into a separate result. Inserted arguments are not scanned
// again, so braces inside an argument survive. For example "{0} of {1}" with "3" and "8" gives "3
// of 8".
std::string format_many(std::string_view format, std::initializer_list<std::string> arguments)
{
    std::string result;
    bool substituted = false;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // A closing brace met here has no opening one, since valid pairs are skipped whole below.
        if (c == '}') return std::string(format);
        if (c != '{') {
            result.push_back(c);
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i);
        // Rejects an unclosed brace, "{}" and more than two digits. The limit keeps the index at
        // 99 or less, so it cannot overflow.
        if (close == std::string_view::npos || close == i + 1 || close - i > 3) return std::string(format);
        std::size_t index = 0;
        for (std::size_t k = i + 1; k < close; ++k) {
            if (format[k] < '0' || format[k] > '9') return std::string(format);
            index = index * 10 + static_cast<std::size_t>(format[k] - '0');
        }
        if (index >= arguments.size()) return std::string(format);
        result += *(arguments.begin() + index);
        substituted = true;
        i = close + 1;
    }
    return substituted ? result : std::string(format);
}

int completion_percent(std::size_t reached, std::size_t all)
{
    if (all == 0) return 0;
    // In the default rounding mode 1 of 8, or 12.5, becomes 12, while 3 of 8, or 37.5, becomes 38.
    return static_cast<int>(std::nearbyint(static_cast<double>(reached) * 100.0 / static_cast<double>(all)));
}

std::shared_ptr<const engine::gfx::sprite> first_sprite(std::string_view path)
{
    if (!engine::res::is_valid_path(path) || !engine::res::exists(path, {".png"})) return nullptr;
    const auto sheet = engine::gfx::load_sprite_sheet(path);
    return sheet->sprites.empty() ? nullptr : sheet->sprites.front();
}

std::shared_ptr<const engine::gfx::sprite> named_sprite(std::string_view path, std::string_view name)
{
    if (!engine::res::is_valid_path(path) || !engine::res::exists(path, {".png"})) return nullptr;
    return engine::gfx::load_sprite_sheet(path)->find(name);
}

void stack_entries(engine::scene::object& content, float spacing)
{
    float y = 0;
    for (const auto& child : content.children()) {
        // Skipped children take no room, so hiding an entry closes its gap at the next call.
        if (!child->active_self() || child->destroyed()) continue;
        auto* rect = child->get_component<engine::ui::rect_transform>();
        if (!rect) continue;
        // y grows downwards here while the UI's axis points up, hence the sign. Two entries 100
        // high with spacing 10 land at 0 and -110.
        rect->anchored_position.y = -y;
        y += rect->size_delta.y + spacing;
    }
    // Takes off the spacing added after the last entry: in that example 220 becomes 210. An empty
    // list would give a negative height, so it is held at 0.
    if (auto* rect = content.get_component<engine::ui::rect_transform>())
        rect->size_delta.y = std::max(0.0f, y - spacing);
}

} // namespace endfall

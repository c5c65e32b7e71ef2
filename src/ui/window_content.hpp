// What several windows fill the same way: a duration in years and months, a table text used as a
// one-argument format, the share of achievements reached, the first picture of a sprite resource,
// and the copies of a list's entry stacked down its content.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace engine::gfx {
struct sprite;
}
namespace engine::scene {
class object;
}

namespace endfall {

// "1 yr 1 mo" for 400 days: whole years and the months left, in the current language's lower-case
// words; the days under a month are not written, so under 30 days gives the empty text, and the
// last days of a year count as 11 months.
std::string duration_text(int days);

// The table text with every "{0}" replaced by `argument`. A text without "{0}", or with any other
// brace in it, is a text and not a format: it comes back as it stands.
std::string format_one(std::string_view format, std::string_view argument);
// The same with "{0}", "{1}", ... for the arguments in order; a placeholder past the last
// argument, or any other brace, makes the text come back as it stands.
std::string format_many(std::string_view format, std::initializer_list<std::string> arguments);

// reached × 100 / all, rounded to the nearest whole number with halves to the even neighbour;
// 0 when there are no achievements at all.
int completion_percent(std::size_t reached, std::size_t all);

// The first sprite of the resource `path` (a picture with or without a sprite list), or none when
// there is no such picture: a missing one must not show as the checkerboard of a broken file.
std::shared_ptr<const engine::gfx::sprite> first_sprite(std::string_view path);
// The sprite named `name` of the sheet `path`, or none.
std::shared_ptr<const engine::gfx::sprite> named_sprite(std::string_view path, std::string_view name);

// Places the children of `content` that are active one under the other from its top, each at its
// own height plus `spacing`, and makes `content` as tall as they are (so its scroll view scrolls).
void stack_entries(engine::scene::object& content, float spacing);

} // namespace endfall

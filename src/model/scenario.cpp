// The catalogue's records, its XML form and the random draws of point spawning.
#include "model/scenario.hpp"

#include "core/binding.hpp"
#include "core/helpers.hpp"
#include "core/loader.hpp"
#include "core/parse_error.hpp"
#include "model/number_limits.hpp"

namespace endfall {

// Describes the catalogue's structs as XML records, loads and checks the catalogue, and draws the
// random values of point spawning. Each binding() keeps its record in a function-local static,
// built once at the first call, so the returned reference stays good afterwards. The records nest:
// the catalogue holds scenarios, a scenario its difficulty levels, a level four tuning blocks. The
// strings are the names used in the XML, so changing one means changing the content with it.
// load() reads through these records and checks the result before returning it; lookups then work
// on that loaded copy.
const data::record<scenario::disaster_type>& scenario::disaster_type::binding()
{
    static const data::record<disaster_type> r("disaster", data::element("price", &disaster_type::price),
                                               data::element("multiplier", &disaster_type::multiplier));
    return r;
}

const data::record<scenario::resistance_type>& scenario::resistance_type::binding()
{
    // The element names match those of the disaster record; the two blocks are told apart by the
    // element that difficulty_type::binding() puts around each.
    static const data::record<resistance_type> r("resistance", data::element("price", &resistance_type::price),
                                                 data::element("multiplier", &resistance_type::multiplier));
    return r;
}

const data::record<scenario::humanity_type>& scenario::humanity_type::binding()
{
    static const data::record<humanity_type> r(
        "humanity", data::element("dying_speed", &humanity_type::dying_speed),
        data::element("escape_duration", &humanity_type::escape_duration),
        data::element("population_percentage_to_escape", &humanity_type::population_percentage_to_escape),
        data::element("population", &humanity_type::population));
    return r;
}

const data::record<scenario::points_type>& scenario::points_type::binding()
{
    static const data::record<points_type> r("points",
                                             data::element("initial_points_count", &points_type::initial_points_count),
                                             data::element("spawn_rate_min", &points_type::spawn_rate_min),
                                             data::element("spawn_rate_max", &points_type::spawn_rate_max),
                                             data::element("lifetime_min", &points_type::lifetime_min),
                                             data::element("lifetime_max", &points_type::lifetime_max),
                                             data::element("spawn_per_one_min", &points_type::spawn_per_one_min),
                                             data::element("spawn_per_one_max", &points_type::spawn_per_one_max),
                                             data::element("price_growing_speed", &points_type::price_growing_speed));
    return r;
}

const data::record<scenario::difficulty_type>& scenario::difficulty_type::binding()
{
    static const data::record<difficulty_type> r("difficulty", data::element("disaster", &difficulty_type::disaster),
                                                 data::element("resistance", &difficulty_type::resistance),
                                                 data::element("humanity", &difficulty_type::humanity),
                                                 data::element("points", &difficulty_type::points));
    return r;
}

const data::record<scenario>& scenario::binding()
{
    // Only the name and the localization id are XML attributes; the other fields are child
    // elements.
    static const data::record<scenario> r(
        "scenario", data::element("difficulty", &scenario::difficulty),
        data::element("directory", &scenario::directory),
        data::element("story_background_texture", &scenario::story_background_texture),
        data::element("icon_sprite", &scenario::icon_sprite),
        data::element("use_current_date", &scenario::use_current_date), data::element("day", &scenario::day),
        data::element("month", &scenario::month), data::element("year", &scenario::year),
        data::element("days_achievement", &scenario::days_achievement),
        data::element("achievements_for_next_scenario", &scenario::achievements_for_next_scenario),
        data::element("population", &scenario::population), data::attribute("name", &scenario::name),
        data::attribute("localization_id", &scenario::localization_id));
    return r;
}

const data::record<scenarios>& scenarios::binding()
{
    static const data::record<scenarios> r("scenarios",
                                           data::element("m_scenarios", "scenario", &scenarios::m_scenarios));
    return r;
}

// Each call draws anew, so a caller that needs the same lifetime twice must keep the value.
float scenario::points_type::generate_random_lifetime() const
{
    return helpers::random(lifetime_min, lifetime_max);
}

float scenario::points_type::generate_random_spawn_rate() const
{
    return helpers::random(spawn_rate_min, spawn_rate_max);
}

std::int32_t scenario::points_type::generate_spawn_per_one() const
{
    // The draw is kept apart from the mapping, so the count for a known draw can be had without
    // randomness.
    return spawn_per_one_at(helpers::random(0.0f, 1.0f));
}

std::int32_t scenario::points_type::spawn_per_one_at(float t) const
{
    // The added 1 gives the highest count a full unit of range before truncation. With the
    // defaults 1 and 3 this is 1 + 3t²: a draw of 0.5 gives 1.75 and so 1 point, 0.9 gives 3.43
    // and so 3. Draws below about 0.58 give 1 point, those up to about 0.82 give 2.
    const float v = math::lerp(spawn_per_one_min, spawn_per_one_max + 1, t * t);
    // Truncation toward zero, kept inside int32 so that absurd content cannot overflow the cast.
    if (!(v >= 1.0f)) return 1;
    // The bound is 2^31, which a float holds exactly, while the int32 maximum would round up to
    // it. The next float below is 2147483520, which still fits the cast. A NaN has already left
    // through the negated test above.
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::string scenario::tree_path() const
{
    // Without a directory the result is "/tree"; nothing is thrown.
    return directory.value_or("") + "/tree";
}

std::optional<scenario> scenarios::get_scenario(std::string_view name) const
{
    // An entry without a name equals no key, not even an empty one. The match is returned as a
    // copy, so it outlives the catalogue it came from, and with duplicate names the earlier entry
    // wins.
    for (const scenario& entry : m_scenarios)
        if (entry.name == name) return entry;
    return std::nullopt;
}

scenarios scenarios::load()
{
    // The resource name has no extension; ".xml" is added below only for the error texts.
    constexpr const char* file = "scenarios/scenarios";
    scenarios catalogue = loader::load_serializable<scenarios>(file, false);
    // Without a scenario there is no game to start; past these numbers none that can be played.
    if (catalogue.m_scenarios.empty()) throw parse_error(std::string(file) + ".xml: the catalogue has no scenario");
    refuse_absurd_numbers(std::string(file) + ".xml", number_problems(catalogue));
    return catalogue;
}

} // namespace endfall

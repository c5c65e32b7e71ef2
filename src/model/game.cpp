// The simulation of one play-through: tick, calendar, escape, points, node states, news.
#include "model/game.hpp"

#include "core/localization.hpp"
#include "engine/device/log.hpp"
#include "engine/device/random.hpp"
#include "engine/device/system_info.hpp"
#include "model/evolving_tree.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace endfall {

namespace {

// One play-through is advanced here in steps of time. new_game_data makes a starting state, the
// constructor matches a state to its scenario and derives the escape limits, and tick then moves
// the clocks, the calendar, the population and the escape. Disasters, obstacles and points change
// the same m_state between ticks, and the next tick picks up the new disasters and obstacles. The
// constructor checks the difficulty level once, and later lookups index with it unchecked.
float lerp(float a, float b, float f)
{
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

std::string upper_ascii(std::string text)
{
    // Only a to z are changed, so the result does not depend on the locale and the bytes of
    // multi-byte characters stay intact.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

bool game::news_image::is_over(glm::vec2 position) const
{
    return position.x > m_viewport_position.x - m_viewport_size.x &&
           position.x < m_viewport_position.x + m_viewport_size.x &&
           position.y > m_viewport_position.y - m_viewport_size.y &&
           position.y < m_viewport_position.y + m_viewport_size.y;
}

std::optional<game_data> game::new_game_data(const scenario& s, int difficulty_level_index)
{
    if (difficulty_level_index < 0 || static_cast<std::size_t>(difficulty_level_index) >= s.difficulty.size()) {
        engine::log::error("new_game_data: scenario.humanity.escape_duration.Count <= difficulty_level_index");
        return std::nullopt;
    }
    game_data data;
    data.m_scenario_name = s.name.value_or("");
    data.m_population = s.population;
    data.m_initial_population = s.population;
    data.m_escape_duration = s.difficulty[static_cast<std::size_t>(difficulty_level_index)].humanity.escape_duration;
    data.m_difficulty_level = difficulty_level_index;
    data.m_escape_start_percentage = engine::device::shared_random().range(25, 75);

    data.m_day = static_cast<float>(s.day);
    data.m_month = s.month;
    data.m_year = s.year;
    if (s.use_current_date) {
        const auto today = engine::device::local_time();
        data.m_day = static_cast<float>(today.day);
        data.m_month = today.month;
        data.m_year = today.year;
    }

    if (const text_table* dictionary = localization::dictionary()) {
        const std::string prefix = "NEWS_" + upper_ascii(data.m_scenario_name);
        for (const auto& [key, text] : *dictionary) {
            if (key.find(prefix) == std::string::npos) continue;
            for (int level = 0; level <= 2; ++level)
                if (key.find(prefix + "_L" + std::to_string(level)) != std::string::npos)
                    data.m_news.push_back(news{key, level});
        }
    }
    return data;
}

game::game(endfall_application* app, const game_data& data) : game(app, data, scenarios::load())
{
}

game::game(endfall_application* app, const game_data& data, const scenarios& catalogue)
    : m_application(app), m_state(data)
{
    const std::optional<scenario> found = catalogue.get_scenario(data.m_scenario_name);
    if (!found) throw std::invalid_argument("game: no scenario \"" + data.m_scenario_name + "\" in the catalogue");
    if (data.m_difficulty_level < 0 || static_cast<std::size_t>(data.m_difficulty_level) >= found->difficulty.size())
        throw std::invalid_argument("game: scenario \"" + data.m_scenario_name + "\" has no difficulty level " +
                                    std::to_string(data.m_difficulty_level));
    m_scenario = *found;
    const std::string& name = data.m_scenario_name;
    if (name == "nowadays" || name == "mystic")
        m_winning_game_duration_sec = 120;
    else if (name == "future" || name == "past")
        m_winning_game_duration_sec = 114;
    const double percentage = m_scenario.difficulty[static_cast<std::size_t>(data.m_difficulty_level)]
                                  .humanity.population_percentage_to_escape;
    m_population_to_escape =
        static_cast<std::int64_t>(static_cast<double>(data.m_initial_population) * percentage / 100.0);
    if (!m_state.m_report) m_state.m_report.emplace();
    m_state.m_report->repair();
    m_state.m_report->reserve();
}

float game::dying_speed() const
{
    return m_scenario.difficulty[static_cast<std::size_t>(m_state.m_difficulty_level)].humanity.dying_speed;
}

namespace {

// Adds `step` to a clock field through its double sum. A field that no longer holds the rounded sum
// was set from outside (a loaded save, a test): the sum starts again from it.
void accumulate(double& sum, float& field, double step)
{
    if (static_cast<float>(sum) != field) sum = field;
    sum += step;
    field = static_cast<float>(sum);
}

} // namespace

game_state game::tick(float dt)
{
    if (is_paused()) return game_state::paused;
    game_data& s = m_state;
    const float d = m_time_multiplier * static_cast<float>(m_speed) * dt;

    // Saturating, so that a very long game (or a damaged save) cannot overflow the count.
    if (s.m_escape_time > m_winning_game_duration_sec && s.m_population_escaped <= INT64_MAX - 13)
        s.m_population_escaped += 13;

    float dead_speed = 0;
    for (const disaster& item : s.m_disasters) dead_speed += item.m_kill_speed;
    s.m_dead_speed = dead_speed;

    if (s.m_population <= 0) {
        s.m_population = 0;
        return game_state::win;
    }
    m_full_dead_speed = s.m_dead_speed;
    accumulate(m_time_sum, s.m_time, d);
    if (s.m_dead_speed > 0) accumulate(m_escape_time_sum, s.m_escape_time, d);

    accumulate(m_days_sum, s.m_days, static_cast<double>(d) * m_day_speed);
    add_day_portion(d * m_day_speed);

    s.m_population -= calc_absolute_kill_speed(s.m_dead_speed, d);

    if (s.m_population < m_population_to_escape) {
        float duration = s.m_escape_duration;
        if (s.m_escape > 0.5f) duration *= 0.5f;
        // A still frame adds nothing, also with a zero duration (0 / 0 would poison the save with NaN).
        const float growth = d == 0 ? 0.0f : d / duration;
        s.m_escape += growth * lerp(0.25f, 1.0f, s.m_escape_speed_reduce);
    }
    if (s.m_population < 0) s.m_population = 0;
    if (s.m_escape > 1) s.m_escape = 1;
    sample_report(s.m_population == 0);
    return game_state::active;
}

bool game::is_leap_year(int year)
{
    // Full centuries count only when divisible by 400: 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int game::days_in_month(int month, int year)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 counts as 31 days, which keeps the table index in range.
    if (month < 1 || month > 12) return 31;
    if (month == 2 && is_leap_year(year)) return 29;
    return days[month - 1];
}

void game::add_day_portion(float portion)
{
    game_data& s = m_state;
    s.m_day += portion;
    // Days start at 1 and carry a fraction, so the last day of a month of 30 runs up to 31.0. The
    // new month starts at exactly 1, and one call moves at most one month on.
    if (s.m_day >= static_cast<float>(days_in_month(s.m_month, s.m_year) + 1)) {
        s.m_day = 1;
        // month + 1 >= 13, tested before adding so that no month a save holds can overflow.
        if (s.m_month >= 12) {
            s.m_month = 1;
            s.m_year += 1;
        } else {
            s.m_month += 1;
        }
    }
}

void game::current_date(int& d, int& m, int& y) const
{
    // The fraction is the time within the day, so 14.9 is still the 14th.
    d = static_cast<int>(m_state.m_day);
    m = m_state.m_month;
    y = m_state.m_year;
}

namespace {

// Truncation toward zero that stays defined for values outside int64 (saturating) and for NaN (0).
std::int64_t truncate_to_int64(float value)
{
    // NaN must be caught first, since both range comparisons are false for it and it would reach
    // the cast.
    if (std::isnan(value)) return 0;
    // As a float this constant rounds to 2 to the power 63, the first value that no longer fits.
    if (value >= 9.2233720e18f) return INT64_MAX;
    if (value <= -9.2233720e18f) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t game::calc_absolute_kill_speed(float relative, float dt) const
{
    // Only whole people are counted for a step: 10 * 0.5 * 0.1 is 0.5 and yields 0.
    return truncate_to_int64((dying_speed() * relative) * dt);
}

std::int64_t game::get_full_absolute_kill_speed() const
{
    float sum = 0;
    // This reads the disaster list directly, so it is current even before the next tick, and it
    // gives a rate per second rather than the loss of one step.
    for (const disaster& item : m_state.m_disasters) sum += item.m_kill_speed;
    return truncate_to_int64(sum * dying_speed());
}

void game::add_disaster(std::string name, float disaster_kill_speed)
{
    // Entries with the same name are not merged; each adds its own speed to the sums.
    m_state.m_disasters.push_back(disaster{std::move(name), disaster_kill_speed});
}

float game::escape_start_time() const
{
    // With a winning duration of 120 seconds and a percentage of 50, the escape starts at 60.
    return m_winning_game_duration_sec * static_cast<float>(m_state.m_escape_start_percentage) / 100.0f;
}

bool game::is_escaping() const
{
    return m_state.m_escape_time > escape_start_time();
}

float game::get_escaping_progress() const
{
    const float e0 = escape_start_time();
    const float e1 = m_winning_game_duration_sec;
    // The lower bound on the divisor prevents a division by zero when start and end coincide. From
    // 60 to 120, a time of 90 gives 0.5.
    return std::clamp((m_state.m_escape_time - e0) / std::max(0.00001f, e1 - e0), 0.0f, 1.0f);
}

bool game::is_people_managed_to_escape() const
{
    return m_winning_game_duration_sec < m_state.m_escape_time;
}

std::string game::escape_percentage_lable() const
{
    // The value is cut, not rounded, so 0.479 reads 47%.
    return std::to_string(static_cast<int>(truncate_to_int64(m_state.m_escape * 100))) + "%";
}

void game::add_obstacle(float percentage_normalized, int /*type*/)
{
    // The speed share stops at 0, but the total below keeps the full amount: 0.3 less 0.5 leaves
    // 0, while the total still rises by 0.5.
    m_state.m_escape_speed_reduce = std::clamp(m_state.m_escape_speed_reduce - percentage_normalized, 0.0f, 1.0f);
    m_state.m_total_percentage += percentage_normalized;
}

bool game::is_people_praying() const
{
    return m_state.m_population < m_state.m_initial_population / 3;
}

void game::increase_points(int num)
{
    // In 64 bits: points held near the top of int32 (a damaged save) must not overflow the sum.
    const std::int64_t points = static_cast<std::int64_t>(m_state.m_num_points) + num;
    // The gathering limit caps the sum, so 45 plus 10 with a limit of 50 gives 50. Points already
    // above the limit are brought down to it by the next increase.
    m_state.m_num_points = static_cast<std::int32_t>(std::clamp<std::int64_t>(points, INT32_MIN, m_gathering_limit));
}

void game::decrease_points(int num)
{
    // The balance is not checked here and can go negative; can_buy is the test to make beforehand.
    // The spend counter runs downwards, so costs of 5 and 7 lower it by 12.
    m_state.m_num_points -= num;
    m_state.m_spend -= num;
    engine::log::info("spend = " + std::to_string(m_state.m_spend));
}

bool game::can_buy(const serialize::tree_node& node) const
{
    // The comparison uses the truncated price, and having exactly that many points is enough.
    return m_state.m_num_points >= node.final_price(m_scenario, m_state.m_difficulty_level);
}

namespace {

bool holds(const std::vector<std::string>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

state game::get_node_state(state default_state, std::string_view name) const
{
    // A name may stand in several lists at once, because states are only ever added. The order of
    // these tests therefore decides: disabled beats activated, and activated beats unlocked.
    if (holds(m_state.m_disabled_nodes, name)) return state::disabled;
    if (holds(m_state.m_activated_nodes, name)) return state::activated;
    if (holds(m_state.m_unlocked_nodes, name)) return state::unlocked;
    return default_state;
}

void game::sample_report(bool now)
{
    play_report* report = m_state.m_report ? &*m_state.m_report : nullptr;
    if (!report || (!now && m_state.m_time < report->m_next_time)) return;
    // Whole days and four decimals are all a chart shows; rounded, a continued game samples the same
    // values as one never saved, whose clock sums were never cut back to the save's floats.
    auto four_decimals = [](float v) { return std::round(v * 1e4f) / 1e4f; };
    play_sample sample;
    sample.m_days = std::round(m_state.m_days);
    sample.m_population = m_state.m_population;
    sample.m_kill_speed = get_full_absolute_kill_speed();
    sample.m_escape_timer =
        m_winning_game_duration_sec > 0 ? four_decimals(m_state.m_escape_time / m_winning_game_duration_sec) : 0.0f;
    sample.m_escape = four_decimals(m_state.m_escape);
    report->sample(now ? std::max(m_state.m_time, report->m_next_time) : m_state.m_time, sample);
}

void game::set_node_state(std::string_view name, state s)
{
    switch (s) {
    case state::unlocked: m_state.m_unlocked_nodes.emplace_back(name); break;
    case state::activated:
        m_state.m_activated_nodes.emplace_back(name);
        if (m_state.m_report) m_state.m_report->note_purchase(m_state.m_days, std::string(name));
        break;
    case state::disabled: m_state.m_disabled_nodes.emplace_back(name); break;
    case state::locked: break;
    }
}

float game::get_horror_level() const
{
    const double level =
        1.0 - static_cast<double>(m_state.m_population) / static_cast<double>(m_state.m_initial_population);
    if (std::isnan(level)) return 0;
    return static_cast<float>(std::clamp(level, 0.0, 1.0));
}

int game::get_current_horror_level() const
{
    const float level = get_horror_level();
    // With 5 percent gone the level is 0, with 30 percent 1, and from half onwards 2.
    if (level < 0.1f) return 0;
    if (level < 0.5f) return 1;
    return 2;
}

void game::add_news_image(std::shared_ptr<const engine::gfx::sprite> picture, std::string message_id)
{
    // Without a picture nothing is stored, and the list itself is not created either.
    if (!picture) return;
    if (!m_news_images) m_news_images.emplace();
    auto& random = engine::device::shared_random();
    glm::vec3 direction(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
    // A draw of (0, 0, 0) has no direction; it is vanishingly rare, and the pole is as good a place as any.
    const float length = glm::length(direction);
    direction = length > 0 ? direction / length : glm::vec3(0, 0, 1);
    news_image image;
    // The direction has length 1, so each picture sits on the unit sphere around the local origin.
    image.m_local_position = direction;
    image.m_sprite = std::move(picture);
    image.m_message_id = std::move(message_id);
    m_news_images->push_back(std::move(image));
}

} // namespace endfall

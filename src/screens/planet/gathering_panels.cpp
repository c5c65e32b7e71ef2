// The planet screen's status panels (escape, prayer, people saved, death rate, population, date,
// debug read-outs), the news timer and the scenario's background sounds.
#include "screens/planet/gathering_ui.hpp"

#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "model/game.hpp"
#include "screens/planet/event_windows.hpp"
#include "sound/sounds.hpp"

#include <charconv>
#include <cmath>

namespace endfall {

namespace {

// The decimal of `value`, digits grouped as helpers::add_spaces groups them, into `out` without
// a new allocation once `out` has grown (the figures change every frame).
void write_grouped(std::int64_t value, std::string& out)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::size_t length = static_cast<std::size_t>(end - digits);
    char grouped[32];
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i) {
        grouped[n++] = digits[i];
        const std::size_t rest = length - 1 - i;
        // A space before the last 3, 6 and 9 digits: at most three, as add_spaces does.
        if ((rest == 3 && length >= 4) || (rest == 6 && length >= 7) || (rest == 9 && length >= 10)) grouped[n++] = ' ';
    }
    out.assign(grouped, n);
}

// The decimal of `value` with at least `width` digits (a day "07").
void write_decimal(std::int64_t value, std::string& out, int width = 1)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    out.assign(static_cast<std::size_t>(std::max(0, width - length)), '0');
    out.append(digits, static_cast<std::size_t>(length));
}

// Truncated to 64 bits, saturating, NaN as 0.
std::int64_t truncate(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return INT64_MAX;
    if (value <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

} // namespace

void gathering_ui::tick_status_panels()
{
    const game_data& data = m_game->get_game_data();
    if (m_game->is_escaping())
        if (engine::scene::object* panel = m_escape_panel.get(); panel && !panel->active_self())
            panel->set_active(true);
    if (engine::scene::object* pray = m_pray_panel.get())
        if (pray->active_self() != m_game->is_people_praying()) pray->set_active(m_game->is_people_praying());
    if (m_game->m_winning_game_duration_sec < data.m_escape_time) {
        if (engine::scene::object* count = m_escape_count_panel.get(); count && !count->active_self())
            count->set_active(true);
        if (m_shown_escaped != data.m_population_escaped) {
            m_shown_escaped = data.m_population_escaped;
            write_grouped(m_shown_escaped, m_people_saved_text->value);
        }
    }
}

void gathering_ui::tick_death_rate(float s)
{
    m_kill_speed_lerp = math::saturate(m_kill_speed_lerp + s);
    const double b = m_kill_speed_lerp;
    const std::int64_t shown = truncate((1 - b) * static_cast<double>(m_full_absolute_kill_speed) +
                                        b * static_cast<double>(m_target_full_absolute_kill_speed));
    if (shown != m_shown_rate) {
        m_shown_rate = shown;
        write_grouped(shown, m_death_rate_text->value);
    }
}

void gathering_ui::tick_debug_readouts()
{
    if (!m_tuning.debug.show_debug_info) {
        if (!m_dead_speed_text->value.empty()) m_dead_speed_text->value.clear();
        if (!m_escape_speed_text->value.empty()) m_escape_speed_text->value.clear();
        return;
    }
    m_dead_speed_text->value = "dead speed " + std::to_string(m_game->m_full_dead_speed);
    m_escape_speed_text->value = "slowdown " + std::to_string(m_game->get_game_data().m_total_percentage) + " / 1.0";
}

void gathering_ui::tick_population()
{
    const game_data& data = m_game->get_game_data();
    const std::int64_t shown = std::max(data.m_population, data.m_population_escaped);
    if (shown != m_shown_population) {
        m_shown_population = shown;
        write_grouped(shown, m_population_text->value);
    }
}

void gathering_ui::tick_date()
{
    int date[3];
    m_game->current_date(date[0], date[1], date[2]);
    for (int i = 0; i < 3; ++i)
        if (date[i] != m_shown_date[i]) {
            m_shown_date[i] = date[i];
            // Day and month in two digits, as a calendar shows them.
            write_decimal(date[i], m_day_texts[i]->value, i < 2 ? 2 : 1);
        }
}

void gathering_ui::tick_news(float dt)
{
    if (!m_timed_news) return;
    // The counter grows by the screen's scaled step times the factor drawn at the last firing, so
    // the time between news items is the level's threshold over a factor in [0.5, 1.5].
    m_news_time_counter += dt * m_random_time_step;
    const int level = m_game->get_current_horror_level();
    const float threshold = level == 0 ? 10.0f : 15.0f;
    if (m_news_time_counter <= threshold) return;
    m_news_time_counter = 0;
    m_random_time_step = helpers::random(0.5f, 1.5f);
    game_data& data = m_game->get_game_data();
    int candidates = 0;
    for (const news& item : data.m_news) candidates += item.level == level ? 1 : 0;
    if (candidates == 0) return;
    int pick = helpers::random(0, candidates);
    for (auto item = data.m_news.begin(); item != data.m_news.end(); ++item) {
        if (item->level != level || pick-- > 0) continue;
        const news chosen = *item;
        data.m_news.erase(item);
        data.m_showen_news.push_back(chosen);
        open_paused(std::make_unique<news_marker_ui>([this] { resume_after_window(); }, nullptr,
                                                     localization::localize(chosen.message)));
        return;
    }
}

void gathering_ui::tick_ambient_sounds(float dt)
{
    m_time_for_next_ambient_sound -= dt;
    if (m_time_for_next_ambient_sound > 0) return;
    const int variant = helpers::random(0, 6);
    if (m_ambient_sound_paths.empty()) {
        const std::string base =
            "sounds/scenario/background/" + to_lower_case(m_game->get_game_data().m_scenario_name) + "_";
        for (int i = 0; i < 6; ++i) m_ambient_sound_paths.push_back(base + std::to_string(i));
    }
    sounds::play_sound(m_ambient_sound_paths[static_cast<std::size_t>(variant)], sounds::group::scenario_ambient);
    m_time_for_next_ambient_sound = helpers::random(15.0f, 30.0f);
}

} // namespace endfall

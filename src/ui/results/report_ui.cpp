// The report window, its chart's lines and its verdict.
#include "ui/results/report_ui.hpp"

#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/results/report_chart.hpp"
#include "ui/window_content.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace endfall {

namespace {

// Turns a finished or running game into the report window. The constructor has the play report
// judged, writes the verdict, and scales samples and purchases into the 0..1 space that
// report_chart draws, with days across and values up. One end day divides all x values, and each
// line has its own vertical scale, so the axis and legend texts carry the real numbers. Missing
// text, graphic, chart or button components are skipped, which leaves that part of the template as
// it was.
constexpr glm::vec4 k_population_color{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 k_kill_speed_color{0.93f, 0.27f, 0.24f, 1.0f};
constexpr glm::vec4 k_escape_timer_color{0.98f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 k_escape_color{0.2f, 0.78f, 0.76f, 1.0f};

// Negative days count as 0 and the fraction is cut off, not rounded: 3600.9 gives 3600 before the
// digits are spaced.
std::string day_text(float days)
{
    return helpers::add_spaces(std::to_string(static_cast<long long>(std::max(0.0f, days))));
}

void set_text(base_ui& window, std::string_view path, const std::string& value)
{
    if (auto* t = window.find_child(path).get_component<engine::ui::text>()) t->value = value;
}

void set_color(base_ui& window, std::string_view path, glm::vec4 color)
{
    if (auto* g = window.find_child(path).get_component<engine::ui::graphic>()) g->color = color;
}

} // namespace

// Picks the largest unit that the value reaches and puts the scaled number into that unit's
// localized text. Negative counts become 0, and below 1000 the plain digits are returned without a
// unit.
std::string short_count(std::int64_t people)
{
    struct unit {
        double size;
        const char* key;
    };
    // The units must stay in descending size, as the first one not above the value wins:
    // 150,000,000 skips 1e9 and stops at 1e6 with 150.
    constexpr unit units[] = {{1e9, "REPORT_BILLIONS"}, {1e6, "REPORT_MILLIONS"}, {1e3, "REPORT_THOUSANDS"}};
    const double value = static_cast<double>(std::max<std::int64_t>(0, people));
    for (const unit& u : units) {
        if (value < u.size) continue;
        const double scaled = value / u.size;
        char number[32];
        // One decimal below 10 ("7.6 B"), whole numbers above ("150 M").
        if (scaled < 10 && std::fmod(scaled, 1.0) >= 0.05)
            std::snprintf(number, sizeof number, "%.1f", std::floor(scaled * 10) / 10);
        else
            std::snprintf(number, sizeof number, "%.0f", std::floor(scaled));
        // Both formats floor first, so a count is never overstated: 7,680,000,000 gives "7.6", and
        // 999,999 gives "999" thousands instead of rounding up to 1000.
        return format_one(localization::text(u.key), number);
    }
    return std::to_string(static_cast<long long>(value));
}

// Chooses a sentence by outcome and by whether the kill speed bound was ever reached, then fills
// in the days. The order of values in each list has to agree with the localized sentences.
std::string verdict_text(const play_verdict& v)
{
    const std::string bound = short_count(v.kill_speed_bound);
    // A negative bound_day means the bound was not reached; day 0 counts as reached.
    const bool reached = v.bound_day >= 0;
    switch (v.outcome) {
    case play_verdict::kind::clean_win:
        return reached ? format_many(localization::text("REPORT_CLEAN_WIN"),
                                     {day_text(v.end_day), bound, day_text(v.bound_day)})
                       : format_many(localization::text("REPORT_CLEAN_WIN_SLOW"), {day_text(v.end_day), bound});
    case play_verdict::kind::win_after_escape:
    case play_verdict::kind::escaped:
        // Without a bound day there is nothing to compare or print, so this case has to leave
        // before the next line uses it.
        if (!reached) return format_many(localization::text("REPORT_ESCAPED_SLOW"), {day_text(v.escape_day), bound});
        // The same day counts as late: with an escape on day 3600, a bound day of 3600 picks the
        // late text and 3420 the other.
        return format_many(localization::text(v.bound_day >= v.escape_day ? "REPORT_ESCAPED_LATE" : "REPORT_ESCAPED"),
                           {day_text(v.escape_day), bound, day_text(v.bound_day)});
    case play_verdict::kind::playing: break;
    }
    return format_many(localization::text("REPORT_PLAYING"), {day_text(v.end_day)});
}

report_ui::report_ui(const game& played, bool won, std::int64_t kill_speed_bound) : base_ui("report")
{
    m_scaling_rect = find_child("Window");
    const game_data& state = played.get_game_data();
    // Stands in for a game without a report, so the code below needs no null checks: its loops do
    // nothing and the lines stay empty. It is static because `report` is a reference to it.
    static const play_report no_report;
    const play_report& report = state.m_report ? *state.m_report : no_report;
    const play_verdict verdict =
        judge(report, won, played.is_people_managed_to_escape(), state.m_days, kill_speed_bound);
    set_text(*this, "Window/Verdict", verdict_text(verdict));

    // The right edge of the chart. It is at least 1, so the divisions by it are defined on day 0,
    // and it covers a last sample later than m_days: with 100 and 120 it is 120, and day 60 lands
    // at x 0.5. Only the last sample is looked at, which relies on samples being in order of day.
    const float end_day =
        std::max({1.0f, state.m_days, report.m_samples.empty() ? 0.0f : report.m_samples.back().m_days});
    std::int64_t top_speed = 0;
    for (const play_sample& s : report.m_samples) top_speed = std::max(top_speed, s.m_kill_speed);
    // At least 1, since it divides every population sample below.
    const double population = static_cast<double>(std::max<std::int64_t>(1, state.m_initial_population));

    auto* chart = find_child("Window/Chart").get_component<report_chart>();
    if (chart) {
        // Replaces earlier series with four empty ones. The indices used below are fixed by this
        // count, and the chart draws them in this order.
        chart->m_series.assign(4, {});
        chart->m_series[0].color = k_population_color;
        chart->m_series[1].color = k_kill_speed_color;
        chart->m_series[2].color = k_escape_timer_color;
        chart->m_series[3].color = k_escape_color;
        for (const play_sample& s : report.m_samples) {
            const float x = s.m_days / end_day;
            chart->m_series[0].points.push_back(
                {x, static_cast<float>(static_cast<double>(s.m_population) / population)});
            // Relative to the game's own peak: with a peak of 200 M, a sample of 50 M stands at
            // 0.25. A game that never killed has a peak of 0 and gets a flat line at the bottom
            // instead of a division by zero.
            chart->m_series[1].points.push_back(
                {x, top_speed > 0
                        ? static_cast<float>(static_cast<double>(s.m_kill_speed) / static_cast<double>(top_speed))
                        : 0.0f});
            chart->m_series[2].points.push_back({x, std::clamp(s.m_escape_timer, 0.0f, 1.0f)});
            chart->m_series[3].points.push_back({x, std::clamp(s.m_escape, 0.0f, 1.0f)});
        }
        // Divided by the same end_day as the samples, so a mark stands under the point of the
        // lines for its day.
        for (const play_purchase& p : report.m_purchases) chart->m_marks.push_back(p.m_days / end_day);
    }
    set_text(*this, "Window/DayStart", format_one(localization::text("REPORT_DAY"), "0"));
    set_text(*this, "Window/DayEnd", format_one(localization::text("REPORT_DAY"), day_text(end_day)));
    // The population and kill speed entries name the amount that the full height of their line
    // stands for: the initial population and the peak speed.
    set_text(*this, "Window/Legend/Population/Text",
             format_one(localization::text("REPORT_POPULATION"), short_count(state.m_initial_population)));
    set_text(*this, "Window/Legend/KillSpeed/Text",
             format_one(localization::text("REPORT_KILL_SPEED"), short_count(top_speed)));
    set_text(*this, "Window/Legend/EscapeTimer/Text", localization::localize("REPORT_ESCAPE_TIMER"));
    set_text(*this, "Window/Legend/Escape/Text", localization::localize("REPORT_ESCAPE"));
    set_text(*this, "Window/Legend/Bought/Text",
             format_one(localization::text("REPORT_BOUGHT"), std::to_string(report.m_purchases.size())));
    // Swatches reuse the constants given to the series, so a colour changed there changes in both
    // places.
    set_color(*this, "Window/Legend/Population/Swatch", k_population_color);
    set_color(*this, "Window/Legend/KillSpeed/Swatch", k_kill_speed_color);
    set_color(*this, "Window/Legend/EscapeTimer/Swatch", k_escape_timer_color);
    set_color(*this, "Window/Legend/Escape/Swatch", k_escape_color);
    // The mark colour belongs to the chart component, so without a chart the template's swatch
    // colour stays.
    if (chart) set_color(*this, "Window/Legend/Bought/Swatch", chart->m_mark_color);

    // Copied into both handlers and holds a plain pointer to this window, so neither handler may
    // run after the window is gone.
    auto close = [this] { destroy(); };
    if (auto* button = find_child("Window/Header/Close").get_component<engine::ui::button>())
        button->add_listener(close);
    if (auto* backdrop = m_ui->get_component<pointer_handler_helper>())
        backdrop->m_OnPointerUp = [close](engine::ui::pointer_event&) { close(); };
    show(false);
}

} // namespace endfall

// Sampling, thinning and judging the play-through's report, and its XML form.
#include "model/play_report.hpp"

#include "core/binding.hpp"

#include <cmath>

namespace endfall {

// Keeps a bounded history of a play-through and draws a verdict from it. sample and note_purchase
// fill two capped lists while the game runs; reserve gives both their full capacity beforehand, so
// that appending does not allocate. repair brings a report with unusable values back within the
// rules that sample relies on, so it belongs before further sampling. judge only reads the samples
// and takes the final state as arguments.
const data::record<play_sample>& play_sample::binding()
{
    static const data::record<play_sample> record{
        "play_sample",
        data::attribute("days", &play_sample::m_days),
        data::attribute("population", &play_sample::m_population),
        data::attribute("kill_speed", &play_sample::m_kill_speed),
        data::attribute("escape_timer", &play_sample::m_escape_timer),
        data::attribute("escape", &play_sample::m_escape),
    };
    return record;
}

const data::record<play_purchase>& play_purchase::binding()
{
    static const data::record<play_purchase> record{
        "play_purchase",
        data::attribute("days", &play_purchase::m_days),
        data::attribute("node", &play_purchase::m_node),
    };
    return record;
}

const data::record<play_report>& play_report::binding()
{
    static const data::record<play_report> record{
        "play_report",
        data::element("m_step", &play_report::m_step),
        data::element("m_next_time", &play_report::m_next_time),
        data::element("m_samples", &play_report::m_samples),
        data::element("m_purchases", &play_report::m_purchases),
    };
    return record;
}

void play_report::reserve()
{
    m_samples.reserve(max_samples);
    m_purchases.reserve(max_purchases);
}

void play_report::sample(float time, const play_sample& now)
{
    if (time < m_next_time) return;
    // Tests for equality, so it relies on the list never being longer than max_samples; repair
    // cuts a longer one down.
    if (m_samples.size() == max_samples) {
        // Every second sample goes, so the buffer covers the whole game at half the resolution.
        std::size_t kept = 0;
        // Compacts in place, which works because kept never overtakes i. Samples 0 to 5 become 0,
        // 2 and 4, so the first one always survives.
        for (std::size_t i = 0; i < m_samples.size(); i += 2) m_samples[kept++] = m_samples[i];
        m_samples.resize(kept);
        m_step *= 2;
    }
    m_samples.push_back(now);
    // On a fixed grid of game time; a long frame gives one sample, not a burst of catching up.
    m_next_time += m_step;
    // With a step of 10 and a sample due at 20, time 23 sets the next to 30, while time 57 sets it
    // to 67.
    if (m_next_time <= time) m_next_time = time + m_step;
}

void play_report::note_purchase(float days, std::string node)
{
    // Once the list is full, later purchases are dropped and the earliest stay.
    if (m_purchases.size() < max_purchases) m_purchases.push_back(play_purchase{days, std::move(node)});
}

void play_report::repair()
{
    // A step of 0 or a NaN time would let every call take a sample, and an infinite time would
    // stop sampling for good, so the report starts over.
    if (!std::isfinite(m_step) || m_step <= 0 || !std::isfinite(m_next_time)) {
        *this = play_report{};
        return;
    }
    if (m_samples.size() > max_samples) m_samples.resize(max_samples);
    if (m_purchases.size() > max_purchases) m_purchases.resize(max_purchases);
    std::erase_if(m_samples, [](const play_sample& s) {
        return !std::isfinite(s.m_days) || !std::isfinite(s.m_escape_timer) || !std::isfinite(s.m_escape) ||
               s.m_days < 0;
    });
}

play_verdict judge(const play_report& report, bool won, bool humanity_escaped, float days,
                   std::int64_t kill_speed_bound)
{
    play_verdict v;
    v.kill_speed_bound = kill_speed_bound;
    for (const play_sample& s : report.m_samples) {
        // A negative day means "not found yet", so the first sample that qualifies sets it and
        // later ones leave it alone.
        if (v.escape_day < 0 && s.m_escape_timer >= 1.0f) v.escape_day = s.m_days;
        // A bound of 0 or less switches this search off; otherwise every sample would reach it.
        if (v.bound_day < 0 && kill_speed_bound > 0 && s.m_kill_speed >= kill_speed_bound) v.bound_day = s.m_days;
    }
    if (won)
        v.outcome = humanity_escaped ? play_verdict::kind::win_after_escape : play_verdict::kind::clean_win;
    else
        v.outcome = humanity_escaped ? play_verdict::kind::escaped : play_verdict::kind::playing;
    v.end_day = days;
    if (humanity_escaped && v.escape_day < 0) v.escape_day = days; // escaped between two samples
    return v;
}

} // namespace endfall

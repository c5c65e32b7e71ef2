// What a play-through looked like over game time, for the report after the game: population, kill
// speed, the escape timer and the escape share sampled at a fixed game-time step into a bounded
// buffer (when it fills, every second sample goes and the step doubles), and the day of each node
// bought. It travels in the save as an optional element. DOES NOT draw or word anything.
#pragma once
#include "core/binding_fwd.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace endfall {

struct play_sample {
    float m_days = 0;
    std::int64_t m_population = 0;
    std::int64_t m_kill_speed = 0; // people per second
    float m_escape_timer = 0;      // the escape time over the winning duration: 1 means humanity escaped
    float m_escape = 0;            // the share of humanity on its way out, 0..1
    static const data::record<play_sample>& binding();
};

struct play_purchase {
    float m_days = 0;
    std::string m_node;
    static const data::record<play_purchase>& binding();
};

struct play_report {
    static constexpr float first_step = 0.5f; // game seconds: 15 days
    static constexpr std::size_t max_samples = 256;
    static constexpr std::size_t max_purchases = 256;

    float m_step = first_step;
    float m_next_time = 0; // game time of the next sample
    std::vector<play_sample> m_samples;
    std::vector<play_purchase> m_purchases;

    // A sample when the game time has reached the next step (none otherwise); allocates nothing once
    // `reserve` ran.
    void sample(float time, const play_sample& now);
    void note_purchase(float days, std::string node);
    void reserve();
    // A report read from a save that cannot be continued (a step that is not a positive number, more
    // samples than the buffer holds) is cut back or started anew instead of trusted.
    void repair();

    static const data::record<play_report>& binding();
};

// Why the game ended as it did, in numbers; the results window words it.
struct play_verdict {
    enum class kind { clean_win, win_after_escape, escaped, playing };
    kind outcome = kind::playing;
    float end_day = 0;     // the win, or humanity's escape
    float escape_day = -1; // the first sample with the escape timer run out, or -1
    float bound_day = -1;  // the first sample with the kill speed at the bound, or -1 (never)
    std::int64_t kill_speed_bound = 0;
};

// `won` and `days` are the game's outcome now; `kill_speed_bound` is the scenario's lower star bound.
play_verdict judge(const play_report& report, bool won, bool humanity_escaped, float days,
                   std::int64_t kill_speed_bound);

} // namespace endfall

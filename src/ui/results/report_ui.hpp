// The post-game report: a chart of the play-through over its days (population, kill speed, the
// escape timer and the share fleeing, a mark at each node bought) and one line on why the game
// ended as it did. Opened from the results window; it closes with its button or the backdrop.
#pragma once
#include "model/play_report.hpp"
#include "ui/base_ui.hpp"

#include <cstdint>
#include <string>

namespace endfall {

class game;

class report_ui : public base_ui {
public:
    // `kill_speed_bound` is the kill speed the verdict measures against (the scenario's lower star
    // bound). Shows itself.
    report_ui(const game& played, bool won, std::int64_t kill_speed_bound);
};

// The verdict in the current language, e.g. "Humanity escaped on day 3 600: your kill speed passed
// 100 M a second only on day 3 420."
std::string verdict_text(const play_verdict& verdict);
// People as the report writes them: "7.6 B", "150 M", "12 K", "950" (in the current language).
std::string short_count(std::int64_t people);

} // namespace endfall

// The --simulate command: build, buy, tick, print.
#include "app/simulate.hpp"

#include "model/game.hpp"
#include "model/game_creator.hpp"
#include "model/intermediates.hpp"
#include "model/purchase.hpp"

#include <exception>

namespace endfall {

namespace {

const char* type_name(serialize::tree_node_type type)
{
    switch (type) {
    case serialize::tree_node_type::disaster: return "disaster";
    case serialize::tree_node_type::precondition: return "precondition";
    case serialize::tree_node_type::escape: return "escape";
    }
    // Reached only by a value outside the three named cases; the caller's %s still gets a valid
    // string.
    return "?";
}

void print_line(std::FILE* out, const game& g, const char* result)
{
    int d = 0, m = 0, y = 0;
    g.current_date(d, m, y);
    std::fprintf(out, "%9.1f  %02d.%02d.%04d  %15lld  %14lld  %5.1f%%  %s\n", g.get_game_data().m_days, d, m, y,
                 static_cast<long long>(g.population()), static_cast<long long>(g.get_full_absolute_kill_speed()),
                 g.get_escaping_progress() * 100.0f, result);
}

} // namespace

std::vector<std::string> split_keys(const std::string& text)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    // The <= allows one more pass when start equals the size, as after a trailing comma. "A,,B,"
    // gives A, skips the empty piece at 2, gives B, then finds no comma from 5 and stops. Spaces
    // are not trimmed, so they stay part of a key.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) keys.push_back(text.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return keys;
}

bool run_simulation(const simulation_settings& settings, std::FILE* out, std::FILE* errors, simulation_result* result)
{
    // A tick that rounds to 0 in single precision, or one so short that the run has more ticks than
    // a count can hold, would never end.
    const double wanted_ticks = settings.seconds / static_cast<double>(settings.dt);
    // Both tests are negated so that a NaN is refused too, since every comparison with NaN is
    // false. The bound lies just under the largest long long, about 9.22e18, which keeps the later
    // cast to max_ticks from overflowing.
    if (!(settings.dt > 0) || !(wanted_ticks < 9.2e18)) {
        std::fprintf(errors, "--fixed-dt: %g s is too short a tick for %g s of game time\n",
                     static_cast<double>(settings.dt), settings.seconds);
        return false;
    }
    // Declared outside the try because the buying and the ticks below still need both.
    std::unique_ptr<game> g;
    std::optional<intermediates> tree;
    try {
        const auto catalogue = scenarios::load();
        const std::optional<scenario> s = catalogue.get_scenario(settings.scenario);
        if (!s) {
            std::string names;
            for (const auto& entry : catalogue.m_scenarios)
                names += (names.empty() ? "" : ", ") + entry.name.value_or("");
            std::fprintf(errors, "--simulate: no scenario \"%s\" (the catalogue has %s)\n", settings.scenario.c_str(),
                         names.c_str());
            return false;
        }
        auto data = game::new_game_data(*s, settings.level);
        if (!data) {
            std::fprintf(errors, "--level: scenario \"%s\" has no difficulty level %d (it has 0 to %zu)\n",
                         settings.scenario.c_str(), settings.level, s->difficulty.size() - 1);
            return false;
        }
        g = game_creator::create(nullptr, *data, catalogue);
        tree.emplace(*s, settings.level);
    } catch (const std::exception& error) {
        std::fprintf(errors, "--simulate: %s\n", error.what());
        return false;
    }
    if (!g) return false;

    std::fprintf(out, "simulate %s at level %d, dt %g s, at most %g s\n", settings.scenario.c_str(), settings.level,
                 static_cast<double>(settings.dt), settings.seconds);
    long long total_price = 0;
    // Keys are bought in list order before the first tick, and the first refused key ends the run
    // with the earlier purchases already printed.
    for (const std::string& key : settings.buy) {
        try {
            const purchase bought = buy_node(*g, tree->m_tree, key);
            const int price = bought.node->final_price(g->m_scenario, settings.level);
            total_price += price;
            std::fprintf(out, "bought %s (%s, strength %.4g, price %d)\n", key.c_str(), type_name(bought.node->m_type),
                         static_cast<double>(bought.strength), price);
        } catch (const purchase_error& error) {
            std::fprintf(errors, "--buy: %s\n", error.what());
            return false;
        }
    }
    std::fprintf(out, "points spent %lld\n%9s  %-10s  %15s  %14s  %6s  %s\n", total_price, "day", "date", "population",
                 "killed per s", "escape", "state");

    simulation_result r;
    // The cast drops a part tick. With the defaults, 1/60 as a float is slightly above the true
    // value, so 3600 s gives 215999.99 and the run stops at 215999 ticks.
    const auto max_ticks = static_cast<long long>(wanted_ticks);
    // Holds the last report boundary passed, not the coming one; the next line is due report_days
    // after it.
    double next_report = 0;
    bool escaped_reported = false;
    game_state state = game_state::active;
    print_line(out, *g, "start");
    while (r.ticks < max_ticks) {
        state = g->tick(settings.dt);
        ++r.ticks;
        // Leaves before the escape test below, so an escape first seen on the winning tick gets
        // its day after the loop.
        if (state == game_state::win) break;
        if (!escaped_reported && g->is_people_managed_to_escape()) {
            escaped_reported = true;
            r.escaped_on_day = g->get_game_data().m_days;
            print_line(out, *g, "humanity escaped");
        }
        // Moves on by whole intervals, so a tick that crosses several prints one line. With 360
        // and a jump from 0 to day 725, the boundary becomes 720 and the next line comes at 1080.
        // Zero or less turns these lines off.
        if (settings.report_days > 0 && g->get_game_data().m_days >= next_report + settings.report_days) {
            next_report += settings.report_days *
                           static_cast<int>((g->get_game_data().m_days - next_report) / settings.report_days);
            print_line(out, *g,
                       g->is_people_managed_to_escape() ? "escaped"
                       : g->is_escaping()               ? "escaping"
                                                        : "active");
        }
    }
    // If no tick ran, state is still active and this is false.
    r.won = state == game_state::win;
    r.humanity_escaped = g->is_people_managed_to_escape();
    r.days = g->get_game_data().m_days;
    r.seconds = g->time();
    r.population = g->population();
    print_line(out, *g, r.won ? "win" : "time is up");
    // Once humanity has escaped the game is lost, whatever happens to the population after.
    if (r.humanity_escaped && r.escaped_on_day < 0) r.escaped_on_day = r.days;
    // Escape is tested first, so an emptied world after an escape prints as lost although r.won
    // stays true; callers must look at both fields.
    if (r.humanity_escaped && r.won)
        std::fprintf(
            out, "result: lost: humanity escaped on day %.0f; population reached 0 on day %.0f (%.2f s of game time)\n",
            static_cast<double>(r.escaped_on_day), static_cast<double>(r.days), static_cast<double>(r.seconds));
    else if (r.humanity_escaped)
        std::fprintf(out, "result: lost: humanity escaped on day %.0f; %lld people left after %.2f s of game time\n",
                     static_cast<double>(r.escaped_on_day), r.population, static_cast<double>(r.seconds));
    else if (r.won)
        std::fprintf(out, "result: win after %.1f days (%.2f s of game time), clean\n", static_cast<double>(r.days),
                     static_cast<double>(r.seconds));
    else
        std::fprintf(out, "result: no win in %.2f s of game time, %lld people left\n", static_cast<double>(r.seconds),
                     r.population);
    // Written only here, so a failed run leaves the caller's struct untouched. The true below
    // means the simulation ran, not that it was won.
    if (result) *result = r;
    return true;
}

} // namespace endfall

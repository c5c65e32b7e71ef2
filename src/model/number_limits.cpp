// The ranges of the content's numbers, checked field by field.
#include "model/number_limits.hpp"

#include "core/binding.hpp"
#include "core/parse_error.hpp"

#include <cmath>
#include <cstdint>

namespace endfall {
namespace {

// Compares the numbers of a tree or of the catalogue with fixed limits and gathers a message for
// each one that falls outside. Both number_problems overloads start an empty list and hand it to a
// checker, which appends to it through a reference; the walk goes on after a problem, so the list
// is complete. Collecting never throws: refuse_absurd_numbers is the separate step that turns a
// list with entries into a parse_error.
class checker {
public:
    explicit checker(std::vector<number_problem>& out) : m_out(out) {}

    // `value` must be finite and within [low, high]; it is quoted as the file gives it.
    template <class number>
    void range(const std::string& key, const std::string& field, number value, double low, double high)
    {
        // Both ends are allowed, so a price of exactly 0 passes. The comparison is made in double,
        // which holds integers exactly up to 2^53, far above the largest limit here.
        if (std::isfinite(double(value)) && double(value) >= low && double(value) <= high) return;
        m_out.push_back({key, field + " is " + text(value) + ", not a number from " + data::format_double(low) +
                                  " to " + data::format_double(high)});
    }

private:
    // Each type is printed in its own precision: 0.1f widened to double would read 0.10000000149.
    // Only float and std::int64_t fit; an int or a double converts to both equally well and does
    // not compile.
    static std::string text(float value) { return data::format_float(value); }
    static std::string text(std::int64_t value) { return std::to_string(value); }

    // Owned by the caller, so the list must outlive the checker.
    std::vector<number_problem>& m_out;
};

// The largest kill speed of a node: the shipped trees stay below 3, and at 1000 times the dying speed
// of a scenario the whole world is gone within a second of game time.
constexpr double max_kill_speed = 1000;
// Applies to the price written in the tree file; intermediates computes a new one after the check.
constexpr double max_price = 1e6;
constexpr double max_position = 1e4; // tree screen units; the shipped trees span about 40
constexpr double max_factor = 1000;  // price and strength multipliers of a difficulty
constexpr double max_population = 1e12;

// Reports a node before its children and siblings in file order, which settles which problem comes
// first in the list. The recursion goes as deep as the tree.
void check_nodes(checker& check, const std::vector<serialize::tree_node>& nodes)
{
    for (const serialize::tree_node& node : nodes) {
        const std::string& key = node.m_loc_desc;
        check.range(key, "kill_speed", node.m_kill_speed, 0, max_kill_speed);
        check.range(key, "price", node.m_price, 0, max_price);
        // Coordinates may lie on either side of the origin, hence the symmetric range.
        check.range(key, "position x", node.m_position.x, -max_position, max_position);
        check.range(key, "position y", node.m_position.y, -max_position, max_position);
        check_nodes(check, node.m_children);
    }
}

} // namespace

std::vector<number_problem> number_problems(const serialize::evolving_tree& tree)
{
    std::vector<number_problem> problems;
    checker check(problems);
    check_nodes(check, tree.m_roots);
    return problems;
}

std::vector<number_problem> number_problems(const scenarios& catalogue)
{
    std::vector<number_problem> problems;
    checker check(problems);
    for (const scenario& s : catalogue.m_scenarios) {
        // The name is optional; a scenario without one is still checked, and its problems carry an
        // empty key.
        const std::string key = s.name.value_or("");
        check.range(key, "population", s.population, 0, max_population);
        for (std::size_t level = 0; level < s.difficulty.size(); ++level) {
            const auto& d = s.difficulty[level];
            // Puts the zero-based level in front of the field, as in "level 0 dying_speed",
            // because the key alone names just the scenario.
            const std::string at = "level " + std::to_string(level) + " ";
            check.range(key, at + "disaster price", d.disaster.price, 0, max_factor);
            check.range(key, at + "disaster multiplier", d.disaster.multiplier, 0, max_factor);
            check.range(key, at + "resistance price", d.resistance.price, 0, max_factor);
            check.range(key, at + "resistance multiplier", d.resistance.multiplier, 0, max_factor);
            // Shares the population's limit of 1e12 rather than the 1000 allowed for a node's kill
            // speed.
            check.range(key, at + "dying_speed", d.humanity.dying_speed, 0, max_population);
            check.range(key, at + "escape_duration", d.humanity.escape_duration, 0, 1e6);
            check.range(key, at + "population_percentage_to_escape", d.humanity.population_percentage_to_escape, 0,
                        100);
            check.range(key, at + "spawn_rate_min", d.points.spawn_rate_min, 0, 1000);
            check.range(key, at + "spawn_rate_max", d.points.spawn_rate_max, 0, 1000);
            check.range(key, at + "lifetime_min", d.points.lifetime_min, 0, 1e4);
            check.range(key, at + "lifetime_max", d.points.lifetime_max, 0, 1e4);
            check.range(key, at + "spawn_per_one_min", d.points.spawn_per_one_min, 0, 1000);
            check.range(key, at + "spawn_per_one_max", d.points.spawn_per_one_max, 0, 1000);
            check.range(key, at + "price_growing_speed", d.points.price_growing_speed, 0, max_factor);
        }
    }
    return problems;
}

void refuse_absurd_numbers(const std::string& file, const std::vector<number_problem>& problems)
{
    // Must come before front(), which is undefined on an empty vector.
    if (problems.empty()) return;
    const number_problem& first = problems.front();
    std::string text = file + ": " + first.key + ": " + first.message;
    // The text quotes one problem and counts the rest: with three in the list it ends in "(and 2
    // more)".
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
    throw parse_error(text);
}

} // namespace endfall

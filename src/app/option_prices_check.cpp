// Options strictly worse than a sibling at the same price.
#include "app/option_prices_check.hpp"

#include <cstdio>

namespace endfall {

namespace {

using serialize::tree_node;

// Walks a tree of options recursively and warns of each one that a sibling of equal price beats in
// strength.
std::string shown(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void check_options_of(content_report& report, const std::string& file, const tree_node& node)
{
    // Every ordered pair is compared, so an option gets one warning per better sibling: strengths
    // 1, 2 and 3 at one price give three. The strict comparison keeps an option from matching
    // itself and lets equals pass.
    for (const tree_node& option : node.m_children)
        for (const tree_node& sibling : node.m_children)
            if (option.m_price == sibling.m_price && option.m_kill_speed < sibling.m_kill_speed)
                report.warning(file, option.m_loc_desc,
                               "is strictly worse than " + sibling.m_loc_desc + " at the same price " +
                                   shown(option.m_price) + " (strength " + shown(option.m_kill_speed) + " against " +
                                   shown(sibling.m_kill_speed) + ")");
    for (const tree_node& child : node.m_children) check_options_of(report, file, child);
}

} // namespace

void check_option_prices(content_report& report, const std::string& file, const tree_node& root)
{
    for (const tree_node& head : root.m_children) check_options_of(report, file, head);
}

} // namespace endfall

// The rank prices and the climb, one star at a time.
#include "app/ranks.hpp"

#include <limits>

namespace endfall {

const std::array<rank, ranks::count>& ranks::ladder()
{
    static const std::array<rank, count> prices{{{2}, {6}, {6}, {8}, {8}, {8}, {10}, {12}, {14}, {16}, {18}}};
    return prices;
}

bool ranks::add_star(application_data& progress)
{
    // Stars keep coming after the last rank; the count stops at the top instead of overflowing.
    if (progress.rank_progress < std::numeric_limits<std::int32_t>::max()) progress.rank_progress += 1;
    if (progress.rank_index < 0 || progress.rank_index >= count) return false;
    const std::int32_t price = ladder()[static_cast<std::size_t>(progress.rank_index)].m_price;
    if (progress.rank_progress < price) return false;
    progress.rank_index += 1;
    progress.rank_progress -= price;
    if (progress.rank_index == count) progress.rank_index = all_earned;
    return true;
}

} // namespace endfall

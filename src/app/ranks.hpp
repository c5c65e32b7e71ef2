// The ladder of ranks that the stars of won games climb: 11 ranks with fixed prices.
#pragma once
#include "app/application_data.hpp"

#include <array>
#include <cstdint>

namespace endfall {

struct rank {
    std::int32_t m_price = 1;
};

struct ranks {
    static constexpr int count = 11;
    // rank_index once every rank is earned (11 is skipped).
    static constexpr int all_earned = 12;

    static const std::array<rank, count>& ladder();
    // One star: rank_progress + 1, and the next rank when its price is reached. Returns whether a
    // rank was earned by this star.
    static bool add_star(application_data& progress);
    static bool all_ranks_earned(const application_data& progress) { return progress.rank_index >= count; }
};

} // namespace endfall

// What must not allocate: a simulation tick, a text lookup and the per-frame remote lock check.
// This executable replaces the global operator new with a counting one, so it lives in a test
// folder of its own.
#include "core/localization.hpp"
#include "model/game.hpp"
#include "services/remote_config.hpp"
#include "services/remote_lock.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/counting_allocator.hpp"

namespace {

endfall::game make_game()
{
    endfall::scenario s;
    s.name = "nowadays";
    s.population = 8'000'000'000;
    s.difficulty.resize(2);
    s.difficulty[1].humanity.escape_duration = 60;
    endfall::scenarios catalogue;
    catalogue.m_scenarios.push_back(s);
    auto data = *endfall::game::new_game_data(s, 1);
    endfall::game g(nullptr, data, catalogue);
    for (int i = 0; i < 12; ++i) g.add_disaster("DISASTER_" + std::to_string(i), 0.05f);
    g.add_obstacle(0.2f, 0);
    return g;
}

} // namespace

TEST(allocations, counting_works)
{
    // Through a volatile pointer, so that the optimiser cannot drop the pair.
    EXPECT_GE(allocations_during([] {
                  int* volatile p = new int(1);
                  delete p;
              }),
              1);
}

TEST(allocations, a_tick_allocates_nothing)
{
    auto g = make_game();
    long allocations = 0;
    int ticks = 0;
    // Through the whole play-through: killing, escaping, the calendar's year ends, the win.
    allocations = allocations_during([&] {
        while (g.tick(1.0f / 60.0f) != endfall::game_state::win && ticks < 1'000'000) ++ticks;
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(ticks, 1000);
    EXPECT_EQ(g.population(), 0);
    g.pause();
    EXPECT_EQ(allocations_during([&] { g.tick(0.1f); }), 0);
}

TEST(allocations, a_lookup_allocates_nothing_beyond_the_returned_text)
{
    endfall::CSVReader::row rows[] = {
        {{"id", "KILL_SPEED_UNITS"}, {"english", "people per second, which is a long enough text to need the heap"}},
        {{"id", "OPTION"}, {"english", "Option"}},
    };
    endfall::localization::apply_rows({std::begin(rows), std::end(rows)}, "english");
    const std::string_view key = "KILL_SPEED_UNITS";
    EXPECT_EQ(allocations_during([&] {
                  const std::string& text = endfall::localization::text(key);
                  EXPECT_FALSE(text.empty());
                  EXPECT_TRUE(endfall::localization::text("NO_SUCH_KEY_THAT_IS_LONGER_THAN_SMALL_STRINGS").empty());
              }),
              0);
    EXPECT_EQ(allocations_during([&] { EXPECT_FALSE(endfall::localization::localize(key).empty()); }), 1)
        << "only the copy that is returned";
    std::string upper;
    endfall::to_upper_case(endfall::localization::text(key), upper);
    EXPECT_EQ(allocations_during([&] { endfall::to_upper_case(endfall::localization::text(key), upper); }), 0)
        << "a per-frame case conversion reuses its buffer";
    endfall::localization::reset();
}

TEST(allocations, an_unlocked_frame_allocates_nothing_for_the_lock_check)
{
    // No address: the fetch fails at once and the defaults, here a long message, are active.
    endfall::remote_config::configure("", 1);
    endfall::remote_config::initalize({{"locked", false}, {"crash", false}, {"lock_message", std::string(200, 'x')}},
                                      nullptr);
    ASSERT_TRUE(endfall::remote_config::ready());
    EXPECT_EQ(allocations_during([] { EXPECT_FALSE(endfall::check_remote_lock().locked); }), 0);
    endfall::remote_config::shut_down();
}

// The shared generator: seeded runs repeat, ranges hold their ends, clock seeds differ.
#include "engine/device/random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::device::random_generator;

TEST(random, same_seed_same_numbers_on_every_machine)
{
    random_generator a(42), b(42), c(43);
    std::vector<std::uint64_t> first, second, third;
    for (int i = 0; i < 8; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
        third.push_back(c.next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // Fixed by the algorithm (xoshiro256** seeded through splitmix64), not by the standard library.
    random_generator fixed(0);
    EXPECT_EQ(fixed.next(), 0x99ec5f36cb75f2b4ull);
}

TEST(random, integer_range_is_half_open_and_covers_every_value)
{
    random_generator generator(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = generator.range(-2, 3);
        ASSERT_TRUE(value >= -2 && value < 3) << value;
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(generator.range(5, 5), 5);
    EXPECT_EQ(generator.range(5, 1), 5);
    // The whole int range does not overflow.
    const int wide = generator.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(random, float_range_includes_both_ends)
{
    random_generator generator(11);
    bool low = false, high = false;
    // Each end has a chance of 2^-24 per draw; count draws until both appear with a seeded generator
    // whose sequence is fixed, so this is deterministic.
    for (std::uint64_t i = 0; i < 200'000'000 && !(low && high); ++i) {
        const float value = generator.range(1.0f, 3.0f);
        ASSERT_TRUE(value >= 1.0f && value <= 3.0f) << value;
        low = low || value == 1.0f;
        high = high || value == 3.0f;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(generator.range(2.5f, 2.5f), 2.5f);
    const float reversed = generator.range(3.0f, 1.0f);
    EXPECT_TRUE(reversed >= 1.0f && reversed <= 3.0f);
}

TEST(random, seeding_the_shared_generator_repeats_it_and_clock_seeds_differ)
{
    engine::device::seed_shared_random(99);
    const int first = engine::device::shared_random().range(0, 1'000'000);
    engine::device::seed_shared_random(99);
    EXPECT_EQ(engine::device::shared_random().range(0, 1'000'000), first);

    random_generator a = engine::device::clock_seeded_random();
    random_generator b = engine::device::clock_seeded_random();
    EXPECT_NE(a.next(), b.next());
}

// A recorded session's shuffles are made again when it is played back: the same seed gives the
// same sequence of generators, and the generators in it still differ from each other.
TEST(random, derived_clock_seeds_repeat_for_the_same_seed)
{
    const auto draws = [](std::uint64_t seed) {
        engine::device::derive_clock_seeds_from(seed);
        std::vector<std::uint64_t> firsts;
        for (int i = 0; i < 4; ++i) firsts.push_back(engine::device::clock_seeded_random().next());
        return firsts;
    };
    const std::vector<std::uint64_t> first = draws(42);
    EXPECT_EQ(draws(42), first);
    EXPECT_NE(draws(43), first);
    EXPECT_EQ(std::set<std::uint64_t>(first.begin(), first.end()).size(), first.size());
}

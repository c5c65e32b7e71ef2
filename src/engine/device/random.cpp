// xoshiro256** with splitmix64 seeding; ranges by rejection so every value is equally likely.
#include "engine/device/random.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine::device {
namespace {

// Expands a 64-bit seed into four state words, advances them with xoshiro256** and maps the raw
// outputs to int or float ranges. Both range overloads draw through below, which may consume
// several outputs of next for one result. The shared generator is built from the clock on first
// use, even when that use is to reseed it. Fresh generators take clock seeds until
// derive_clock_seeds_from is called, and after that their seeds come from an atomic counter. The
// generators themselves hold no lock.
std::uint64_t splitmix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t rotate_left(std::uint64_t x, int k)
{
    // k must stay within 1..63, because k = 0 would shift by 64, which is undefined.
    return (x << k) | (x >> (64 - k));
}

} // namespace

random_generator::random_generator(std::uint64_t value)
{
    seed(value);
}

void random_generator::seed(std::uint64_t value)
{
    // splitmix advances value by reference, so the four words come from four different inputs. Its
    // mixing is one-to-one, so at most one word can be zero and the all-zero state, which xoshiro
    // can never leave, does not arise.
    for (std::uint64_t& word : m_state) word = splitmix(value);
}

std::uint64_t random_generator::next()
{
    // The result comes from the state before the update, and the xors below use words already
    // changed, so their order is part of the sequence.
    const std::uint64_t result = rotate_left(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotate_left(m_state[3], 45);
    return result;
}

std::uint64_t random_generator::below(std::uint64_t bound)
{
    // Draws past the largest multiple of bound are thrown away, so no remainder is favoured.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    // With bound 10, UINT64_MAX % 10 is 5, so the six largest values are drawn again.
    for (;;) {
        const std::uint64_t value = next();
        if (value < limit) return value % bound;
    }
}

int random_generator::range(int inclusive_min, int exclusive_max)
{
    if (exclusive_max <= inclusive_min) return inclusive_min;
    // Widened before subtracting, since INT_MIN to INT_MAX spans 4294967295, too much for an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(exclusive_max) - inclusive_min);
    return static_cast<int>(static_cast<std::int64_t>(inclusive_min) + static_cast<std::int64_t>(below(span)));
}

float random_generator::range(float inclusive_min, float inclusive_max)
{
    // A float holds every integer up to 2^24 exactly, so the cast of step loses nothing.
    constexpr std::uint64_t steps = 1u << 24;
    const std::uint64_t step = below(steps + 1);
    if (step == steps) return inclusive_max;
    const float value = inclusive_min + (inclusive_max - inclusive_min) * (static_cast<float>(step) / steps);
    // Rounding could step just past an end; min and max also keep reversed ends such as (5, 2)
    // valid for clamp.
    return std::clamp(value, std::min(inclusive_min, inclusive_max), std::max(inclusive_min, inclusive_max));
}

random_generator& shared_random()
{
    static random_generator s_shared(clock_seed());
    return s_shared;
}

void seed_shared_random(std::uint64_t seed)
{
    shared_random().seed(seed);
}

std::uint64_t clock_seed()
{
    // Two generators made in the same clock tick still differ.
    static std::atomic<std::uint64_t> s_count{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    // The rotation swaps the halves of the wall clock, so its fast-changing low bits land in the
    // high half.
    return static_cast<std::uint64_t>(now) ^ rotate_left(static_cast<std::uint64_t>(wall), 32) ^
           (s_count.fetch_add(1) * 0x9e3779b97f4a7c15ull);
}

namespace {
std::atomic<bool> s_derived_seeds{false};
std::atomic<std::uint64_t> s_next_derived_seed{0};
} // namespace

void derive_clock_seeds_from(std::uint64_t seed)
{
    // The seed is stored before the flag, so a thread that sees the flag also sees the seed.
    s_next_derived_seed.store(seed);
    s_derived_seeds.store(true);
}

random_generator clock_seeded_random()
{
    if (!s_derived_seeds.load()) return random_generator(clock_seed());
    // A step of the golden ratio keeps consecutive seeds far apart; the generator mixes them further.
    return random_generator(s_next_derived_seed.fetch_add(0x9e3779b97f4a7c15ull) ^ 0xd1b54a32d192ed03ull);
}

} // namespace engine::device

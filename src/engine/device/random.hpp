// Random numbers: the generator shared by the whole game (seeded once, by --seed or the clock)
// and fresh clock-seeded generators for shuffles. The same seed gives the same numbers on every
// machine, because the generator and the range mapping are our own (xoshiro256**), not the
// standard library's distributions.
#pragma once
#include <cstdint>

namespace engine::device {

class random_generator {
public:
    explicit random_generator(std::uint64_t seed);
    void seed(std::uint64_t seed);

    std::uint64_t next();
    // Uniform in [inclusive_min, exclusive_max); inclusive_min when the range is empty.
    int range(int inclusive_min, int exclusive_max);
    // Uniform in [inclusive_min, inclusive_max], both ends reachable (steps of 2^-24 of the span).
    float range(float inclusive_min, float inclusive_max);

private:
    // Uniform in [0, bound) without bias; bound > 0.
    std::uint64_t below(std::uint64_t bound);
    std::uint64_t m_state[4];
};

// The one generator that the game's random helpers draw from; main thread only.
random_generator& shared_random();
void seed_shared_random(std::uint64_t seed);

// A new generator seeded from the clock, independent of the shared one; after
// derive_clock_seeds_from, seeded from that seed's sequence instead, so a recorded session
// shuffles the same way when it is played back.
random_generator clock_seeded_random();
void derive_clock_seeds_from(std::uint64_t seed);
std::uint64_t clock_seed();

} // namespace engine::device

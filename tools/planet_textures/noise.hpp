// Seeded 3D gradient noise and its sums, sampled on the unit sphere so the maps have no seam.
#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace planet_textures {

class noise {
public:
    explicit noise(std::uint32_t seed);
    // About -1..1, smooth, period 256.
    float at(const glm::vec3& p) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` of the amplitude; about -1..1.
    float fbm(glm::vec3 p, int octaves, float gain = 0.5f) const;
    // 1 - |noise| summed: sharp crests (mountain chains, light clusters); about 0..1.
    float ridged(glm::vec3 p, int octaves) const;

private:
    std::array<std::uint8_t, 512> m_permutation{};
};

} // namespace planet_textures

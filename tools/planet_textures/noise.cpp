// Improved gradient noise (Perlin's 2002 form) on a permutation shuffled from the seed.
#include "noise.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace planet_textures {
namespace {

// The quintic 6t^5 - 15t^4 + 10t^3 has zero slope and curvature at 0 and 1, so neighbouring cells
// meet without a crease; 0.5 stays 0.5.
float fade(float t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// The low four bits of the hash pick two of the three offsets and their signs, a dot product with
// a cube-edge direction: 0 gives x + y, 13 gives z - y.
float gradient(int hash, float x, float y, float z)
{
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

} // namespace

noise::noise(std::uint32_t seed)
{
    std::array<std::uint8_t, 256> base;
    std::iota(base.begin(), base.end(), 0);
    std::mt19937 random(seed);
    // Our own Fisher-Yates, so the maps are the same with every standard library.
    for (int i = 255; i > 0; --i) std::swap(base[i], base[random() % (i + 1)]);
    // The table is stored twice so that sums in at() need no wrapping: the largest index is 255 +
    // 255 + 1 = 511.
    for (int i = 0; i < 512; ++i) m_permutation[i] = base[i & 255];
}

float noise::at(const glm::vec3& p) const
{
    // Floor, unlike a cast, keeps fractions in 0..1 below zero: -0.25 falls in cell -1, masked to
    // 255, with fraction 0.75.
    const glm::vec3 f = glm::floor(p);
    const int X = static_cast<int>(f.x) & 255, Y = static_cast<int>(f.y) & 255, Z = static_cast<int>(f.z) & 255;
    const float x = p.x - f.x, y = p.y - f.y, z = p.z - f.z;
    const float u = fade(x), v = fade(y), w = fade(z);
    const auto& P = m_permutation;
    const int A = P[X] + Y, AA = P[A] + Z, AB = P[A + 1] + Z, B = P[X + 1] + Y, BA = P[B] + Z, BB = P[B + 1] + Z;
    auto lerp = [](float t, float a, float b) { return a + t * (b - a); };
    // Blends the eight corners along x, then y, then z; each corner's gradient takes the offset
    // from that corner.
    return lerp(w,
                lerp(v, lerp(u, gradient(P[AA], x, y, z), gradient(P[BA], x - 1, y, z)),
                     lerp(u, gradient(P[AB], x, y - 1, z), gradient(P[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, gradient(P[AA + 1], x, y, z - 1), gradient(P[BA + 1], x - 1, y, z - 1)),
                     lerp(u, gradient(P[AB + 1], x, y - 1, z - 1), gradient(P[BB + 1], x - 1, y - 1, z - 1))));
}

float noise::fbm(glm::vec3 p, int octaves, float gain) const
{
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += at(p) * amplitude;
        total += amplitude;
        amplitude *= gain;
        // A turn between octaves hides the lattice.
        p = glm::vec3(p.y * 2.03f + 1.7f, p.z * 2.01f - 3.1f, p.x * 1.99f + 0.4f);
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count, which
    // must be at least one.
    return sum / total * 1.6f;
}

float noise::ridged(glm::vec3 p, int octaves) const
{
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Crests lie where the noise crosses zero; squaring narrows them, as 0.9 becomes 0.81 but
        // 0.5 drops to 0.25.
        const float r = 1 - std::abs(at(p));
        sum += r * r * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        p = glm::vec3(p.y * 2.07f - 0.3f, p.z * 1.97f + 2.2f, p.x * 2.03f - 1.1f);
    }
    return sum / total;
}

} // namespace planet_textures

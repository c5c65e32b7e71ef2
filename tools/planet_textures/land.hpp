// The colour of the planet's land from its climate: forest, desert, tundra, bare rock and snow.
// Kept apart from the noise that decides the climate so that its rules can be tested alone.
#pragma once
#include <glm/glm.hpp>

#include <algorithm>

namespace planet_textures {

// Shaping helpers of the land rules and the maps: a clamp to 0..1, a smooth step from a to b, and
// a blend clamped to its ends.
inline float saturate(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline float smooth(float a, float b, float v)
{
    const float t = saturate((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}
inline glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * saturate(t);
}

struct climate {
    float elevation = 0; // above the sea, 0 at the coast, about 1 on the highest peaks
    float wet = 0;       // moisture noise, about -1..1
    float latitude = 0;  // 0 at the equator, 1 at a pole (|sin| of the latitude)
    float fine = 0;      // small-scale detail noise, about -1..1
};

// How dry the land is, 0 (rain forest) .. 1 (desert): dry belts lie near the tropics.
float dryness(const climate& c);
// How much of the land is snow on high ground, 0..1; deserts keep their peaks bare.
float mountain_snow(const climate& c);
glm::vec3 land_colour(const climate& c);

} // namespace planet_textures

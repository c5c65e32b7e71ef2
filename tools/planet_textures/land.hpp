// The colour of the planet's land from its climate: forest, desert, tundra, bare rock and snow.
// Kept apart from the noise that decides the climate so that its rules can be tested alone.
#pragma once
#include <glm/glm.hpp>

namespace planet_textures {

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

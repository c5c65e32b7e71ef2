// Land colours: a few climate rules on top of the noise fields.
#include "land.hpp"

#include <algorithm>
#include <cmath>

namespace planet_textures {

namespace {
float height_above(const climate& c)
{
    return saturate(c.elevation * 2.2f);
}
float desert_share(const climate& c)
{
    return smooth(0.45f, 0.75f, dryness(c));
}
} // namespace

float dryness(const climate& c)
{
    const float tropic = 1 - std::abs(c.latitude - 0.3f) * 3.0f;
    return saturate(0.3f - c.wet * 1.1f + 0.45f * tropic);
}

float mountain_snow(const climate& c)
{
    // Snow needs water in the air: a desert's high ground is bare red rock, and the snow line
    // climbs towards the equator, so only the highest wet peaks of the tropics are white.
    const float line = 0.9f + 0.06f * (1 - c.latitude);
    const float snow = smooth(line, line + 0.08f, height_above(c) + 0.05f * c.fine);
    return snow * (1 - desert_share(c));
}

glm::vec3 land_colour(const climate& c)
{
    const float desert = desert_share(c);
    const glm::vec3 green = mix(glm::vec3(0.24f, 0.42f, 0.14f), glm::vec3(0.07f, 0.26f, 0.08f), c.wet + 0.4f);
    const glm::vec3 sand = mix(glm::vec3(0.70f, 0.58f, 0.38f), glm::vec3(0.55f, 0.40f, 0.25f), c.fine * 0.7f + 0.5f);
    glm::vec3 colour = mix(green, sand, desert);
    colour = mix(colour, glm::vec3(0.40f, 0.42f, 0.32f), smooth(0.7f, 0.92f, c.latitude + 0.1f * c.fine));
    // High ground: grey-brown rock, redder where it is dry.
    const glm::vec3 rock = mix(glm::vec3(0.40f, 0.35f, 0.29f), glm::vec3(0.52f, 0.32f, 0.22f), desert);
    colour = mix(colour, rock, smooth(0.45f, 0.8f, height_above(c)));
    colour = mix(colour, glm::vec3(0.92f, 0.93f, 0.95f), mountain_snow(c));
    return colour * (0.92f + 0.16f * c.fine);
}

} // namespace planet_textures

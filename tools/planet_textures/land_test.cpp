// The climate rules of the planet's land: no snow inside deserts, snow on wet high peaks.
#include "land.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using planet_textures::climate;

TEST(Land, DesertsKeepTheirHighGroundBareAndWetPeaksAreWhite)
{
    // Across the whole range of heights and detail, in the dry belt near the tropics.
    for (float elevation = 0; elevation <= 1.0f; elevation += 0.05f)
        for (float fine = -1; fine <= 1; fine += 0.25f) {
            const climate desert{elevation, -0.6f, 0.3f, fine};
            ASSERT_GT(planet_textures::dryness(desert), 0.75f);
            EXPECT_EQ(planet_textures::mountain_snow(desert), 0.0f) << "snow in a desert at height " << elevation;
            const glm::vec3 c = planet_textures::land_colour(desert);
            EXPECT_GT(c.r - c.b, 0.1f) << "a desert peak should be warm rock, not white, at height " << elevation;
        }
    // The same heights where it is wet and cool carry snow on top.
    const climate alps{0.6f, 0.5f, 0.7f, 0};
    EXPECT_GT(planet_textures::mountain_snow(alps), 0.9f);
    const glm::vec3 white = planet_textures::land_colour(alps);
    EXPECT_GT(std::min({white.r, white.g, white.b}), 0.8f);
    // Low ground is never snow, wet or dry.
    EXPECT_EQ(planet_textures::mountain_snow({0.2f, 0.5f, 0.7f, 0}), 0.0f);
}

} // namespace

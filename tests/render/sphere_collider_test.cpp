// Ray tests against the planet's sphere collider.
#include "engine/gfx/sphere_collider.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::gfx::ray;
using engine::gfx::sphere_collider;

// Casts rays of known geometry at a sphere_collider and checks the hit's distance, point and
// normal, or that there is no hit. The radius belongs to the collider, while place and scale come
// from the matrix given to raycast, whose last argument limits the distance.
TEST(sphere_collider, hits_the_near_side_within_the_distance)
{
    sphere_collider planet;
    planet.m_radius = 1;
    const ray r{{0, 0, -3}, {0, 0, 1}};
    // From z = -3 to the near surface at z = -1 is 3 - 1 = 2, so a limit of 10 reaches it.
    auto hit = planet.raycast(glm::mat4(1), r, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-5f);
    EXPECT_NEAR(hit->point.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);
    EXPECT_FALSE(planet.raycast(glm::mat4(1), r, 1.99f)); // the target is in front of the planet
}

TEST(sphere_collider, misses)
{
    sphere_collider planet;
    planet.m_radius = 1;
    struct {
        const char* why;
        ray r;
    } cases[] = {
        {"passes beside", {{0, 1.01f, -3}, {0, 0, 1}}},
        {"points away", {{0, 0, -3}, {0, 0, -1}}},
        {"starts inside", {{0, 0, 0.5f}, {0, 0, 1}}},
        {"no direction", {{0, 0, -3}, {0, 0, 0}}},
    };
    for (const auto& c : cases) EXPECT_FALSE(planet.raycast(glm::mat4(1), c.r, 100)) << c.why;
}

TEST(sphere_collider, follows_the_object_transform_and_scale)
{
    sphere_collider collider;
    collider.m_radius = 0.5f;
    // The scale makes the radius 0.5 * 2 = 1. The surface is then at z = -1, 3 units from z = -4;
    // counted in lengths of the direction it would be 1.
    const glm::mat4 to_world = glm::scale(glm::translate(glm::mat4(1), {5, 0, 0}), glm::vec3(2));
    // An unnormalised direction still measures distance in world units.
    auto hit = collider.raycast(to_world, ray{{5, 0, -4}, {0, 0, 3}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-5f); // world radius 1 around (5, 0, 0)
}

} // namespace

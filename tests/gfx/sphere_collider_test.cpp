// Ray tests against the planet's sphere collider, on a scene object.
#include "engine/gfx/scene_components.hpp"

#include "engine/scene/world.hpp"

#include <gtest/gtest.h>

namespace {

using engine::gfx::ray;
using engine::gfx::sphere_collider;

class collider_test : public testing::Test {
protected:
    engine::scene::world m_world;
    engine::scene::object& m_planet = m_world.create("Planet");
    sphere_collider& m_collider = m_planet.add_component<sphere_collider>();
    void SetUp() override { m_collider.radius = 1; }
};

TEST_F(collider_test, hits_the_near_side_within_the_distance)
{
    const ray r{{0, 0, -3}, {0, 0, 1}};
    auto hit = m_collider.raycast(r, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-5f);
    EXPECT_NEAR(hit->point.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);
    EXPECT_FALSE(m_collider.raycast(r, 1.99f)); // the target is in front of the planet
}

TEST_F(collider_test, misses)
{
    struct {
        const char* why;
        ray r;
    } cases[] = {
        {"passes beside", {{0, 1.01f, -3}, {0, 0, 1}}},
        {"points away", {{0, 0, -3}, {0, 0, -1}}},
        {"starts inside", {{0, 0, 0.5f}, {0, 0, 1}}},
        {"no direction", {{0, 0, -3}, {0, 0, 0}}},
    };
    for (const auto& c : cases) EXPECT_FALSE(m_collider.raycast(c.r, 100)) << c.why;
}

TEST_F(collider_test, follows_the_object_transform_and_scale)
{
    m_collider.radius = 0.5f;
    m_planet.set_local_position({5, 0, 0});
    m_planet.set_local_scale(glm::vec3(2));
    // An unnormalised direction still measures distance in world units.
    auto hit = m_collider.raycast(ray{{5, 0, -4}, {0, 0, 3}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-5f);                           // world radius 1 around (5, 0, 0)
    EXPECT_FALSE(m_collider.raycast(ray{{0, 0, -4}, {0, 0, 1}}, 100)); // where the planet was
}

} // namespace

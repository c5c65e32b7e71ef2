// The planet's turn: once every 24 seconds about the world's (0.0001, 1, 0.0001), without the
// planet growing or shrinking; and nothing in the scene file turns it besides the planet screen.
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "app/game_types.hpp"
#include "render/planet_scene.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;

TEST(planet_spin, turns_once_a_day_of_24_seconds)
{
    struct {
        const char* name;
        float dt;
        int frames;
        float expected_degrees;
    } cases[] = {
        {"one second", 1.0f / 30, 30, -15},
        {"half a day", 1.0f / 30, 360, -180},
        {"a still frame", 0, 30, 0},
    };
    const glm::vec3 axis = glm::normalize(glm::vec3(0.0001f, 1, 0.0001f));
    for (const auto& c : cases) {
        scene::world world;
        scene::object& planet = world.create("Planet");
        for (int i = 0; i < c.frames; ++i) endfall::spin_planet(planet, c.dt);
        const glm::quat expected = glm::angleAxis(glm::radians(c.expected_degrees), axis);
        EXPECT_NEAR(std::abs(glm::dot(planet.rotation(), expected)), 1.0f, 1e-6f) << c.name;
        // The centre stays where it is: the planet turns in place.
        EXPECT_EQ(planet.position(), glm::vec3(0)) << c.name;
    }
}

TEST(planet_spin, keeps_the_planet_its_size_over_hours_of_turning)
{
    scene::world world;
    scene::object& planet = world.create("Planet");
    // 864000 small turns, each starting from the result of the last, so a rounding error in the
    // quaternion's length would pile up and show as a planet that grows or shrinks.
    for (int i = 0; i < 4 * 3600 * 60; ++i) endfall::spin_planet(planet, 1.0f / 60); // four hours at 60 fps
    EXPECT_NEAR(glm::length(planet.rotation()), 1.0f, 1e-5f);
    const glm::mat4& m = planet.world_matrix();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(glm::length(glm::vec3(m[axis])), 1.0f, 1e-5f) << axis;
}

TEST(planet_spin, a_point_facing_the_start_camera_moves_towards_plus_x)
{
    scene::world world;
    scene::object& planet = world.create("Planet");
    for (int i = 0; i < 30; ++i) endfall::spin_planet(planet, 1.0f / 30);
    const glm::vec3 moved = planet.rotation() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(moved.x, std::sin(glm::radians(15.0f)), 1e-4f);
    EXPECT_NEAR(moved.z, -std::cos(glm::radians(15.0f)), 1e-4f);
}

TEST(planet_spin, the_scene_alone_never_turns_the_planet)
{
    // The planet screen turns it; a behaviour of the scene turning it too would double the speed.
    endfall::register_game_types();
    scene::world world;
    scene::load_scene(world);
    scene::object* planet = world.find("Planet");
    ASSERT_NE(planet, nullptr);
    const glm::quat before = planet->rotation();
    for (int i = 0; i < 30; ++i) world.tick(1.0f / 30);
    EXPECT_EQ(planet->rotation(), before);
}

} // namespace

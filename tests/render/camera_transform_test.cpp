// Per-screen camera setups on the shared main camera.
#include "render/camera_transform.hpp"

#include "engine/scene/world.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;
using endfall::camera_transform;

// Checks that a camera_transform keeps its own pose, projection, size and rectangle, and hands
// them to the camera only on apply. Each test starts from a fresh world with one camera object in
// a known state, edits one or two setups, and compares the camera with the expected values through
// expect_camera. A setup's pose is edited through the proxy object from get_transform, the rest
// through its setters.
class camera_transform_test : public testing::Test {
protected:
    void SetUp() override
    {
        m_camera_object.set_position({1, 2, -3});
        m_camera_object.set_rotation(glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 2, 0))));
        m_camera.m_orthographic = true;
        m_camera.m_orthographic_size = 7;
        m_camera.m_rect = {0.1f, 0.2f, 0.5f, 0.6f};
    }
    void expect_camera(const glm::vec3& position, const glm::quat& rotation, bool orthographic, float size,
                       const gfx::rect& rect) const
    {
        EXPECT_NEAR(glm::distance(m_camera_object.position(), position), 0.0f, 1e-5f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        // The tolerance still admits a turn of about half a degree.
        EXPECT_NEAR(std::abs(glm::dot(m_camera_object.rotation(), rotation)), 1.0f, 1e-5f);
        EXPECT_EQ(m_camera.m_orthographic, orthographic);
        EXPECT_EQ(m_camera.m_orthographic_size, size);
        EXPECT_EQ(m_camera.m_rect, rect);
    }
    // Members are initialised in this order: the object is created in the world and the component
    // on the object, so the three lines can't be swapped.
    scene::world m_world;
    scene::object& m_camera_object = m_world.create("Main Camera");
    gfx::camera_component& m_camera = m_camera_object.add_component<gfx::camera_component>();
};

TEST_F(camera_transform_test, starts_where_the_camera_is_and_applying_unchanged_changes_nothing)
{
    const glm::vec3 position = m_camera_object.position();
    const glm::quat rotation = m_camera_object.rotation();
    camera_transform setup(m_camera);
    ASSERT_TRUE(setup.get_transform());
    EXPECT_EQ(setup.get_transform()->name(), "empty");
    EXPECT_NEAR(glm::distance(setup.get_transform()->position(), position), 0.0f, 1e-6f);
    EXPECT_EQ(setup.get_orthographic_size(), 7);
    EXPECT_TRUE(setup.get_orthographic());
    setup.apply();
    expect_camera(position, rotation, true, 7, {0.1f, 0.2f, 0.5f, 0.6f});
}

TEST_F(camera_transform_test, changes_reach_the_camera_only_at_apply)
{
    camera_transform setup(m_camera);
    setup.set_orthographic(false);
    setup.set_orthographic_size(2);
    setup.set_rect({0, 0, 1, 1});
    setup.get_transform()->set_position({0, 0, -2.2f});
    // Until apply the camera must still hold the values from SetUp.
    EXPECT_TRUE(m_camera.m_orthographic);
    EXPECT_EQ(m_camera.m_orthographic_size, 7);
    EXPECT_NE(m_camera_object.position(), glm::vec3(0, 0, -2.2f));
    setup.apply();
    expect_camera({0, 0, -2.2f}, setup.get_transform()->rotation(), false, 2, {0, 0, 1, 1});
}

TEST_F(camera_transform_test, the_last_apply_wins_completely)
{
    // Both setups are made before either is applied, so both begin with SetUp's values. That is
    // why planet, which sets no size, ends with 7 and not tree's 12, and tree, which sets no
    // rectangle, brings back the first one.
    camera_transform tree(m_camera), planet(m_camera);
    tree.set_orthographic(true);
    tree.set_orthographic_size(12);
    tree.get_transform()->set_position({5, 5, -10});
    planet.set_orthographic(false);
    planet.set_rect({0, 0, 1, 1});
    planet.get_transform()->set_position({0, 0, -2.2f});
    planet.get_transform()->set_rotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    tree.apply();
    planet.apply();
    expect_camera({0, 0, -2.2f}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), false, 7, {0, 0, 1, 1});
    tree.apply();
    expect_camera({5, 5, -10}, tree.get_transform()->rotation(), true, 12, {0.1f, 0.2f, 0.5f, 0.6f});
}

TEST_F(camera_transform_test, the_proxy_goes_with_its_setup)
{
    // Declared outside the inner block so that the handle outlives the setup and can report that
    // its object is gone.
    scene::handle<scene::object> proxy;
    {
        camera_transform setup(m_camera);
        proxy = setup.get_transform();
        EXPECT_FALSE(proxy.absent());
    }
    EXPECT_TRUE(proxy.absent());
}

} // namespace

// Camera conversions: round trips over a table of poses, projections and viewports, and the fixed
// points that the planet and tree screens rely on.
#include "engine/gfx/camera.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::gfx::camera;

// The viewport is given in fractions of the screen and the screen in pixels. The name becomes part
// of the test's name, so it must be unique and made of letters, digits and underscores.
struct camera_case {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler_degrees;
    engine::gfx::rect viewport;
    glm::ivec2 screen;
};

// Members not set here, such as the near distance, keep the camera's defaults.
camera make(const camera_case& c)
{
    camera cam;
    cam.m_orthographic = c.orthographic;
    cam.m_orthographic_size = 3.5f;
    cam.m_position = c.position;
    // glm builds the quaternion from angles in radians, hence the conversion.
    cam.m_rotation = glm::quat(glm::radians(c.euler_degrees));
    cam.m_rect = c.viewport;
    cam.m_screen_size = c.screen;
    return cam;
}

// The viewports that do not fill the screen matter most, because there an offset left out of a
// conversion shows up. For perspective_half_view the pixels run from x 400 to 800 on an 800 wide
// screen.
const camera_case cases[] = {
    {"perspective_default", false, {0, 0, -2.2f}, {0, 0, 0}, {0, 0, 1, 1}, {540, 960}},
    {"perspective_orbit", false, {1.2f, 1.5f, -1.1f}, {40, -60, 0}, {0, 0, 1, 1}, {1080, 1920}},
    {"perspective_half_view", false, {0, 3, 0}, {90, 0, 0}, {0.5f, 0, 0.5f, 1}, {800, 600}},
    {"perspective_rolled", false, {-4, 2, 7}, {10, 170, 33}, {0.1f, 0.2f, 0.6f, 0.7f}, {1920, 1080}},
    {"orthographic_flat", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {540, 960}},
    {"orthographic_panned", true, {12.5f, -3, -10}, {0, 0, 0}, {0, 0.25f, 1, 0.75f}, {1080, 1920}},
    {"orthographic_turned", true, {2, 5, 1}, {-30, 45, 15}, {0.2f, 0.1f, 0.5f, 0.5f}, {640, 480}},
};

class camera_round_trip : public testing::TestWithParam<camera_case> {};

TEST_P(camera_round_trip, world_viewport_and_screen_agree)
{
    const camera cam = make(GetParam());
    const glm::vec3 points[] = {{0, 0, 0}, {0.7f, -0.3f, 0.2f}, {-5, 4, 12}, {1, 1, 1}};
    for (const glm::vec3& world : points) {
        const glm::vec3 viewport = cam.world_to_viewport_point(world);
        if (viewport.z <= cam.m_near) continue; // behind the camera: mirrored, not invertible
        const glm::vec3 back = cam.viewport_to_world_point(viewport);
        // The tolerance grows with the distance from the origin, as float rounding does. For (-5,
        // 4, 12), whose length is about 13.6, it is roughly 0.0015.
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-4f * (1 + glm::length(world)));

        const glm::vec3 screen = cam.world_to_screen_point(world);
        const glm::vec3 from_screen = cam.screen_to_world_point(screen);
        // Ten times looser than above, since pixel coordinates in the hundreds leave fewer digits
        // for the fraction.
        EXPECT_NEAR(glm::distance(from_screen, world), 0.0f, 1e-3f * (1 + glm::length(world)));
        const glm::vec3 viewport_again = cam.screen_to_viewport_point(screen);
        // All three components are compared, so the depth must pass unchanged between viewport and
        // screen points.
        EXPECT_NEAR(glm::distance(viewport_again, viewport), 0.0f, 1e-5f);
    }
}

TEST_P(camera_round_trip, centre_of_view_is_straight_ahead)
{
    const camera cam = make(GetParam());
    // The depth is measured along the forward axis, so a point 4 units ahead must come back with z
    // equal to 4 in either projection.
    const glm::vec3 ahead = cam.m_position + cam.forward() * 4.0f;
    const glm::vec3 viewport = cam.world_to_viewport_point(ahead);
    EXPECT_NEAR(viewport.x, 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.z, 4.0f, 1e-4f);
    const engine::gfx::rect pixels = cam.pixel_rect();
    const glm::vec3 screen = cam.world_to_screen_point(ahead);
    // The centre is that of the camera's own rectangle and not of the screen. For
    // perspective_half_view that is x 400 + 200 = 600.
    EXPECT_NEAR(screen.x, pixels.x + pixels.width / 2, 1e-2f);
    EXPECT_NEAR(screen.y, pixels.y + pixels.height / 2, 1e-2f);
}

TEST_P(camera_round_trip, projection_matrix_matches_the_conversion)
{
    const camera cam = make(GetParam());
    // The point lies off the axis by different amounts to the right and upwards, so a mirrored or
    // swapped axis cannot go unnoticed.
    const glm::vec3 world = cam.m_position + cam.forward() * 3.0f + cam.right() * 0.4f + cam.up() * 0.3f;
    // The matrices apply from right to left: world to camera first, then camera to clip space.
    const glm::vec4 clip = cam.projection() * cam.world_to_camera() * glm::vec4(world, 1);
    // The division by w gives the perspective its foreshortening; in an orthographic projection w
    // is 1 and it changes nothing.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 viewport = cam.world_to_viewport_point(world);
    // Normalised device coordinates run from -1 to 1 and viewport ones from 0 to 1, so -1 maps to
    // 0 and 0 to 0.5.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-5f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-5f);
}

TEST_P(camera_round_trip, rays_pass_through_the_point_under_the_pixel)
{
    const camera cam = make(GetParam());
    const engine::gfx::rect pixels = cam.pixel_rect();
    // An uneven spot, so that swapped or flipped axes would show. For perspective_half_view it is
    // x 400 + 120 = 520 and y 480.
    const glm::vec2 screen(pixels.x + pixels.width * 0.3f, pixels.y + pixels.height * 0.8f);
    const engine::gfx::ray r = cam.screen_point_to_ray(screen);
    // The direction must have unit length for the factor 5 below to be a distance in world units.
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
    const glm::vec3 along = r.origin + r.direction * 5.0f;
    // Wherever a point lies along the ray, it must project to the pixel the ray came from; only x
    // and y are compared, as the depth was never given.
    const glm::vec3 back = cam.world_to_screen_point(along);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
}

// The suffix taken from each case's name makes a failure say which pose broke, where the default
// would be a bare index.
INSTANTIATE_TEST_SUITE_P(poses, camera_round_trip, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(camera, conventions_y_up_looking_along_z)
{
    // The rotation is left at its default, which looks along +z, so from z -2 the origin lies 2
    // units ahead.
    camera cam;
    cam.m_position = {0, 0, -2};
    cam.m_screen_size = {100, 100};
    // Right of the camera is +x, up is +y, screen origin at the lower left.
    EXPECT_GT(cam.world_to_viewport_point({1, 0, 0}).x, 0.5f);
    EXPECT_GT(cam.world_to_viewport_point({0, 1, 0}).y, 0.5f);
    // The middle of a 100 pixel screen is 50, so a point to the left and below must fall under it
    // on both axes.
    EXPECT_LT(cam.world_to_screen_point({-1, -1, 0}).x, 50.0f);
    EXPECT_LT(cam.world_to_screen_point({-1, -1, 0}).y, 50.0f);
    // Behind the camera the depth is negative (the lens flares test this).
    EXPECT_LT(cam.world_to_viewport_point({0, 0, -5}).z, 0.0f);
}

TEST(camera, orthographic_size_is_half_the_view_height)
{
    camera cam;
    cam.m_orthographic = true;
    cam.m_orthographic_size = 2;
    cam.m_screen_size = {200, 100};
    // A size of 2 shows heights from -2 to 2, so y 2 lands on the top edge at 1 and y -2 on the
    // bottom edge at 0.
    EXPECT_NEAR(cam.world_to_viewport_point({0, 2, 1}).y, 1.0f, 1e-6f);
    EXPECT_NEAR(cam.world_to_viewport_point({4, 0, 1}).x, 1.0f, 1e-6f); // aspect 2
    EXPECT_NEAR(cam.world_to_viewport_point({0, -2, 1}).y, 0.0f, 1e-6f);
}

} // namespace

// Camera matrices and conversions, computed in closed form so that round trips are exact to float
// precision at any distance.
#include "engine/gfx/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gfx {

// Converts points between world, viewport and screen by way of a space local to the camera, and
// builds the matrices for drawing. Both directions scale by the same half height, the orthographic
// size or the tangent of half the field of view, so each undoes the other without inverting a
// matrix. Screen conversions add the pixel rectangle on top of the viewport ones, and rays reuse
// the viewport-to-world step. Pose and screen size are read through the virtual accessors, so a
// derived camera changes all results at once.
rect camera::pixel_rect() const
{
    const glm::ivec2 screen = screen_size();
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float camera::aspect() const
{
    const rect pixels = pixel_rect();
    // A rectangle without area gives 1 instead of a division by zero; 1600 by 900 pixels give
    // 1.778.
    return pixels.height > 0 && pixels.width > 0 ? pixels.width / pixels.height : 1.0f;
}

glm::mat4 camera::camera_to_world() const
{
    return glm::translate(glm::mat4(1), position()) * glm::mat4_cast(rotation());
}

// Inverts camera_to_world by undoing the move first and then the turn; the conjugate is the
// inverse only while the rotation has unit length.
glm::mat4 camera::world_to_camera() const
{
    return glm::mat4_cast(glm::conjugate(rotation())) * glm::translate(glm::mat4(1), -position());
}

glm::mat4 camera::projection() const
{
    if (m_orthographic) {
        // The size is half the height, so 5 at an aspect of 2 spans 10 units up and 20 across.
        const float h = m_orthographic_size, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, m_near, m_far);
    }
    return glm::perspectiveLH_NO(glm::radians(m_field_of_view), aspect(), m_near, m_far);
}

glm::vec3 camera::world_to_viewport_point(const glm::vec3& world) const
{
    const glm::vec3 local = glm::vec3(world_to_camera() * glm::vec4(world, 1));
    glm::vec2 ndc;
    if (m_orthographic) {
        ndc = glm::vec2(local.x / (m_orthographic_size * aspect()), local.y / m_orthographic_size);
    } else {
        const float t = std::tan(glm::radians(m_field_of_view) * 0.5f);
        // Behind the camera the projection mirrors, as a divide by a negative w does.
        const float z = std::abs(local.z) < 1e-12f ? 1e-12f : local.z;
        ndc = glm::vec2(local.x / (z * t * aspect()), local.y / (z * t));
    }
    // Maps -1..1 to 0..1 and keeps the depth in world units: with orthographic size 5, a local y
    // of 2.5 becomes 0.5 and then 0.75.
    return glm::vec3(ndc * 0.5f + 0.5f, local.z);
}

glm::vec3 camera::viewport_to_world_point(const glm::vec3& viewport) const
{
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    const float d = viewport.z;
    glm::vec3 local;
    if (m_orthographic) {
        local = glm::vec3(ndc.x * m_orthographic_size * aspect(), ndc.y * m_orthographic_size, d);
    } else {
        const float t = std::tan(glm::radians(m_field_of_view) * 0.5f);
        local = glm::vec3(ndc.x * d * t * aspect(), ndc.y * d * t, d);
    }
    return glm::vec3(camera_to_world() * glm::vec4(local, 1));
}

glm::vec3 camera::screen_to_viewport_point(const glm::vec3& screen) const
{
    const rect pixels = pixel_rect();
    return {(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

glm::vec3 camera::viewport_to_screen_point(const glm::vec3& viewport) const
{
    const rect pixels = pixel_rect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

glm::vec3 camera::world_to_screen_point(const glm::vec3& world) const
{
    return viewport_to_screen_point(world_to_viewport_point(world));
}

glm::vec3 camera::screen_to_world_point(const glm::vec3& screen) const
{
    return viewport_to_world_point(screen_to_viewport_point(screen));
}

ray camera::viewport_point_to_ray(const glm::vec2& viewport) const
{
    const glm::vec3 on_near = viewport_to_world_point(glm::vec3(viewport, m_near));
    if (m_orthographic) return {on_near, forward()};
    return {on_near, glm::normalize(on_near - position())};
}

ray camera::screen_point_to_ray(const glm::vec2& screen) const
{
    return viewport_point_to_ray(glm::vec2(screen_to_viewport_point(glm::vec3(screen, 0))));
}

} // namespace engine::gfx

// The camera: pose, orthographic or perspective projection, viewport rectangle, and the conversions
// between world, viewport and screen positions. Conventions: y up, left-handed, the camera looks along
// its own +z; screen positions are pixels from the lower-left corner of the screen; viewport positions
// run from (0, 0) at the lower-left to (1, 1) at the upper-right of the camera's rectangle. The z of a
// screen or viewport position is the distance in front of the camera along its forward axis.
#pragma once
#include "engine/gfx/types.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::gfx {

struct ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1}; // unit length
};

// The settings and the pose of a view. A scene camera (camera_component) takes its pose from its
// object's transform and its screen from the renderer, through the virtual accessors.
class camera {
public:
    virtual ~camera() = default;

    virtual glm::vec3 position() const { return m_position; }
    virtual glm::quat rotation() const { return m_rotation; }
    virtual glm::ivec2 screen_size() const { return m_screen_size; }

    glm::vec3 m_position{0};
    glm::quat m_rotation{1, 0, 0, 0};
    bool m_orthographic = false;
    float m_orthographic_size = 5; // half the view height in world units
    float m_field_of_view = 60;    // vertical, degrees
    float m_near = 0.3f;
    float m_far = 1000;
    rect m_rect{0, 0, 1, 1}; // viewport rectangle in units of the screen
    glm::vec4 m_background{0, 0, 0, 1};
    bool m_clear = true;
    glm::ivec2 m_screen_size{1, 1}; // pixels of the screen the camera renders for

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // The viewport rectangle in screen pixels, and its width over height.
    rect pixel_rect() const;
    float aspect() const;

    glm::mat4 camera_to_world() const;
    glm::mat4 world_to_camera() const;
    // Into GL clip space (x right, y up on screen, depth -1 near .. 1 far).
    glm::mat4 projection() const;

    glm::vec3 world_to_viewport_point(const glm::vec3& world) const;
    glm::vec3 world_to_screen_point(const glm::vec3& world) const;
    glm::vec3 viewport_to_world_point(const glm::vec3& viewport) const;
    glm::vec3 screen_to_world_point(const glm::vec3& screen) const;
    glm::vec3 screen_to_viewport_point(const glm::vec3& screen) const;
    glm::vec3 viewport_to_screen_point(const glm::vec3& viewport) const;

    // The ray from the camera through a screen or viewport position (from the near plane for an
    // orthographic camera, whose rays are parallel).
    ray screen_point_to_ray(const glm::vec2& screen) const;
    ray viewport_point_to_ray(const glm::vec2& viewport) const;
};

} // namespace engine::gfx

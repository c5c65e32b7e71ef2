// Per-screen camera setups. Each screen keeps its own camera_transform (pose, projection kind,
// orthographic size, viewport rectangle), edits it freely and applies it to the shared main camera
// whenever it needs the camera to show its view; the last apply wins. The pose lives on a proxy
// scene object named "empty" that callers move and turn instead of the camera.
#pragma once
#include "engine/gfx/scene_components.hpp"
#include "engine/gfx/types.hpp"
#include "engine/scene/handle.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::scene {
class object;
}

namespace endfall {

// A copy of one scene object's pose, taken at once.
class transform_store {
public:
    transform_store() = default;
    explicit transform_store(const engine::scene::object& origin) { copy_from(origin); }

    void copy_from(const engine::scene::object& origin);
    // Writes back local position, world position, local rotation, world rotation, local scale, in
    // this order (for a top-level object local and world agree, so the order does not matter there).
    void copy_to(engine::scene::object& destination) const;

    glm::vec3 m_local_position{0};
    glm::vec3 m_position{0};
    glm::quat m_local_rotation{1, 0, 0, 0};
    glm::quat m_rotation{1, 0, 0, 0};
    glm::vec3 m_local_scale{1};
};

class camera_transform {
public:
    // Keeps the camera, makes the proxy "empty" where the camera is, and copies the camera's
    // orthographic size, projection kind and viewport rectangle.
    explicit camera_transform(engine::gfx::camera_component& camera);
    // The proxy belongs to this setup and goes with it.
    ~camera_transform();
    camera_transform(const camera_transform&) = delete;
    camera_transform& operator=(const camera_transform&) = delete;

    engine::gfx::camera_component* get_camera() const { return m_camera.get(); }
    // The proxy's transform (its scene object); null once the scene has destroyed it.
    engine::scene::object* get_transform() const { return m_transform.get(); }
    const engine::gfx::rect& get_rect() const { return m_rect; }
    void set_rect(const engine::gfx::rect& rect) { m_rect = rect; }
    float get_orthographic_size() const { return m_orthographic_size; }
    void set_orthographic_size(float value) { m_orthographic_size = value; }
    bool get_orthographic() const { return m_orthographic; }
    void set_orthographic(bool value) { m_orthographic = value; }

    // Snapshots the proxy's pose, copies it onto the camera, and gives the camera this setup's
    // orthographic size, projection kind and viewport rectangle.
    void apply();

    engine::scene::handle<engine::gfx::camera_component> m_camera;
    transform_store m_transform_store;
    engine::scene::handle<engine::scene::object> m_transform;
    float m_orthographic_size = 5;
    bool m_orthographic = false;
    engine::gfx::rect m_rect{0, 0, 1, 1};
};

} // namespace endfall

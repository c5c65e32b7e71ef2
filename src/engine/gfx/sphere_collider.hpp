// Sphere colliders and ray tests against them (the planet's collider: taps, satellites behind the
// planet, the sun hidden by it).
#pragma once
#include "engine/gfx/camera.hpp"

#include <glm/glm.hpp>

#include <optional>

namespace engine::gfx {

struct ray_hit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

// The first point where the ray enters the sphere within max_distance. A ray that starts inside the
// sphere does not hit it (as the colliders of the engine the game was written for behave).
std::optional<ray_hit> raycast_sphere(const glm::vec3& center, float radius, const ray& r, float max_distance);

class sphere_collider {
public:
    glm::vec3 m_center{0}; // in the object's own space
    float m_radius = 0.5f; // in the object's own space; scaled by the largest axis scale

    // With the object's local-to-world transform.
    std::optional<ray_hit> raycast(const glm::mat4& local_to_world, const ray& r, float max_distance) const;
};

} // namespace engine::gfx

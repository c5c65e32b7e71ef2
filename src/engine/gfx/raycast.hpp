// Ray against sphere: the geometry behind the sphere collider.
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

// The first point where the ray enters the sphere within max_distance (measured in the units of the
// ray, whatever the length of its direction). A ray that starts inside the sphere does not hit it, as
// the colliders of the engine the game was written for behave.
std::optional<ray_hit> raycast_sphere(const glm::vec3& center, float radius, const ray& r, float max_distance);

} // namespace engine::gfx

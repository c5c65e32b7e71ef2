// Ray against sphere, solved on the normalised ray direction.
#include "engine/gfx/raycast.hpp"

#include <cmath>

namespace engine::gfx {

std::optional<ray_hit> raycast_sphere(const glm::vec3& center, float radius, const ray& r, float max_distance)
{
    const float length = glm::length(r.direction);
    if (!(length > 0) || !(radius > 0)) return std::nullopt;
    const glm::vec3 d = r.direction / length;
    const glm::vec3 to_origin = r.origin - center;
    const float c = glm::dot(to_origin, to_origin) - radius * radius;
    if (c <= 0) return std::nullopt; // starts inside or on the surface
    const float b = glm::dot(to_origin, d);
    if (b >= 0) return std::nullopt; // points away
    const float discriminant = b * b - c;
    if (discriminant < 0) return std::nullopt;
    const float t = -b - std::sqrt(discriminant);
    if (t < 0 || t > max_distance) return std::nullopt;
    ray_hit hit;
    hit.distance = t;
    hit.point = r.origin + d * t;
    hit.normal = glm::normalize(hit.point - center);
    return hit;
}

} // namespace engine::gfx

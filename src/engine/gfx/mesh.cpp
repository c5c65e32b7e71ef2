// Mesh lists and the sphere builder.
#include "engine/gfx/mesh.hpp"

#include <glm/gtc/constants.hpp>

namespace engine::gfx {

// Fills a mesh's vertex and index lists and builds a sphere from them. Each setter replaces one
// whole list with a copy of the caller's data and then raises the version, which is how a backend
// learns that its uploaded copy is old. Lists are not checked against each other, so the caller
// must keep their lengths and the indices consistent.
void mesh::set_positions(std::span<const glm::vec3> positions)
{
    m_positions.assign(positions.begin(), positions.end());
    touch();
}

void mesh::set_uvs(std::span<const glm::vec2> uvs)
{
    m_uvs.assign(uvs.begin(), uvs.end());
    touch();
}

void mesh::set_colors(std::span<const color32> colors)
{
    m_colors.assign(colors.begin(), colors.end());
    touch();
}

void mesh::set_normals(std::span<const glm::vec3> normals)
{
    m_normals.assign(normals.begin(), normals.end());
    touch();
}

void mesh::set_triangles(std::span<const std::uint32_t> indices)
{
    m_indices.assign(indices.begin(), indices.end());
    touch();
}

void mesh::clear()
{
    m_positions.clear();
    m_uvs.clear();
    m_colors.clear();
    m_normals.clear();
    m_indices.clear();
    touch();
}

mesh mesh::sphere(float radius, int segments, int rings)
{
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        // Runs from -pi/2 at v = 0, the bottom pole, to +pi/2 at v = 1, the top.
        const float latitude = (v - 0.5f) * glm::pi<float>();
        // The last column repeats the first one's positions but has u = 1, so the texture does not
        // run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float longitude = u * glm::two_pi<float>();
            // u = 0 faces -z (towards the camera's usual start), growing towards +x.
            const glm::vec3 n(std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                              -std::cos(latitude) * std::cos(longitude));
            // `n` has unit length, so it serves as the normal and, scaled, as the position.
            positions.push_back(n * radius);
            normals.push_back(n);
            uvs.emplace_back(u, v);
        }
    }
    // Vertices per ring, counting the repeated seam column; the index arithmetic depends on it.
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // `a` lies on the lower ring and `b` directly above it. With 3 segments, row is 4, so
            // r = 1, s = 2 gives a = 6, b = 10 and triangles 6, 10, 11 and 6, 11, 7. At each pole
            // one of the two triangles collapses, since that ring's vertices meet in a point.
            const std::uint32_t a = r * row + s, b = (r + 1) * row + s;
            // Clockwise seen from outside with y up (the engine's front face).
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    mesh made;
    made.set_positions(positions);
    made.set_normals(normals);
    made.set_uvs(uvs);
    // One default colour per vertex keeps this list as long as the positions.
    made.set_colors(std::vector<color32>(positions.size()));
    made.set_triangles(indices);
    return made;
}

} // namespace engine::gfx

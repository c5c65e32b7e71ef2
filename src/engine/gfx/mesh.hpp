// Meshes: positions, texture coordinates, colours and one triangle list, drawn at once with a model
// matrix. Setting any list reuses the capacity already there, so a mesh refilled every frame (the
// quad canvas) allocates nothing once it has grown.
#pragma once
#include "engine/gfx/gpu_resource.hpp"
#include "engine/gfx/types.hpp"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine::gfx {

class mesh : public gpu_resource {
public:
    mesh() : gpu_resource(resource_kind::mesh) {}

    void set_positions(std::span<const glm::vec3> positions);
    void set_uvs(std::span<const glm::vec2> uvs);
    void set_colors(std::span<const color32> colors);
    void set_normals(std::span<const glm::vec3> normals);
    void set_triangles(std::span<const std::uint32_t> indices);
    // Empties every list (keeping capacity).
    void clear();

    // Refilled every frame: backends keep a stream buffer for it instead of a static one.
    void set_dynamic(bool dynamic) { m_dynamic = dynamic; }
    bool dynamic() const { return m_dynamic; }

    const std::vector<glm::vec3>& positions() const { return m_positions; }
    const std::vector<glm::vec2>& uvs() const { return m_uvs; }
    const std::vector<color32>& colors() const { return m_colors; }
    const std::vector<glm::vec3>& normals() const { return m_normals; }
    const std::vector<std::uint32_t>& triangles() const { return m_indices; }
    size_t vertex_count() const { return m_positions.size(); }

    // A UV sphere of the given radius: `segments` around the y axis, `rings` from pole to pole;
    // u runs once around (0 at -z towards +x), v from the south pole (0) to the north pole (1).
    static mesh sphere(float radius, int segments, int rings);

private:
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec2> m_uvs;
    std::vector<color32> m_colors;
    std::vector<glm::vec3> m_normals;
    std::vector<std::uint32_t> m_indices;
    bool m_dynamic = false;
};

} // namespace engine::gfx

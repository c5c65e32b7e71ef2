// The quad batch canvas: every custom drawing of the game (the evolution tree, the planet overlay)
// goes through it. Quads of one texture collect into one batch, drawn as one mesh with one material
// when flushed; a quad of another texture flushes the pending batch first (through the camera,
// without circle clip). DOES NOT check its inputs: a missing shader or texture shows as the engine's
// fallback picture.
#pragma once
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/gfx/texture.hpp"
#include "render/quad_list.hpp"

#include <glm/glm.hpp>

#include <memory>

namespace endfall {

// A fixed unit quad for drawing at once with whatever material pass is active.
class screen_quad {
public:
    screen_quad();
    engine::gfx::mesh m_mesh;
};

class canvas {
public:
    using texture_ref = std::shared_ptr<engine::gfx::texture>;

    canvas();

    // Axis-aligned quad with its lower-left corner at `position`.
    void render_quad(glm::vec2 position, glm::vec2 size, const texture_ref& texture, const glm::vec4& color, float z,
                     float u_start = 0, float v_start = 0, float u_size = 1, float v_size = 1);
    void render_quad(glm::vec2 position, glm::vec2 size, const engine::gfx::sprite& sprite, const glm::vec4& color,
                     float z);
    // Quad centred on `position`; size.x runs along the perpendicular (d.y, -d.x) of the normalised
    // direction d, size.y along d.
    void render_quad_oriented(glm::vec2 position, glm::vec2 direction, glm::vec2 size, const texture_ref& texture,
                              const glm::vec4& color, float z, float u_start = 0, float v_start = 0, float u_size = 1,
                              float v_size = 1);
    void render_quad_oriented(glm::vec2 position, glm::vec2 direction, glm::vec2 size, const engine::gfx::sprite& sprite,
                              const glm::vec4& color, float z);
    // render_quad_oriented with direction (cos radian, sin radian).
    void render_quad_rotated(glm::vec2 position, glm::vec2 size, float radian, const texture_ref& texture,
                             const glm::vec4& color, float z, float u_start = 0, float v_start = 0, float u_size = 1,
                             float v_size = 1);
    void render_quad_rotated(glm::vec2 position, glm::vec2 size, float radian, const engine::gfx::sprite& sprite,
                             const glm::vec4& color, float z);
    // Draws the screen quad at once, outside any batch, with the active material pass.
    void render_quad(glm::vec2 position, glm::vec2 size, float z);

    // Draws the pending batch (viewport units when identity_view_projection, else through the
    // camera; clipped to a disc per quad when use_circle_clip) and empties it.
    void flush(bool identity_view_projection, bool use_circle_clip);
    // Empties the mesh and the lists; the current texture stays.
    void clear();

    void add_quad_indices();
    void add_quad_uvs(float u_start, float v_start, float u_size, float v_size);
    void add_quad_colors(const glm::vec4& color);

    screen_quad m_quad_geometry;
    std::shared_ptr<engine::gfx::material> m_textured_quad_material;
    std::shared_ptr<engine::gfx::shader> m_textured_quad_shader;
    quad_list<glm::vec3> m_positions;
    quad_list<glm::vec2> m_uvs;
    // Colours are kept as four bytes each (what the vertex buffer carries); packing saturates.
    quad_list<engine::gfx::color32> m_colors;
    quad_list<std::uint32_t> m_indices;
    engine::gfx::mesh mesh;
    texture_ref m_current_texture;

private:
    void begin_quad(const texture_ref& texture);
};

// The steps of every batched quad, here so that they inline into it.
inline void canvas::add_quad_indices()
{
    const auto n = static_cast<std::uint32_t>(m_positions.size());
    std::uint32_t* i = m_indices.extend(6);
    i[0] = n;
    i[1] = n + 1;
    i[2] = n + 2;
    i[3] = n;
    i[4] = n + 2;
    i[5] = n + 3;
}

inline void canvas::add_quad_uvs(float u_start, float v_start, float u_size, float v_size)
{
    glm::vec2* uv = m_uvs.extend(4);
    uv[0] = {u_start, v_start};
    uv[1] = {u_start, v_start + v_size};
    uv[2] = {u_start + u_size, v_start + v_size};
    uv[3] = {u_start + u_size, v_start};
}

inline void canvas::add_quad_colors(const glm::vec4& color)
{
    const engine::gfx::color32 c = engine::gfx::color32::from(color);
    engine::gfx::color32* out = m_colors.extend(4);
    out[0] = out[1] = out[2] = out[3] = c;
}

} // namespace endfall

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

#include <cstring>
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
    void render_quad_oriented(glm::vec2 position, glm::vec2 direction, glm::vec2 size,
                              const engine::gfx::sprite& sprite, const glm::vec4& color, float z);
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
    // Where one quad goes in each list; `first` is the vertex count before it.
    struct quad_room {
        std::uint32_t first;
        std::uint32_t* indices;
        glm::vec3* positions;
        glm::vec2* uvs;
        engine::gfx::color32* colors;
    };
    // Makes `texture` current (flushing the batch of another one) and takes room for one more quad
    // in every list, with one test of room: the lists are only ever added to a whole quad at a
    // time and grow together (grow_lists), so they always hold room for the same number of quads.
    // The lists' sizes are all read and written here, before any vertex is stored, so the stores do
    // not make the compiler read them again.
    quad_room begin_quad(const texture_ref& texture);
    void change_texture(const texture_ref& texture);
    void grow_lists();
    static void write_indices(std::uint32_t* out, std::uint32_t first);
    static void write_uvs(glm::vec2* out, float u_start, float v_start, float u_size, float v_size);
    static void write_colors(engine::gfx::color32* out, const glm::vec4& color);
};

// The batched quads are defined here, so that a caller's loop inlines them: the game's overlay and
// the tree add thousands of quads a frame.
inline canvas::quad_room canvas::begin_quad(const texture_ref& texture)
{
    if (texture != m_current_texture || !m_current_texture) change_texture(texture);
    if (!m_positions.fits(4)) grow_lists();
    // One size read for all four lists: they hold the same number of quads.
    const std::size_t vertices = m_positions.size();
    return {static_cast<std::uint32_t>(vertices), m_indices.extend_within_from(vertices / 4 * 6, 6),
            m_positions.extend_within_from(vertices, 4), m_uvs.extend_within_from(vertices, 4),
            m_colors.extend_within_from(vertices, 4)};
}

// Vectors built in registers (GCC and Clang vector extension) and stored whole: one wide store
// instead of four narrow ones. A vector type aliases its element type only, so the compiler need not
// read the lists' sizes and places again after each store.
using canvas_float4 = float __attribute__((vector_size(16), aligned(4)));
using canvas_uint4 = std::uint32_t __attribute__((vector_size(16), aligned(4)));
using canvas_uint2 = std::uint32_t __attribute__((vector_size(8), aligned(4)));

inline void canvas::write_indices(std::uint32_t* i, std::uint32_t n)
{
    *reinterpret_cast<canvas_uint4*>(i) = canvas_uint4{n, n + 1, n + 2, n};
    *reinterpret_cast<canvas_uint2*>(i + 4) = canvas_uint2{n + 2, n + 3};
}

inline void canvas::write_uvs(glm::vec2* uv, float u_start, float v_start, float u_size, float v_size)
{
    const float u_end = u_start + u_size, v_end = v_start + v_size;
    auto* out = reinterpret_cast<canvas_float4*>(uv);
    out[0] = canvas_float4{u_start, v_start, u_start, v_end};
    out[1] = canvas_float4{u_end, v_end, u_end, v_start};
}

inline void canvas::write_colors(engine::gfx::color32* out, const glm::vec4& color)
{
    std::uint32_t packed;
    const engine::gfx::color32 c = engine::gfx::color32::from(color);
    std::memcpy(&packed, &c, sizeof packed);
    const canvas_uint4 four{packed, packed, packed, packed};
    std::memcpy(static_cast<void*>(out), &four, sizeof four);
}

inline void canvas::render_quad(glm::vec2 position, glm::vec2 size, const texture_ref& texture, const glm::vec4& color,
                                float z, float u_start, float v_start, float u_size, float v_size)
{
    const quad_room room = begin_quad(texture);
    write_indices(room.indices, room.first);
    const float left = position.x, bottom = position.y, right = position.x + size.x, top = position.y + size.y;
    auto* corners = reinterpret_cast<canvas_float4*>(room.positions);
    corners[0] = canvas_float4{left, bottom, z, left};
    corners[1] = canvas_float4{top, z, right, top};
    corners[2] = canvas_float4{z, right, bottom, z};
    write_uvs(room.uvs, u_start, v_start, u_size, v_size);
    write_colors(room.colors, color);
}

inline void canvas::render_quad_oriented(glm::vec2 position, glm::vec2 direction, glm::vec2 size,
                                         const texture_ref& texture, const glm::vec4& color, float z, float u_start,
                                         float v_start, float u_size, float v_size)
{
    const quad_room room = begin_quad(texture);
    write_indices(room.indices, room.first);
    const float length = glm::length(direction);
    const glm::vec2 d = length <= 1e-5f ? glm::vec2(0) : direction / length;
    const glm::vec2 p(d.y, -d.x);
    const glm::vec2 across = p * (size.x * 0.5f), along = d * (size.y * 0.5f);
    // Unit corners (0,0), (0,1), (1,1), (1,0): position + p (cx - 0.5) size.x + d (cy - 0.5) size.y.
    glm::vec3* corner = room.positions;
    corner[0] = glm::vec3(position - across - along, z);
    corner[1] = glm::vec3(position - across + along, z);
    corner[2] = glm::vec3(position + across + along, z);
    corner[3] = glm::vec3(position + across - along, z);
    write_uvs(room.uvs, u_start, v_start, u_size, v_size);
    write_colors(room.colors, color);
}

} // namespace endfall

// The quad batch canvas.
#include "render/canvas.hpp"

#include "engine/gfx/renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace endfall {

using engine::gfx::color32;

// Collects textured quads into parallel lists and draws them as one mesh at a flush. The sprite
// and angle forms here reduce to the texture forms in the header, which append through begin_quad;
// that flushes on a texture change and grows full lists. Each quad adds four positions, uvs and
// colours and six indices, and the lists must stay in that step. The form without a texture skips
// the batch and draws the fixed unit quad.
screen_quad::screen_quad()
{
    const glm::vec3 positions[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const glm::vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const color32 colors[] = {color32::from({1, 0, 0, 1}), color32::from({0, 1, 0, 1}), color32::from({0, 0, 1, 1}),
                              color32::from({1, 1, 0, 1})};
    // Both triangles share the diagonal from corner 0 to corner 2.
    const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    m_mesh.set_positions(positions);
    m_mesh.set_uvs(uvs);
    m_mesh.set_colors(colors);
    m_mesh.set_triangles(triangles);
}

// Room for 10000 quads in every list: 40000 / 4 vertices and 60000 / 6 indices. Changing one size
// means changing all in this ratio.
canvas::canvas() : m_positions(40000), m_uvs(40000), m_colors(40000), m_indices(60000)
{
    mesh.set_dynamic(true);
    m_textured_quad_shader = engine::gfx::find_shader("canvas/screen_quad_shader");
    m_textured_quad_material = std::make_shared<engine::gfx::material>(m_textured_quad_shader);
}

void canvas::change_texture(const texture_ref& texture)
{
    // The pending quads belong to the old texture, so they are drawn before it is replaced. A
    // caller that wants viewport units or the circle clip must flush before adding a quad of
    // another texture.
    flush(false, false);
    m_current_texture = texture;
}

void canvas::grow_lists()
{
    // All four grow together (each doubles), so one test of the positions' room stays enough.
    m_positions.grow(4);
    m_uvs.grow(4);
    m_colors.grow(4);
    m_indices.grow(6);
}

void canvas::render_quad(glm::vec2 position, glm::vec2 size, const engine::gfx::sprite& sprite, const glm::vec4& color,
                         float z)
{
    const glm::vec4 uv = sprite.uv_rect();
    render_quad(position, size, sprite.texture, color, z, uv.x, uv.y, uv.z, uv.w);
}

void canvas::render_quad_oriented(glm::vec2 position, glm::vec2 direction, glm::vec2 size,
                                  const engine::gfx::sprite& sprite, const glm::vec4& color, float z)
{
    const glm::vec4 uv = sprite.uv_rect();
    render_quad_oriented(position, direction, size, sprite.texture, color, z, uv.x, uv.y, uv.z, uv.w);
}

void canvas::render_quad_rotated(glm::vec2 position, glm::vec2 size, float radian, const texture_ref& texture,
                                 const glm::vec4& color, float z, float u_start, float v_start, float u_size,
                                 float v_size)
{
    // The angle turns the quad's size.y axis, counted from +x: at 0 a quad of size (2, 6) is 6
    // wide and 2 high, and at a quarter turn it stands upright.
    render_quad_oriented(position, {std::cos(radian), std::sin(radian)}, size, texture, color, z, u_start, v_start,
                         u_size, v_size);
}

void canvas::render_quad_rotated(glm::vec2 position, glm::vec2 size, float radian, const engine::gfx::sprite& sprite,
                                 const glm::vec4& color, float z)
{
    const glm::vec4 uv = sprite.uv_rect();
    render_quad_rotated(position, size, radian, sprite.texture, color, z, uv.x, uv.y, uv.z, uv.w);
}

void canvas::render_quad(glm::vec2 position, glm::vec2 size, float z)
{
    auto* renderer = engine::gfx::renderer::current();
    if (!renderer) return;
    // Scaling acts first, then the move: with position (2, 3) and size (4, 5) the corner (1, 1)
    // lands on (6, 8).
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(position, z)), glm::vec3(size, 1));
    renderer->draw_mesh(m_quad_geometry.m_mesh, model);
}

void canvas::flush(bool identity_view_projection, bool use_circle_clip)
{
    if (m_positions.size() < 4) return;
    auto* renderer = engine::gfx::renderer::current();
    if (renderer) {
        engine::gfx::material& m = *m_textured_quad_material;
        // The material is shared by all batches, so each flush sets every value anew and none
        // carries over from the last one.
        m.set_texture("_base_texture", m_current_texture);
        m.set_vector("_color", glm::vec4(1));
        m.set_int("use_camera_transform", identity_view_projection ? 0 : 1);
        m.set_int("use_circle_clip", use_circle_clip ? 1 : 0);
        renderer->set_pass(m);
        mesh.set_positions(m_positions);
        mesh.set_colors(m_colors);
        mesh.set_uvs(m_uvs);
        mesh.set_triangles(m_indices);
        renderer->draw_mesh(mesh, glm::mat4(1));
    }
    // The lists are emptied even without a renderer, or undrawn quads would pile up.
    clear();
}

void canvas::clear()
{
    mesh.clear();
    m_positions.clear();
    m_uvs.clear();
    m_colors.clear();
    m_indices.clear();
}

} // namespace endfall

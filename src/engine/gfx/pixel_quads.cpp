// The UI's pixel quads.
#include "engine/gfx/pixel_quads.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gfx {

// Collects quads in CPU lists and sends them as one mesh draw whenever the texture or clip changes
// or the caller flushes. Drawing runs from begin, which swaps the renderer's camera for a pixel
// projection, through quad and set_clip calls, to end, which hands the camera back. The four lists
// grow together, and one dynamic mesh and one material serve every batch.
pixel_quads::pixel_quads() : m_material(material::from_shader("canvas/screen_quad_shader"))
{
    image white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    m_white = std::make_shared<texture>(std::move(white), texture_options{}, "white");
    m_mesh.set_dynamic(true);
    m_material->set_vector("_color", glm::vec4(1));
    m_material->set_int("use_camera_transform", 1);
    m_material->set_int("use_circle_clip", 0);
}

void pixel_quads::begin(renderer& r)
{
    // Quads still pending belong to the previous renderer, so they must go out before m_renderer
    // is replaced.
    flush();
    m_renderer = &r;
    // Read before set_matrices, which sets the active camera to null.
    m_saved_camera = r.active_camera();
    const glm::ivec2 size = r.target_size();
    r.set_matrices(glm::mat4(1), glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f));
    m_clip.reset();
    r.set_scissor(std::nullopt);
}

void pixel_quads::set_clip(const std::optional<pixel_rect>& clip)
{
    if (clip == m_clip) return;
    // Pending quads were added under the old clip and have to be drawn before the scissor changes.
    flush();
    m_clip = clip;
    if (m_renderer) m_renderer->set_scissor(clip);
}

void pixel_quads::quad(const std::array<glm::vec2, 4>& corners, const std::shared_ptr<texture>& t, const glm::vec4& uv,
                       const glm::vec4& color)
{
    const std::shared_ptr<texture>& used = t ? t : m_white;
    if (used != m_texture) {
        flush();
        m_texture = used;
    }
    // Indices are relative to the vertices already in the batch: the second quad has n = 4 and
    // adds 4, 5, 6 and 4, 6, 7.
    const auto n = static_cast<std::uint32_t>(m_positions.size());
    const std::uint32_t indices[6] = {n, n + 1, n + 2, n, n + 2, n + 3};
    m_indices.insert(m_indices.end(), indices, indices + 6);
    for (const glm::vec2& c : corners) m_positions.emplace_back(c, 0.0f);
    // Same corner order as the positions. For uv = (0.25, 0, 0.5, 1) this gives (0.25, 0), (0.25,
    // 1), (0.75, 1), (0.75, 0).
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.w}, {uv.x + uv.z, uv.y + uv.w}, {uv.x + uv.z, uv.y}};
    m_uvs.insert(m_uvs.end(), uvs, uvs + 4);
    const color32 c = color32::from(color);
    const color32 four[4] = {c, c, c, c};
    m_colors.insert(m_colors.end(), four, four + 4);
}

void pixel_quads::quad(const rect& p, const std::shared_ptr<texture>& t, const glm::vec4& uv, const glm::vec4& color)
{
    quad({glm::vec2(p.x, p.y), glm::vec2(p.x, p.y + p.height), glm::vec2(p.x + p.width, p.y + p.height),
          glm::vec2(p.x + p.width, p.y)},
         t, uv, color);
}

void pixel_quads::flush()
{
    if (m_positions.empty()) return;
    // Without a renderer, outside begin and end, the pending quads are dropped: the lists are
    // cleared below either way.
    if (m_renderer) {
        m_material->set_texture("_base_texture", m_texture);
        m_renderer->set_pass(*m_material);
        m_mesh.set_positions(m_positions);
        m_mesh.set_uvs(m_uvs);
        m_mesh.set_colors(m_colors);
        m_mesh.set_triangles(m_indices);
        m_renderer->draw_mesh(m_mesh, glm::mat4(1));
    }
    m_positions.clear();
    m_uvs.clear();
    m_colors.clear();
    m_indices.clear();
}

void pixel_quads::end()
{
    flush();
    if (m_renderer) {
        m_renderer->set_scissor(std::nullopt);
        m_renderer->set_camera(m_saved_camera);
    }
    m_clip.reset();
    m_renderer = nullptr;
}

} // namespace engine::gfx

// The UI's draw list through the renderer's meshes, material and scissor.
#include "engine/ui/ui_renderer.hpp"

#include "engine/ui/font.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine::ui {

namespace {
// How much glyph edges are bent towards linear-light blending: 1 leaves them as the framebuffer
// blends them (gamma space: light text thin, dark text heavy), 2.2 is the full correction, which
// makes small white text look bold; the middle keeps the stems' weight near the font's design.
constexpr float k_coverage_gamma = 1.45f;
} // namespace

ui_renderer::ui_renderer()
{
    m_material = gfx::material::from_shader("canvas/screen_quad_shader")->instance();
    m_material->set_int("use_camera_transform", 1);
    m_material->set_int("use_circle_clip", 0);
    m_material->set_vector("_color", glm::vec4(1.0f));
    m_material->set_float("coverage_gamma", 0.0f);
    m_text_material = m_material->instance();
    m_text_material->set_float("coverage_gamma", k_coverage_gamma);
    gfx::image white;
    white.width = white.height = 1;
    white.pixels.assign(4, 255);
    m_white = std::make_shared<gfx::texture>(std::move(white), gfx::texture_options{}, "ui:white");
}

void ui_renderer::draw(gfx::renderer& r, const draw_list& list, glm::ivec2 screen)
{
    if (list.batches.empty()) return;
    r.set_camera(nullptr);
    r.set_matrices(glm::mat4(1.0f), glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y)));
    while (m_meshes.size() < list.batches.size()) {
        m_meshes.push_back(std::make_unique<gfx::mesh>());
        m_meshes.back()->set_dynamic(true);
    }
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const draw_batch& batch = list.batches[b];
        if (batch.vertex_count == 0) continue;
        m_positions.clear();
        m_uvs.clear();
        m_colors.clear();
        m_indices.clear();
        for (std::uint32_t i = 0; i < batch.vertex_count; ++i) {
            const ui_vertex& v = list.vertices[batch.first_vertex + i];
            m_positions.emplace_back(v.position, 0.0f);
            m_uvs.push_back(v.uv);
            m_colors.push_back(v.color);
        }
        for (std::uint32_t q = 0; q < batch.vertex_count; q += 4)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(q + k);
        gfx::mesh& m = *m_meshes[b];
        m.set_positions(m_positions);
        m.set_uvs(m_uvs);
        m.set_colors(m_colors);
        m.set_triangles(m_indices);
        if (batch.clipped) {
            const int x0 = static_cast<int>(std::floor(batch.clip.min.x));
            const int y0 = static_cast<int>(std::floor(batch.clip.min.y));
            const int x1 = static_cast<int>(std::ceil(batch.clip.max().x));
            const int y1 = static_cast<int>(std::ceil(batch.clip.max().y));
            r.set_scissor(gfx::pixel_rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        } else {
            r.set_scissor(std::nullopt);
        }
        gfx::material& material = font::is_atlas_texture(batch.texture.get()) ? *m_text_material : *m_material;
        material.set_texture("_base_texture", batch.texture ? batch.texture : m_white);
        r.set_pass(material);
        r.draw_mesh(m, glm::mat4(1.0f));
    }
    r.set_scissor(std::nullopt);
}

} // namespace engine::ui

// The 2D path in screen pixels that the UI draws through: textured, coloured quads given by their
// four corners (lower left, upper left, upper right, lower right; pixels from the lower-left corner
// of the target), batched per texture and per clip rectangle, drawn with alpha blending over the
// target. Uses the canvas shader "canvas/screen_quad_shader" with fixed pixel matrices.
#pragma once
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/renderer.hpp"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine::gfx {

class pixel_quads {
public:
    pixel_quads();

    // Starts drawing over the renderer's current target (the screen for the UI pass).
    void begin(renderer& r);
    // Quads outside the rectangle are cut away (a scroll view's mask); nothing for no clip.
    void set_clip(const std::optional<pixel_rect>& clip);
    // uv = (u_start, v_start, u_size, v_size); a null texture draws plain colour.
    void quad(const std::array<glm::vec2, 4>& corners, const std::shared_ptr<texture>& t, const glm::vec4& uv,
              const glm::vec4& color);
    void quad(const rect& pixels, const std::shared_ptr<texture>& t, const glm::vec4& uv, const glm::vec4& color);
    // Draws what is pending; also called by begin, set_clip and a change of texture.
    void flush();
    // Draws what is pending and restores the renderer's camera matrices.
    void end();

private:
    renderer* m_renderer = nullptr;
    std::shared_ptr<material> m_material;
    std::shared_ptr<texture> m_texture;
    std::shared_ptr<texture> m_white;
    std::optional<pixel_rect> m_clip;
    const camera* m_saved_camera = nullptr;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec2> m_uvs;
    std::vector<color32> m_colors;
    std::vector<std::uint32_t> m_indices;
    mesh m_mesh;
};

} // namespace engine::gfx

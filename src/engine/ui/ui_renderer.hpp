// Submits the UI's draw list through the renderer: screen-pixel quads with the canvas quad shader,
// one draw per batch, the batch's clip rectangle as the scissor, glyphs with their coverage
// corrected for blending in gamma space. The last step of a frame.
#pragma once
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/ui/draw_list.hpp"

#include <memory>
#include <vector>

namespace engine::ui {

class ui_renderer {
public:
    ui_renderer();
    // Draws `list` over whatever the target holds, in pixels of a `screen`-sized target.
    void draw(gfx::renderer& r, const draw_list& list, glm::ivec2 screen);

private:
    std::shared_ptr<gfx::material> m_material;
    std::shared_ptr<gfx::material> m_text_material; // the same, blending glyph coverage as light does
    std::shared_ptr<gfx::texture> m_white;
    std::vector<std::unique_ptr<gfx::mesh>> m_meshes; // one per batch, reused every frame
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec2> m_uvs;
    std::vector<gfx::color32> m_colors;
    std::vector<std::uint32_t> m_indices;
};

} // namespace engine::ui

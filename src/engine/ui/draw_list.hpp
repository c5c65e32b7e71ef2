// What the UI draw pass produces: quads in screen pixels (y up) grouped into batches that share a
// texture and a clip rectangle. The renderer submits it; tests read it. DOES NOT talk to GL.
#pragma once
#include "engine/gfx/texture.hpp"
#include "engine/gfx/types.hpp"
#include "engine/ui/rect_transform.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::ui {

struct ui_vertex {
    glm::vec2 position; // screen pixels, y up
    glm::vec2 uv;       // v up, as the sprite rectangles are stored
    gfx::color32 color;
};

struct draw_batch {
    std::shared_ptr<gfx::texture> texture; // null: plain colour
    bool clipped = false;
    rect2 clip; // screen pixels, when clipped
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0; // four per quad: lower-left, upper-left, upper-right, lower-right
};

class draw_list {
public:
    void clear()
    {
        vertices.clear();
        batches.clear();
    }
    // Appends one quad (corners in the order above); starts a new batch when texture or clip differ.
    // A quad wholly outside its clip rectangle is left out.
    void add_quad(const std::shared_ptr<gfx::texture>& texture, const rect2* clip, const ui_vertex (&corners)[4]);
    std::size_t quad_count() const { return vertices.size() / 4; }

    std::vector<ui_vertex> vertices;
    std::vector<draw_batch> batches;
};

} // namespace engine::ui

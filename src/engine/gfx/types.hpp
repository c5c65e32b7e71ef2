// Small value types shared by the graphics layer: rectangles, packed colours, render statistics.
#pragma once
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>

namespace engine::gfx {

// x, y of the lower-left corner, then width and height (viewport units or pixels, as documented).
struct rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool contains(glm::vec2 point) const
    {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    bool operator==(const rect&) const = default;
};

// A rectangle of whole pixels from the lower-left corner of a render target or the screen.
struct pixel_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const pixel_rect&) const = default;
};

// A colour as four bytes in memory order r, g, b, a: what vertex buffers carry.
// Packing saturates, so a component above 1 (a ring drawn with alpha 1.3) becomes fully opaque.
struct color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    // Without a branch per channel (min and max instructions); a NaN channel packs as 0.
    static color32 from(const glm::vec4& c)
    {
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::min(std::max(0.0f, v), 1.0f) * 255.0f + 0.5f);
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    glm::vec4 to_vec4() const { return glm::vec4(r, g, b, a) / 255.0f; }
    bool operator==(const color32&) const = default;
};

// What a backend has done since its counters were last reset. The null backend counts exactly what
// the GL backend would issue, so tests can check batching without a GPU.
struct render_stats {
    std::uint64_t draws = 0;          // draw calls
    std::uint64_t vertices = 0;       // vertices submitted by those draws
    std::uint64_t indices = 0;        // indices submitted by those draws
    std::uint64_t buffer_uploads = 0; // vertex or index buffer uploads
    std::uint64_t texture_uploads = 0;
    std::uint64_t state_changes = 0; // shader, texture, target, blend, depth, cull or scissor changes
    std::uint64_t clears = 0;
    std::uint64_t blits = 0;
};

} // namespace engine::gfx

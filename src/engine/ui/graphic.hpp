// Drawable UI components: the graphic base (colour, hit-test flag, button tint), images (sprite,
// simple / sliced / filled) and texts. Each one turns itself into quads for the draw pass.
#pragma once
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/text_layout.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine::ui {

class rect_transform;

// What the draw pass knows while it draws one graphic.
struct draw_context {
    draw_list* out = nullptr;
    const rect2* clip = nullptr; // intersection of the masks above, or null
    float alpha = 1.0f;          // product of the group alphas above
    glm::mat4 world{1.0f};       // the graphic's world matrix (after layout)
    rect2 rect;                  // the graphic's rectangle in its own space
};

class graphic : public scene::component {
public:
    glm::vec4 color{1.0f};
    bool raycast_target = true;

    // Set by a button that targets this graphic; multiplies `color` when drawn.
    glm::vec4 m_tint{1.0f};

    glm::vec4 drawn_color(float alpha) const;
    rect_transform* rect() const;
    virtual void draw(const draw_context& context) = 0;

protected:
    // A quad of the rectangle part `r` (own space) with texture coordinates `uv` (u0, v0, u1, v1).
    static void emit(const draw_context& context, const std::shared_ptr<gfx::texture>& texture, const rect2& r,
                     glm::vec4 uv, gfx::color32 color);
};

enum class image_type { simple, sliced, filled };
enum class fill_method { horizontal, vertical, radial_360 };
// Where filling starts: left/bottom (0) or right/top (1) for linear fills; for the radial fill
// 0 bottom, 1 right, 2 top, 3 left.
using fill_origin = int;

class image : public graphic {
public:
    std::shared_ptr<const gfx::sprite> sprite; // none: a plain colour rectangle
    image_type type = image_type::simple;
    fill_method method = fill_method::horizontal;
    fill_origin origin = 0;
    float fill_amount = 1.0f;
    bool fill_clockwise = true;
    bool preserve_aspect = false;

    void draw(const draw_context& context) override;
    // The sprite's size in pixels (0 without a sprite).
    glm::vec2 sprite_size() const;

private:
    void draw_sliced(const draw_context& context, glm::vec4 uv, gfx::color32 color);
    void draw_filled(const draw_context& context, glm::vec4 uv, gfx::color32 color);
};

enum class text_overflow { wrap, overflow };

class text : public graphic {
public:
    std::string value;
    std::shared_ptr<font> face;
    float font_size = 40;
    text_anchor alignment = text_anchor::upper_left;
    text_overflow horizontal_overflow = text_overflow::wrap;
    float line_spacing = 1.0f;

    text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }

    void draw(const draw_context& context) override;
    // The width the text wants unwrapped and the height it needs wrapped to its rectangle's width.
    float preferred_width();
    float preferred_height();
    // The last layout (in the rectangle's space), for tests and tools.
    const text_layout_result& layout();
    text_style style() const;

private:
    bool refresh(); // false when no font can be had
    static inline bool s_font_failed = false;
    std::string m_decoded_from;
    std::u32string m_code_points;
    text_layout_result m_layout;
    text_style m_layout_style;
    glm::vec2 m_layout_size{-1.0f};
    const font* m_layout_font = nullptr;
    bool m_layout_valid = false;
};

// The font every text of the game uses unless its template names another.
inline constexpr const char* default_font_path = "fonts/PTSans/PTC75F";

} // namespace engine::ui

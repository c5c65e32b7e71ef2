// Laying out one text in a rectangle: line breaking (explicit and word wrap), kerning, alignment,
// and the preferred size. Pure computation on font metrics: no drawing, no GL.
#pragma once
#include "engine/ui/font.hpp"

#include <string_view>
#include <vector>

namespace engine::ui {

enum class text_anchor {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right,
};

struct text_style {
    float size = 40; // font size in canvas units
    text_anchor alignment = text_anchor::upper_left;
    bool wrap = true;       // break lines that are wider than the rectangle
    float line_spacing = 1; // multiple of the font's line height
};

// A glyph's pen position on its baseline, in the rectangle's space: origin at its lower-left corner, y up.
struct placed_glyph {
    std::uint32_t glyph = 0;
    float x = 0;
    float y = 0;
};

struct text_layout_result {
    std::vector<placed_glyph> glyphs; // drawable glyphs only (spaces and line breaks are left out)
    int lines = 0;
    float width = 0;  // the widest line
    float height = 0; // from the first line's ascender to the last line's descender
};

// Lays `text` out in a rectangle of `width` x `height`; `out` is reused to avoid allocations.
void layout_text(const font& f, std::u32string_view text, const text_style& style, float width, float height,
                 text_layout_result& out);

// The size the text wants: the width of its longest line without wrapping, and the height it
// takes when wrapped to `width` (or unwrapped when the style does not wrap).
float preferred_width(const font& f, std::u32string_view text, const text_style& style);
float preferred_height(const font& f, std::u32string_view text, const text_style& style, float width);

} // namespace engine::ui

// Greedy word wrapping over em-unit advances and kerning pairs; alignment per line and per block.
#include "engine/ui/text_layout.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

// Widths stay in em units so that they can be compared and summed before the font size is applied.
struct line_range {
    size_t begin = 0, end = 0; // [begin, end) into the text, trailing blanks included
    float width = 0;           // in em units, trailing blanks excluded
};

bool is_blank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Width in em units of text[begin, end) without trailing blanks.
float measure(const font& f, std::u32string_view text, size_t begin, size_t end)
{
    while (end > begin && is_blank(text[end - 1])) --end;
    float pen = 0;
    // Glyph index 0 stands for no predecessor at the start of a range, as in break_lines and
    // layout_text; the three must add up advances alike or alignment would drift from the measured
    // width.
    std::uint32_t prev = 0;
    for (size_t i = begin; i < end; ++i) {
        const std::uint32_t g = f.glyph_index(text[i]);
        pen += f.kerning(prev, g) + f.metrics(g).advance;
        prev = g;
    }
    return pen;
}

// Splits at newlines first, then wraps each paragraph greedily. With advances of 0.5 em, size 40
// and width 100, the limit is 2.5 em: "ab cdef" overflows at "e", falls back to the blank and
// becomes "ab " and "cdef".
void break_lines(const font& f, std::u32string_view text, float size, bool wrap, float width,
                 std::vector<line_range>& lines)
{
    lines.clear();
    // The small slack keeps rounding from wrapping a line that fits exactly.
    const float limit = width / size + 1e-4f;
    size_t para = 0;
    // The comparison includes text.size(), so a text ending in a newline gets a last empty line.
    while (para <= text.size()) {
        size_t para_end = text.find(U'\n', para);
        if (para_end == std::u32string_view::npos) para_end = text.size();
        size_t i = para;
        do {
            size_t j = i, last_break = i;
            float pen = 0;
            std::uint32_t prev = 0;
            for (; j < para_end; ++j) {
                const char32_t c = text[j];
                const std::uint32_t g = f.glyph_index(c);
                const float step = f.kerning(prev, g) + f.metrics(g).advance;
                // Blanks never trigger a break and may hang past the limit. The test j > i keeps
                // at least one character on a line, so the loop advances even when a single glyph
                // is wider than the limit.
                if (wrap && width > 0 && !is_blank(c) && j > i && pen + step > limit) break;
                pen += step;
                prev = g;
                if (is_blank(c)) last_break = j + 1;
            }
            size_t end = j;
            // Without a blank to fall back to, the word is cut at j.
            if (j < para_end && last_break > i) end = last_break;
            lines.push_back({i, end, measure(f, text, i, end)});
            i = end;
            if (i < para_end && i > para)
                while (i < para_end && is_blank(text[i])) ++i;
        } while (i < para_end);
        para = para_end + 1;
    }
}

// Scratch storage kept between calls to reuse its memory. break_lines overwrites it, so its
// contents hold only until the next call on the same thread.
thread_local std::vector<line_range> t_lines;

// The first line takes ascender minus descender, and each further line adds one scaled line step.
// With 0.9, -0.2, a line height of 1.2, size 40 and spacing 1, three lines need 44 + 2 * 48 = 140.
float block_height(const font& f, const text_style& style, size_t lines)
{
    if (lines == 0) return 0;
    return (f.ascender() - f.descender()) * style.size +
           static_cast<float>(lines - 1) * f.line_height() * style.size * style.line_spacing;
}

} // namespace

void layout_text(const font& f, std::u32string_view text, const text_style& style, float width, float height,
                 text_layout_result& out)
{
    out.glyphs.clear();
    out.lines = 0;
    out.width = 0;
    out.height = 0;
    if (text.empty()) return;
    break_lines(f, text, style.size, style.wrap, width, t_lines);
    const float size = style.size;
    out.lines = static_cast<int>(t_lines.size());
    out.height = block_height(f, style, t_lines.size());
    for (const line_range& l : t_lines) out.width = std::max(out.width, l.width * size);

    // Relies on text_anchor being numbered row by row, three columns to a row: value 5 gives
    // column 2 and row 1, the right edge at middle height.
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    // y grows upwards from the rectangle's bottom. In a height of 100, a block of 60 has its top
    // at 100, 80 or 60 for rows 0, 1 and 2. A block taller than the rectangle runs over its edges;
    // nothing is cut here.
    float top = height;
    if (row == 1)
        top = height * 0.5f + out.height * 0.5f;
    else if (row == 2)
        top = out.height;
    float baseline = top - f.ascender() * size;
    const float line_step = f.line_height() * size * style.line_spacing;

    for (const line_range& l : t_lines) {
        const float line_width = l.width * size;
        float x = 0;
        if (column == 1)
            x = (width - line_width) * 0.5f;
        else if (column == 2)
            x = width - line_width;
        // Reset for each line, so no kerning is applied across a line break.
        std::uint32_t prev = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const char32_t c = text[i];
            const std::uint32_t g = f.glyph_index(c);
            x += f.kerning(prev, g) * size;
            // Blanks yield no glyph but still advance x and take part in kerning.
            if (!is_blank(c)) out.glyphs.push_back({g, x, baseline});
            x += f.metrics(g).advance * size;
            prev = g;
        }
        baseline -= line_step;
    }
}

float preferred_width(const font& f, std::u32string_view text, const text_style& style)
{
    // Wrapping is off, yet newlines still split the text, so the result is the widest paragraph.
    break_lines(f, text, style.size, false, 0, t_lines);
    float widest = 0;
    for (const line_range& l : t_lines) widest = std::max(widest, l.width);
    return text.empty() ? 0 : widest * style.size;
}

float preferred_height(const font& f, std::u32string_view text, const text_style& style, float width)
{
    // break_lines returns one empty line for an empty text, which would otherwise count as a full
    // line's height.
    if (text.empty()) return 0;
    break_lines(f, text, style.size, style.wrap, width, t_lines);
    return block_height(f, style, t_lines.size());
}

} // namespace engine::ui

// Fonts for UI text: FreeType faces, unhinted metrics and kerning for layout, and a glyph atlas
// that rasterises hinted glyphs on demand at the pixel size they are drawn at. Works without any GL context: the atlas
// is a CPU bitmap that the draw pass uploads when its version changes. DOES NOT lay out text (text_layout.hpp does).
#pragma once
#include "engine/gfx/texture.hpp"
#include "engine/ui/gpos_kerning.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::ui {

struct font_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Layout metrics of one glyph in em units (1 = the font size).
struct glyph_metrics {
    float advance = 0;
};

// Where a rasterised glyph sits in the atlas, and its box relative to the pen on the baseline,
// in em units (multiply by the font size) and in whole pixels of the size it was rasterised at.
struct atlas_glyph {
    int x = 0, y = 0, w = 0, h = 0; // pixel rectangle in the atlas, y from the top row
    float left = 0, top = 0;        // bitmap's top-left corner from the pen, y up
    float width = 0, height = 0;
    int pixel_left = 0, pixel_top = 0; // the same corner in pixels, for drawing pixel for pixel
    int pixel_size = 0;                // the size it was rasterised at
    int subpixel = 0;                  // which horizontal pen offset (raster_subpixel) it was drawn for
    bool empty = true;                 // nothing to draw (a space)
};

// One grey-scale page; glyphs of every pixel size share it.
struct glyph_atlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height coverage values, row 0 at the top
    std::uint64_t version = 0;        // grows whenever pixels change
};

class font {
public:
    // Loads a font resource by path without extension (".ttf" or ".otf"), e.g. "fonts/PTSans/PTC75F".
    // Fonts are shared: the same path gives the same font. Throws font_error (or missing_resource).
    static std::shared_ptr<font> load(std::string_view path);
    // A font from bytes in memory, for tests and tools.
    static std::shared_ptr<font> from_memory(std::string bytes, std::string name);

    ~font();
    font(const font&) = delete;
    font& operator=(const font&) = delete;

    const std::string& name() const { return m_name; }

    // Glyph index for a code point; 0 (the font's "missing" glyph) when the font has none.
    std::uint32_t glyph_index(char32_t code_point) const;
    bool has_glyph(char32_t code_point) const { return glyph_index(code_point) != 0; }

    // Em-unit metrics; unhinted, so layout does not depend on the screen's size.
    const glyph_metrics& metrics(std::uint32_t glyph) const;
    float kerning(std::uint32_t left, std::uint32_t right) const;
    float ascender() const { return m_ascender; }
    float descender() const { return m_descender; } // negative
    float line_height() const { return m_line_height; }

    // The glyph rasterised for text drawn `pixel_size` screen pixels high, its pen `subpixel`
    // steps of 1 / k_subpixels pixel right of a whole pixel. Small and middle sizes are
    // rasterised at exactly their rounded size, so that a text is drawn pixel for pixel with its
    // hinting intact; large ones, where a slight shrink cannot blur, round up to a few steps so
    // that the atlas stays small.
    const atlas_glyph& raster(std::uint32_t glyph, float pixel_size, int subpixel = 0);
    const glyph_atlas& atlas() const { return m_atlas; }
    static int raster_step(float pixel_size);
    static constexpr int k_subpixels = 3;
    // The largest size rasterised exactly; above it sizes go by steps.
    static constexpr int k_exact_sizes = 72;
    // Counts the times any atlas grew: texture coordinates taken before a growth are stale.
    static std::uint64_t atlas_growths() { return s_growths; }
    // The atlas as a texture (white, coverage in alpha). Its pixels follow the atlas when
    // sync_textures runs (the draw pass does, once at its end), not at every new glyph.
    const std::shared_ptr<gfx::texture>& atlas_texture();
    static void sync_textures();
    // True for a texture that is some font's atlas (its alpha is glyph coverage).
    static bool is_atlas_texture(const gfx::texture* texture);

private:
    font(std::string bytes, std::string name);
    bool place(int w, int h, int& x, int& y);
    atlas_glyph render(std::uint32_t glyph, int step, int subpixel);
    void grow();

    struct face_holder;
    std::unique_ptr<face_holder> m_face;
    std::string m_name;
    float m_ascender = 0, m_descender = 0, m_line_height = 0;
    mutable std::unordered_map<std::uint32_t, glyph_metrics> m_metrics;
    mutable std::unordered_map<std::uint64_t, float> m_kerning;
    gpos_kerning m_gpos;
    std::unordered_map<std::uint64_t, atlas_glyph> m_rasters;
    glyph_atlas m_atlas;
    int m_shelf_x = 0, m_shelf_y = 0, m_shelf_h = 0;
    int m_face_size = 0; // pixel size the face is currently set to
    void sync_texture();
    static inline std::uint64_t s_growths = 0;
    static std::vector<font*>& live_fonts();
    std::shared_ptr<gfx::texture> m_texture;
    std::uint64_t m_texture_version = 0;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decode_utf8(std::string_view text);
// The same into `out`, which keeps its capacity: a text that changes every frame (a counter)
// decodes without allocating once `out` has grown.
void decode_utf8(std::string_view text, std::u32string& out);

} // namespace engine::ui

// FreeType faces, em-unit metrics and kerning, and the shelf-packed glyph atlas.
#include "engine/ui/font.hpp"

#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine::ui {

namespace {

FT_Library library()
{
    static FT_Library s_library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw font_error("cannot start FreeType");
        return lib;
    }();
    return s_library;
}

// Rasterised sizes above the exact ones; a large text is drawn from the smallest step at least as
// large as it appears (and the largest when it is larger still).
constexpr std::array<int, 10> k_steps{80, 88, 96, 112, 128, 144, 160, 192, 224, 256};
constexpr int k_smallest = 4;
constexpr int k_padding = 1;
constexpr int k_max_atlas = 4096;

} // namespace

// The destructor's body closes the face before `bytes` is destroyed, the order FreeType needs.
struct font::face_holder {
    FT_Face face = nullptr;
    std::string bytes; // FreeType reads from this buffer for the face's whole life
    ~face_holder()
    {
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<font> font::load(std::string_view path)
{
    // Weak pointers let a font die with its last user; a dead entry is loaded again and
    // overwritten. An entry is written only once loading has succeeded.
    static std::map<std::string, std::weak_ptr<font>, std::less<>> s_loaded;
    if (auto it = s_loaded.find(path); it != s_loaded.end())
        if (auto alive = it->second.lock()) return alive;
    auto loaded = from_memory(res::read(path, {".ttf", ".otf"}), std::string(path));
    s_loaded[std::string(path)] = loaded;
    return loaded;
}

std::shared_ptr<font> font::from_memory(std::string bytes, std::string name)
{
    return std::shared_ptr<font>(new font(std::move(bytes), std::move(name)));
}

font::font(std::string bytes, std::string name) : m_face(std::make_unique<face_holder>()), m_name(std::move(name))
{
    // Moved to its final place before its address is taken, as FreeType keeps the pointer.
    m_face->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const FT_Byte*>(m_face->bytes.data());
    if (FT_New_Memory_Face(library(), data, static_cast<FT_Long>(m_face->bytes.size()), 0, &m_face->face) != 0)
        throw font_error("cannot read font " + m_name);
    FT_Face face = m_face->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) throw font_error("font " + m_name + " is not scalable");
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Metrics are kept in ems, so they hold for every size. With 1000 units per em, an ascender of
    // 800 and a descender of -200 give 0.8 and -0.2, and a line height that is not positive is
    // replaced by 0.8 - (-0.2) = 1.0.
    const float em = static_cast<float>(face->units_per_EM);
    m_ascender = static_cast<float>(face->ascender) / em;
    m_descender = static_cast<float>(face->descender) / em;
    m_line_height = static_cast<float>(face->height) / em;
    if (m_line_height <= 0) m_line_height = m_ascender - m_descender;

    // Kerning pairs from GPOS when the font has them there: its legacy "kern" table (all that
    // FT_Get_Kerning reads) may leave whole scripts out.
    FT_ULong gpos_length = 0;
    // The first call, without a buffer, asks for the table's length; the second reads it. If
    // either fails, kerning() can still turn to FT_Get_Kerning.
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &gpos_length) == 0 && gpos_length > 0) {
        std::vector<std::uint8_t> table(gpos_length);
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &gpos_length) == 0)
            m_gpos = gpos_kerning(std::move(table));
    }

    m_atlas.width = 1024;
    m_atlas.height = 512;
    m_atlas.pixels.assign(static_cast<size_t>(m_atlas.width * m_atlas.height), 0);
    // Registered last: a constructor that throws runs no destructor, so an entry made earlier
    // would dangle.
    live_fonts().push_back(this);
}

font::~font()
{
    auto& fonts = live_fonts();
    fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
}

std::uint32_t font::glyph_index(char32_t code_point) const
{
    return FT_Get_Char_Index(m_face->face, static_cast<FT_ULong>(code_point));
}

// Advances are read in font units and divided by the em: 1024 of 2048 units is 0.5, or 10 pixels
// at size 20. A glyph that fails to load is cached with default metrics.
const glyph_metrics& font::metrics(std::uint32_t glyph) const
{
    if (auto it = m_metrics.find(glyph); it != m_metrics.end()) return it->second;
    glyph_metrics m;
    FT_Face face = m_face->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        m.advance = static_cast<float>(face->glyph->metrics.horiAdvance) / static_cast<float>(face->units_per_EM);
    return m_metrics.emplace(glyph, m).first->second;
}

// GPOS data, when present, answers for every pair; the "kern" table is asked only without it.
// Glyph 0, the missing glyph, never kerns. Pairs are ordered: the left glyph fills the key's upper
// 32 bits, so (3, 5) and (5, 3) are cached separately.
float font::kerning(std::uint32_t left, std::uint32_t right) const
{
    if ((m_gpos.empty() && !FT_HAS_KERNING(m_face->face)) || left == 0 || right == 0) return 0;
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    if (auto it = m_kerning.find(key); it != m_kerning.end()) return it->second;
    FT_Vector k{0, 0};
    if (!m_gpos.empty())
        k.x = m_gpos.pair(left, right);
    else
        FT_Get_Kerning(m_face->face, left, right, FT_KERNING_UNSCALED, &k);
    const float value = static_cast<float>(k.x) / static_cast<float>(m_face->face->units_per_EM);
    m_kerning.emplace(key, value);
    return value;
}

int font::raster_step(float pixel_size)
{
    // NaN fails every comparison and would otherwise fall through to the largest step.
    if (std::isnan(pixel_size) || pixel_size < static_cast<float>(k_smallest)) return k_smallest;
    if (pixel_size < static_cast<float>(k_exact_sizes) + 0.5f) return static_cast<int>(std::lround(pixel_size));
    // Past the exact sizes the next step up is taken: 100 gives 112, while 300, beyond the last
    // step, gives 256.
    for (int step : k_steps)
        if (static_cast<float>(step) >= pixel_size) return step;
    return k_steps.back();
}

// Only the height doubles, so each row keeps its offset and the glyphs their pixel positions.
// Their normalised v coordinates do change, and the count in s_growths marks that.
void font::grow()
{
    const int new_height = m_atlas.height * 2;
    m_atlas.pixels.resize(static_cast<size_t>(m_atlas.width * new_height), 0);
    m_atlas.height = new_height;
    ++s_growths;
}

// Packs from left to right on shelves as high as their tallest glyph; space is not given back. The
// first glyph, 10 by 12, lands at (1, 1) and the next starts at x = 12, leaving column 11 empty.
// Returns false when the glyph is too wide or the atlas would pass k_max_atlas.
bool font::place(int w, int h, int& x, int& y)
{
    if (w + 2 * k_padding > m_atlas.width) return false;
    if (m_shelf_x + w + k_padding > m_atlas.width) {
        m_shelf_y += m_shelf_h + k_padding;
        m_shelf_x = 0;
        m_shelf_h = 0;
    }
    while (m_shelf_y + h + 2 * k_padding > m_atlas.height) {
        if (m_atlas.height * 2 > k_max_atlas) return false;
        grow();
    }
    x = m_shelf_x + k_padding;
    y = m_shelf_y + k_padding;
    m_shelf_x += w + k_padding;
    m_shelf_h = std::max(m_shelf_h, h + k_padding);
    return true;
}

const atlas_glyph& font::raster(std::uint32_t glyph, float pixel_size, int subpixel)
{
    const int step = raster_step(pixel_size);
    subpixel = std::clamp(subpixel, 0, k_subpixels - 1);
    // Size and pen offset share the upper half of the key, the glyph index has the lower. As pen
    // is below k_subpixels, no two pairs meet: with four offsets, size 20 pen 3 gives 83 and size
    // 21 pen 0 gives 84.
    auto key_of = [&](int pen) { return (static_cast<std::uint64_t>(step * k_subpixels + pen) << 32) | glyph; };
    if (auto it = m_rasters.find(key_of(subpixel)); it != m_rasters.end()) return it->second;
    // Every pen offset of a glyph is made the first time any is asked for: a number that changes
    // or moves in a steady frame then finds its glyphs made, as it did before pens had fractions
    // (only texts drawn pixel for pixel, at the exact sizes, ask for other offsets than 0).
    const int pens = step <= k_exact_sizes ? k_subpixels : 1;
    for (int pen = 0; pen < pens; ++pen)
        if (!m_rasters.contains(key_of(pen))) m_rasters.emplace(key_of(pen), render(glyph, step, pen));
    if (auto it = m_rasters.find(key_of(subpixel)); it != m_rasters.end()) return it->second;
    return m_rasters.emplace(key_of(subpixel), render(glyph, step, subpixel)).first->second;
}

// Returns a default atlas_glyph for an empty bitmap, such as a space, and when loading or placing
// fails; raster() caches that result as well, so it is not tried again.
atlas_glyph font::render(std::uint32_t glyph, int step, int subpixel)
{
    atlas_glyph out;
    FT_Face face = m_face->face;
    if (m_face_size != step) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(step));
        m_face_size = step;
    }
    // The font's own hinting (which FreeType applies in the vertical only) snaps heights to whole
    // pixels and keeps the dot of "i" and the dots of "ё" a clear row above the letter down to
    // 11 px, where the auto-hinter's light mode lets them run into it. Nothing moves sideways, so
    // the unhinted advances of the layout still hold and the pen may sit between pixels: the
    // outline is shifted by the pen's fraction before it is rendered rather than the bitmap being
    // resampled after.
    const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_NORMAL) == 0;
    // Outline coordinates are in 64ths of a pixel: with four offsets, subpixel 1 shifts by 16, a
    // quarter pixel.
    if (loaded && subpixel > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Translate(&face->glyph->outline, subpixel * 64 / k_subpixels, 0);
    if (loaded && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int w = static_cast<int>(bm.width);
        const int h = static_cast<int>(bm.rows);
        int x = 0, y = 0;
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && place(w, h, x, y)) {
            for (int row = 0; row < h; ++row) {
                const std::uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                std::copy(src, src + w, m_atlas.pixels.begin() + static_cast<ptrdiff_t>((y + row) * m_atlas.width + x));
            }
            ++m_atlas.version;
            // Turns pixels into ems, so one raster can serve other sizes: 10 pixels at step 20 are
            // 0.5 em, which is 20 pixels at size 40.
            const float s = 1.0f / static_cast<float>(step);
            out = atlas_glyph{x,
                              y,
                              w,
                              h,
                              static_cast<float>(face->glyph->bitmap_left) * s,
                              static_cast<float>(face->glyph->bitmap_top) * s,
                              static_cast<float>(w) * s,
                              static_cast<float>(h) * s,
                              face->glyph->bitmap_left,
                              face->glyph->bitmap_top,
                              step,
                              subpixel,
                              false};
        } else if (w > 0 && h > 0) {
            engine::log::warning("font " + m_name + ": glyph atlas is full");
        }
    }
    return out;
}

std::vector<font*>& font::live_fonts()
{
    static std::vector<font*> s_fonts;
    return s_fonts;
}

const std::shared_ptr<gfx::texture>& font::atlas_texture()
{
    // Made on first use; glyphs added later reach the texture through sync_textures().
    if (!m_texture) sync_texture();
    return m_texture;
}

void font::sync_textures()
{
    for (font* f : live_fonts())
        if (f->m_texture && f->m_texture_version != f->m_atlas.version) f->sync_texture();
}

bool font::is_atlas_texture(const gfx::texture* texture)
{
    const auto& fonts = live_fonts();
    // Null is ruled out first, or plain colour would match a font that has no texture yet.
    return texture &&
           std::any_of(fonts.begin(), fonts.end(), [&](const font* f) { return f->m_texture.get() == texture; });
}

void font::sync_texture()
{
    gfx::image picture;
    picture.width = m_atlas.width;
    picture.height = m_atlas.height;
    picture.pixels.assign(static_cast<size_t>(m_atlas.width) * static_cast<size_t>(m_atlas.height) * 4, 255);
    // Colour is white everywhere and the coverage goes into alpha: 128 becomes (255, 255, 255,
    // 128).
    for (size_t i = 0; i < m_atlas.pixels.size(); ++i) picture.pixels[i * 4 + 3] = m_atlas.pixels[i];
    if (!m_texture)
        m_texture = std::make_shared<gfx::texture>(std::move(picture), gfx::texture_options{}, "glyphs:" + m_name);
    else
        m_texture->replace(std::move(picture));
    m_texture_version = m_atlas.version;
}

std::u32string decode_utf8(std::string_view text)
{
    std::u32string out;
    decode_utf8(text, out);
    return out;
}

// Malformed input gives U+FFFD and a step of one byte, so decoding picks up again at the next
// valid start. The bytes D1 91 of "ё" give 0x11 << 6 | 0x11 = 0x451.
void decode_utf8(std::string_view text, std::u32string& out)
{
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here: a final E2 82 gives two U+FFFD,
        // one per byte.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point each length may carry: C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        static constexpr char32_t k_min[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < k_min[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

} // namespace engine::ui

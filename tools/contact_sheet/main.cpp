// contact_sheet: lays every picture under a resources folder on one PNG for review: each sheet's
// rectangles one by one, every other PNG whole, each on a checkerboard with its name below.
// Usage: contact_sheet RESOURCES OUT.png [--only SUBSTRING] [--cell PIXELS]
// Exits with 1 (after writing the sheet) when a rectangle lies outside its picture, and names it;
// a ".sprites" file that does not parse stops it at once.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "sprite_pack/sprite_list.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

struct rgba_image {
    int width = 0, height = 0;
    std::vector<unsigned char> px;
    // Pixels are stored row by row from the top, four bytes each. Nothing is range-checked here,
    // so a caller must keep x below width and y below height. The cast makes the multiplication
    // run in size_t rather than int.
    unsigned char* at(int x, int y) { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
};

// One picture to show. The rectangle is in pixels of `file`; a loose picture uses 0, 0 and its
// full size, so drawing needs no second case. Layout starts a new header whenever `group` differs
// from the previous entry's.
struct entry {
    std::string group; // the sheet, or the folder of loose pictures, relative to the resources
    std::string label; // the rectangle's name, or the file's
    std::string note;  // size and 9-slice border
    fs::path file;
    int x = 0, y = 0, w = 0, h = 0;
};

// Owns both FreeType handles and releases them in its destructor, so an instance must not be
// copied. One painter serves one pixel size.
class text_painter {
public:
    text_painter(const fs::path& font, int pixels)
    {
        // FreeType returns non-zero on failure, and the || opens the face only once the library is
        // up.
        if (FT_Init_FreeType(&m_library) || FT_New_Face(m_library, font.c_str(), 0, &m_face))
            throw std::runtime_error("cannot load font " + font.string());
        FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixels));
    }
    ~text_painter()
    {
        // The face goes first because it belongs to the library, which frees whatever faces
        // remain.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    // Draws ASCII text (names and sizes) with its baseline at y, clipped to max_width; returns the advance.
    int draw(rgba_image& img, int x, int y, const std::string& text, int max_width, unsigned char shade)
    {
        int pen = 0;
        for (char c : text) {
            // A character that cannot be loaded is left out without moving the pen. FT_LOAD_RENDER
            // yields the grey coverage bitmap read below.
            if (FT_Load_Char(m_face, static_cast<unsigned char>(c), FT_LOAD_RENDER)) continue;
            const auto* g = m_face->glyph;
            // Advances are in 1/64 pixel, so 640 >> 6 is 10 pixels. The first character that does
            // not fit ends the text; later, narrower ones are not tried.
            if (pen + (g->advance.x >> 6) > max_width) break;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = x + pen + g->bitmap_left + static_cast<int>(col);
                    // bitmap_top counts upwards from the baseline while image rows grow downwards,
                    // hence the subtraction.
                    const int py = y - g->bitmap_top + static_cast<int>(row);
                    if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
                    // Rows are pitch bytes apart, which can be more than the bitmap's width.
                    const float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.f;
                    auto* p = img.at(px, py);
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(p[k] * (1 - a) + shade * a);
                }
            pen += static_cast<int>(g->advance.x >> 6);
        }
        return pen;
    }

private:
    FT_Library m_library{};
    FT_Face m_face{};
};

struct loaded {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

loaded load(const fs::path& file)
{
    int w, h, n;
    // The final 4 asks for RGBA whatever the file holds, so the size below can rely on four bytes
    // per pixel; n only receives the file's own channel count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot read " + file.string());
    loaded l{w, h, std::vector<unsigned char>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return l;
}

// Draws the rectangle (sx, sy, sw, sh) of src into the cell at (cx, cy), scaled down to fit `box`
// (never up), centred, blended over what is there.
void blit_fit(rgba_image& dst, const loaded& src, const entry& e, int cx, int cy, int box)
{
    // A 256x64 rectangle in a box of 128 gets scale 0.5, becomes 128x32 and starts 48 pixels below
    // cy.
    const float scale = std::min(1.f, static_cast<float>(box) / static_cast<float>(std::max(e.w, e.h)));
    // The minimum of 1 keeps thin pictures visible: 1000x2 in a box of 128 would otherwise round
    // to a height of 0.
    const int dw = std::max(1, static_cast<int>(std::lround(e.w * scale)));
    const int dh = std::max(1, static_cast<int>(std::lround(e.h * scale)));
    const int ox = cx + (box - dw) / 2, oy = cy + (box - dh) / 2;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Box filter over the source pixels that this destination pixel covers.
            const int x0 = e.x + static_cast<int>(x / scale),
                      x1 = std::max(x0 + 1, e.x + static_cast<int>((x + 1) / scale));
            // At scale 0.5, destination row 3 covers source rows 6 and 7 of the rectangle. The
            // lower limit of y0 + 1 gives each destination row at least one source row to look at.
            const int y0 = e.y + static_cast<int>(y / scale),
                      y1 = std::max(y0 + 1, e.y + static_cast<int>((y + 1) / scale));
            float acc[4] = {0, 0, 0, 0};
            int count = 0;
            // Stopping at the rectangle's edge keeps neighbouring pictures of the same sheet from
            // bleeding in.
            for (int yy = y0; yy < std::min(y1, e.y + e.h); ++yy)
                for (int xx = x0; xx < std::min(x1, e.x + e.w); ++xx) {
                    const auto* p = &src.px[(static_cast<size_t>(yy) * src.w + xx) * 4];
                    const float a = p[3] / 255.f;
                    // Colour is weighted by alpha so that the hidden colour of transparent pixels
                    // does not tint edges. One opaque red and one clear pixel sum to red 255 and
                    // alpha 1, giving pure red at half opacity below.
                    for (int k = 0; k < 3; ++k) acc[k] += p[k] * a;
                    acc[3] += a;
                    ++count;
                }
            // A rectangle with zero width or height still gets a one-pixel destination side but
            // gathers nothing; skipping it avoids dividing by zero.
            if (!count) continue;
            auto* q = dst.at(ox + x, oy + y);
            const float a = acc[3] / count;
            for (int k = 0; k < 3; ++k) {
                const float c = acc[3] > 0 ? acc[k] / acc[3] : 0;
                q[k] = static_cast<unsigned char>(q[k] * (1 - a) + c * a);
            }
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: contact_sheet RESOURCES OUT.png [--only SUBSTRING] [--cell PIXELS]\n";
        return 2;
    }
    try {
        const fs::path root = argv[1];
        const std::string out = argv[2];
        std::string only;
        int box = 128;
        for (int i = 3; i + 1 < argc; i += 2) {
            const std::string flag = argv[i];
            if (flag == "--only")
                only = argv[i + 1];
            else if (flag == "--cell")
                box = std::clamp(std::stoi(argv[i + 1]), 32, 1024);
            else
                throw std::runtime_error("unknown option " + flag);
        }
        std::vector<fs::path> files;
        for (const auto& f : fs::recursive_directory_iterator(root))
            if (f.is_regular_file() && f.path().extension() == ".png") files.push_back(f.path());
        // Directory iteration has no defined order; sorting makes the sheet repeatable.
        std::sort(files.begin(), files.end());

        std::vector<entry> entries;
        for (const auto& file : files) {
            // --only is matched against this relative path without extension, not against the
            // names of rectangles inside a sheet.
            const std::string path = fs::relative(file, root).replace_extension().generic_string();
            if (!only.empty() && path.find(only) == std::string::npos) continue;
            auto list = file;
            list.replace_extension(".sprites");
            // A list of the same name beside the PNG marks it as a sheet, with one entry per
            // rectangle.
            if (fs::exists(list)) {
                for (const auto& r : art::read_sprite_list(list.string())) {
                    std::string note = std::to_string(r.width) + "x" + std::to_string(r.height);
                    if (r.has_border)
                        note += " 9:" + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
                                std::to_string(r.right) + "," + std::to_string(r.top);
                    entries.push_back({path, r.name, note, file, r.x, r.y, r.width, r.height});
                }
            } else {
                int w, h, n;
                // Only the size is needed for layout, so the pixels are not decoded yet.
                if (!stbi_info(file.c_str(), &w, &h, &n)) throw std::runtime_error("cannot read " + file.string());
                // Loose pictures share a row per folder.
                const auto folder = fs::relative(file.parent_path(), root).generic_string() + "/";
                entries.push_back(
                    {folder, file.stem().string(), std::to_string(w) + "x" + std::to_string(h), file, 0, 0, w, h});
            }
        }
        if (entries.empty()) throw std::runtime_error("no pictures found under " + root.string());

        // The extra 40 pixels of height hold the two text lines under the picture. With the
        // default box of 128, cells are 144x168 and 12 fit in a row.
        const int cell_w = box + 16, cell_h = box + 40, header = 30, columns = std::max(1, 1800 / cell_w);
        // Lay out: a header row whenever the file changes, then cells in rows.
        int y = 8, col = 0;
        std::string group;
        struct placed {
            size_t entry;
            int x, y;
        };
        std::vector<placed> cells;
        std::vector<std::pair<std::string, int>> headers;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].group != group) {
                // Closes a part-filled row. When col is 0 the last row was already closed on
                // filling up, and advancing again would leave a blank one.
                if (col) y += cell_h;
                col = 0;
                group = entries[i].group;
                headers.emplace_back(group, y);
                y += header;
            }
            cells.push_back({i, 8 + col * cell_w, y});
            if (++col == columns) {
                col = 0;
                y += cell_h;
            }
        }
        if (col) y += cell_h;

        rgba_image sheet{8 + columns * cell_w + 8, y + 8, {}};
        // Filling with 255 makes the sheet opaque; the loop then sets just the colour bytes, and
        // later drawing leaves alpha alone.
        sheet.px.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
        for (int i = 0; i < sheet.width * sheet.height; ++i) {
            sheet.px[i * 4] = 14;
            sheet.px[i * 4 + 1] = 17;
            sheet.px[i * 4 + 2] = 24;
        }
        // The font comes from the resources folder itself, so the run fails if RESOURCES lacks it.
        text_painter big(root / "fonts/PTSans/PTC75F.ttf", 18), small(root / "fonts/PTSans/PTC75F.ttf", 13);
        for (const auto& [name, hy] : headers) big.draw(sheet, 10, hy + 21, name, sheet.width - 20, 235);

        // Cells keep the entries' order, where rectangles of one file are adjacent, so each
        // picture is decoded once and one is held at a time.
        fs::path current;
        loaded picture;
        int problems = 0;
        for (const auto& c : cells) {
            const auto& e = entries[c.entry];
            if (e.file != current) {
                picture = load(e.file);
                current = e.file;
            }
            // The checkerboard must come before the picture, which is blended over it.
            for (int yy = 0; yy < box; ++yy)
                for (int xx = 0; xx < box; ++xx) {
                    auto* p = sheet.at(c.x + xx, c.y + yy);
                    const unsigned char v = ((xx / 8 + yy / 8) % 2) ? 58 : 44;
                    p[0] = v;
                    p[1] = v;
                    p[2] = static_cast<unsigned char>(v + 8);
                }
            // blit_fit does not compare the rectangle with the picture's size, so one reaching
            // past the right or bottom edge is marked instead of drawn. The run goes on, so one
            // pass reports them all.
            if (e.x + e.w > picture.w || e.y + e.h > picture.h) {
                small.draw(sheet, c.x + 4, c.y + box / 2, "OUT OF SHEET", box - 8, 255);
                std::cerr << "contact_sheet: " << e.group << ": " << e.label << " lies outside the " << picture.w << "x"
                          << picture.h << " picture\n";
                ++problems;
            } else {
                blit_fit(sheet, picture, e, c.x, c.y, box);
            }
            small.draw(sheet, c.x, c.y + box + 15, e.label, cell_w - 4, 240);
            small.draw(sheet, c.x, c.y + box + 31, e.note, cell_w - 4, 150);
        }
        if (!stbi_write_png(out.c_str(), sheet.width, sheet.height, 4, sheet.px.data(), sheet.width * 4))
            throw std::runtime_error("cannot write " + out);
        std::cout << "contact_sheet: " << entries.size() << " pictures from " << files.size() << " files -> " << out
                  << '\n';
        if (problems) return 1;
    } catch (const std::exception& e) {
        std::cerr << "contact_sheet: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

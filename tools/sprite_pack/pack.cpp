// Sheet packing with stb_rect_pack's skyline packer.
#include "sprite_pack/pack.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace art {
namespace {

// Places every rectangle in a width x unbounded area; returns the height used, or -1.
int try_pack(std::vector<stbrp_rect>& rects, int width, int max_height)
{
    stbrp_context context;
    // With at least as many nodes as the width in pixels, stb_rect_pack cannot run out of them or
    // round widths up. The context points into this vector, so it has to live until packing ends.
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_init_target(&context, width, max_height, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    // The result is zero unless every rectangle was placed, so a partial packing counts as a
    // failure.
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return -1;
    int used = 0;
    for (const auto& r : rects) used = std::max(used, r.y + r.h);
    return used;
}

} // namespace

sheet pack_sprites(const std::vector<pack_input>& inputs, int extrude, int gap, int max_width)
{
    std::set<std::string> names;
    for (const auto& in : inputs) {
        if (!names.insert(in.name).second) throw std::runtime_error("two sprites named " + in.name);
        if (in.picture.width <= 0 || in.picture.height <= 0) throw std::runtime_error("empty sprite " + in.name);
    }
    // The frame counts on both sides but the gap once, to the right and below. With 2 and 2 the
    // margin is 6, so a 100 by 30 picture reserves 106 by 36.
    const int margin = extrude * 2 + gap;
    std::vector<stbrp_rect> rects(inputs.size());
    int width = 64;
    int height = -1;
    for (;; width *= 2) {
        if (width > max_width)
            throw std::runtime_error("sprites do not fit a sheet " + std::to_string(max_width) + " wide");
        // Filled again for each width because the packer writes into the rectangles. It hands them
        // back in the order given, so rects[i] still belongs to inputs[i].
        for (size_t i = 0; i < inputs.size(); ++i)
            rects[i] = stbrp_rect{
                static_cast<int>(i), inputs[i].picture.width + margin, inputs[i].picture.height + margin, 0, 0, 0};
        height = try_pack(rects, width, max_width * 4);
        // A packing 70 high at width 64 is rejected and 128 is tried next. Only the widest sheet
        // may be taller than it is wide.
        if (height >= 0 && height <= width) break;
        if (height >= 0 && width == max_width) break;
    }
    // Rounds up to a multiple of 4: 37 becomes 40, and the 0 of an empty list becomes 4.
    height = std::max(4, (height + 3) / 4 * 4);

    sheet out;
    out.picture.width = width;
    out.picture.height = height;
    out.picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto& in = inputs[i];
        const auto& src = in.picture;
        // Skips the frame, so the listed rectangle covers the picture alone.
        const int x0 = rects[i].x + extrude, y0 = rects[i].y + extrude;
        for (int y = -extrude; y < src.height + extrude; ++y) {
            // Clamping makes the frame: rows -2 and -1 read row 0, and rows past the end read the
            // last one. Corners repeat the corner pixel.
            const int sy = std::clamp(y, 0, src.height - 1);
            for (int x = -extrude; x < src.width + extrude; ++x) {
                const int sx = std::clamp(x, 0, src.width - 1);
                const auto* p = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
                auto* q = &out.picture.rgba[(static_cast<size_t>(y0 + y) * width + (x0 + x)) * 4];
                std::copy(p, p + 4, q);
            }
        }
        sprite_rect r{in.name, x0, y0, src.width, src.height, in.has_border, in.left, in.bottom, in.right, in.top};
        out.rects.push_back(r);
    }
    return out;
}

} // namespace art

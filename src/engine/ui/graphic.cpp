// Quads for images (simple, nine-sliced, filled) and texts, and the draw list's batching.
#include "engine/ui/graphic.hpp"

#include "engine/device/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

void draw_list::add_quad(const std::shared_ptr<gfx::texture>& texture, const rect2* clip, const ui_vertex (&corners)[4])
{
    const bool clipped = clip != nullptr;
    if (clipped) {
        // Wholly outside its mask (a long list scrolled away): nothing to send.
        glm::vec2 lo = corners[0].position, hi = corners[0].position;
        for (const ui_vertex& v : corners) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        if (hi.x < clip->min.x || hi.y < clip->min.y || lo.x > clip->max().x || lo.y > clip->max().y) return;
    }
    if (batches.empty() || batches.back().texture != texture || batches.back().clipped != clipped ||
        (clipped && !(batches.back().clip == *clip))) {
        draw_batch b;
        b.texture = texture;
        b.clipped = clipped;
        if (clipped) b.clip = *clip;
        b.first_vertex = static_cast<std::uint32_t>(vertices.size());
        batches.push_back(b);
    }
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    batches.back().vertex_count += 4;
}

glm::vec4 graphic::drawn_color(float alpha) const
{
    // The tint multiplies alpha as well as colour, and the group alpha comes on top: a colour
    // alpha of 0.8, a tint alpha of 0.5 and a group alpha of 0.5 give 0.2.
    glm::vec4 c = color * m_tint;
    c.a *= alpha;
    return c;
}

rect_transform* graphic::rect() const
{
    return owner().get_component<rect_transform>();
}

void graphic::emit(const draw_context& context, const std::shared_ptr<gfx::texture>& texture, const rect2& r,
                   glm::vec4 uv, gfx::color32 color)
{
    auto at = [&](float x, float y) { return glm::vec2(context.world * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec2 lo = r.min, hi = r.max();
    const ui_vertex quad[4] = {
        {at(lo.x, lo.y), {uv.x, uv.y}, color},
        {at(lo.x, hi.y), {uv.x, uv.w}, color},
        {at(hi.x, hi.y), {uv.z, uv.w}, color},
        {at(hi.x, lo.y), {uv.z, uv.y}, color},
    };
    context.out->add_quad(texture, context.clip, quad);
}

// ---- image ---------------------------------------------------------------------------------

glm::vec2 image::sprite_size() const
{
    return sprite ? glm::vec2(sprite->pixels.width, sprite->pixels.height) : glm::vec2(0.0f);
}

void image::draw(const draw_context& context)
{
    const glm::vec4 c = drawn_color(context.alpha);
    if (c.a <= 0.0f) return;
    const gfx::color32 color = gfx::color32::from(c);
    glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    std::shared_ptr<gfx::texture> texture;
    if (sprite) {
        const glm::vec4 r = sprite->uv_rect();
        uv = glm::vec4(r.x, r.y, r.x + r.z, r.y + r.w);
        texture = sprite->texture;
    }
    switch (type) {
    case image_type::sliced:
        if (sprite && sprite->border != glm::vec4(0.0f)) {
            draw_sliced(context, uv, color);
            return;
        }
        break;
    case image_type::filled: draw_filled(context, uv, color); return;
    case image_type::simple: break;
    }
    rect2 r = context.rect;
    if (preserve_aspect && sprite && sprite->pixels.width > 0 && sprite->pixels.height > 0) {
        const float aspect = sprite->pixels.width / sprite->pixels.height;
        glm::vec2 size = r.size;
        if (size.x / std::max(size.y, 1e-6f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        r = {r.center() - size * 0.5f, size};
    }
    emit(context, texture, r, uv, color);
}

void image::draw_sliced(const draw_context& context, glm::vec4 uv, gfx::color32 color)
{
    // Borders keep their pixel size (one pixel per canvas unit) unless the rectangle is too small
    // for them, when they shrink in proportion.
    const glm::vec4 b = sprite->border; // left, bottom, right, top
    const rect2& r = context.rect;
    float sx = 1.0f, sy = 1.0f;
    if (b.x + b.z > r.size.x && b.x + b.z > 0) sx = r.size.x / (b.x + b.z);
    if (b.y + b.w > r.size.y && b.y + b.w > 0) sy = r.size.y / (b.y + b.w);
    const float xs[4] = {r.min.x, r.min.x + b.x * sx, r.max().x - b.z * sx, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + b.y * sy, r.max().y - b.w * sy, r.max().y};
    const float tw = static_cast<float>(sprite->texture ? sprite->texture->width() : 1);
    const float th = static_cast<float>(sprite->texture ? sprite->texture->height() : 1);
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            emit(context, sprite->texture, {{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}},
                 {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
}

void image::draw_filled(const draw_context& context, glm::vec4 uv, gfx::color32 color)
{
    const float amount = std::clamp(fill_amount, 0.0f, 1.0f);
    // Also a fill that is not a number (a ratio of nothing to nothing) draws nothing.
    if (!(amount > 0.0f)) return;
    const std::shared_ptr<gfx::texture> texture = sprite ? sprite->texture : nullptr;
    const rect2& r = context.rect;
    if (method != fill_method::radial_360) {
        const int axis = method == fill_method::horizontal ? 0 : 1;
        rect2 part = r;
        glm::vec4 part_uv = uv;
        const float length = r.size[axis] * amount;
        const float uv_length = (axis == 0 ? uv.z - uv.x : uv.w - uv.y) * amount;
        if (origin == 0) {
            part.size[axis] = length;
            (axis == 0 ? part_uv.z : part_uv.w) = (axis == 0 ? uv.x : uv.y) + uv_length;
        } else {
            part.min[axis] = r.max()[axis] - length;
            part.size[axis] = length;
            (axis == 0 ? part_uv.x : part_uv.y) = (axis == 0 ? uv.z : uv.w) - uv_length;
        }
        emit(context, texture, part, part_uv, color);
        return;
    }

    // Radial: a fan from the centre over the boundary points between the start and end angles,
    // with the rectangle's corners included so the edges stay straight. Each triangle is sent as a
    // quad whose last corner repeats its third.
    const glm::vec2 centre = r.center();
    const glm::vec2 half = r.size * 0.5f;
    constexpr float pi = 3.14159265358979f;
    const float start_angles[4] = {-pi / 2, 0.0f, pi / 2, pi}; // bottom, right, top, left
    const float start = start_angles[std::clamp(origin, 0, 3)];
    const float sweep = 2 * pi * amount * (fill_clockwise ? -1.0f : 1.0f);
    auto boundary = [&](float angle) {
        const glm::vec2 d(std::cos(angle), std::sin(angle));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    std::vector<float> angles{start};
    // Corner angles, walked in the fill's direction.
    const float corner_base = std::atan2(half.y, half.x);
    const float corners[4] = {corner_base, pi - corner_base, pi + corner_base, 2 * pi - corner_base};
    std::vector<float> inside;
    for (int turn = -1; turn <= 1; ++turn)
        for (float c : corners) {
            const float a = c + 2 * pi * static_cast<float>(turn);
            const float t = (a - start) / sweep;
            if (t > 0.0f && t < 1.0f) inside.push_back(a);
        }
    std::sort(inside.begin(), inside.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.insert(angles.end(), inside.begin(), inside.end());
    angles.push_back(start + sweep);
    auto uv_of = [&](glm::vec2 p) {
        const glm::vec2 f = (p - r.min) / glm::max(r.size, glm::vec2(1e-6f));
        return glm::vec2(glm::mix(uv.x, uv.z, f.x), glm::mix(uv.y, uv.w, f.y));
    };
    auto at = [&](glm::vec2 p) { return glm::vec2(context.world * glm::vec4(p, 0.0f, 1.0f)); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = boundary(angles[i]), b = boundary(angles[i + 1]);
        const ui_vertex quad[4] = {
            {at(centre), uv_of(centre), color},
            {at(a), uv_of(a), color},
            {at(b), uv_of(b), color},
            {at(b), uv_of(b), color},
        };
        context.out->add_quad(texture, context.clip, quad);
    }
}

// ---- text ----------------------------------------------------------------------------------

text_style text::style() const
{
    // A negative size from a template or an animation draws nothing rather than mirrored glyphs.
    return text_style{std::max(font_size, 0.0f), alignment, horizontal_overflow == text_overflow::wrap, line_spacing};
}

bool text::refresh()
{
    if (!face && !s_font_failed) {
        try {
            face = font::load(default_font_path);
        } catch (const std::exception& e) {
            // Said once; texts then draw nothing rather than stopping the game.
            s_font_failed = true;
            engine::log::error(std::string("texts cannot be drawn: ") + e.what());
        }
    }
    if (!face) {
        m_layout = {};
        return false;
    }
    if (value != m_decoded_from) {
        m_decoded_from = value;
        decode_utf8(value, m_code_points);
        m_layout_valid = false;
    }
    const rect_transform* r = rect();
    const glm::vec2 size = r ? r->laid_out_rect().size : glm::vec2(0.0f);
    const text_style s = style();
    if (!m_layout_valid || size != m_layout_size || face.get() != m_layout_font || s.size != m_layout_style.size ||
        s.alignment != m_layout_style.alignment || s.wrap != m_layout_style.wrap ||
        s.line_spacing != m_layout_style.line_spacing) {
        layout_text(*face, m_code_points, s, size.x, size.y, m_layout);
        m_layout_size = size;
        m_layout_style = s;
        m_layout_font = face.get();
        m_layout_valid = true;
    }
    return true;
}

const text_layout_result& text::layout()
{
    // The returned reference is to the cached member, so a later refresh can change what it shows.
    refresh();
    return m_layout;
}

float text::preferred_width()
{
    // Measured from the code points and not read from the cached layout, whose lines may be
    // wrapped to the rectangle.
    return refresh() ? engine::ui::preferred_width(*face, m_code_points, style()) : 0.0f;
}

float text::preferred_height()
{
    refresh();
    return m_layout.height;
}

void text::draw(const draw_context& context)
{
    const glm::vec4 c = drawn_color(context.alpha);
    if (c.a <= 0.0f || value.empty() || !refresh()) return;
    const gfx::color32 color = gfx::color32::from(c);
    // How many screen pixels one unit of the text's space covers, to rasterise at the size seen.
    const glm::mat4& world = context.world;
    const float pixels_per_unit = glm::length(glm::vec2(world[1]));
    const float size = style().size;
    const float pixel_size = size * pixels_per_unit;
    // An upright text rasterised at its own size is drawn pixel for pixel: each glyph's bitmap on
    // whole screen pixels, the baseline on a pixel row, the pen's fraction rendered into the glyph.
    // Resampling a bitmap between pixels is what blurs small text (the dot of "i" into its stem).
    const bool upright =
        std::abs(world[0][1]) < 1e-6f && std::abs(world[1][0]) < 1e-6f && world[0][0] > 0 && world[1][1] > 0;
    // A text scaled by a transform of its own (a button pressed in, a counter that pops) is drawn
    // from the glyphs of its resting size, scaled: an animation does not make new glyphs each frame.
    const float resting_size = size * canvas_scale(screen_size());
    const bool resting = std::abs(pixel_size - resting_size) <= 0.01f * resting_size;
    const float raster_size = resting ? pixel_size : resting_size;
    const bool pixel_for_pixel = upright && resting && font::raster_step(pixel_size) <= font::k_exact_sizes;
    const rect2 origin = context.rect;
    auto place = [&](const placed_glyph& g, rect2& box) -> const atlas_glyph& {
        const glm::vec2 pen(origin.min.x + g.x, origin.min.y + g.y);
        if (!pixel_for_pixel) {
            const atlas_glyph& a = face->raster(g.glyph, raster_size);
            box = {{pen.x + a.left * size, pen.y + (a.top - a.height) * size}, {a.width * size, a.height * size}};
            return a;
        }
        const glm::vec2 scale(world[0][0], world[1][1]);
        const glm::vec2 offset(world[3]);
        const glm::vec2 screen = pen * scale + offset;
        float column = std::floor(screen.x);
        int subpixel = static_cast<int>(std::lround((screen.x - column) * font::k_subpixels));
        if (subpixel == font::k_subpixels) {
            column += 1;
            subpixel = 0;
        }
        const atlas_glyph& a = face->raster(g.glyph, pixel_size, subpixel);
        const glm::vec2 corner(column + static_cast<float>(a.pixel_left),
                               std::round(screen.y) + static_cast<float>(a.pixel_top - a.h));
        box = {(corner - offset) / scale, glm::vec2(static_cast<float>(a.w), static_cast<float>(a.h)) / scale};
        return a;
    };
    rect2 box;
    // Glyphs first, so that the atlas has its final size before texture coordinates are taken.
    for (const placed_glyph& g : m_layout.glyphs) place(g, box);
    const float aw = static_cast<float>(face->atlas().width);
    const float ah = static_cast<float>(face->atlas().height);
    const std::shared_ptr<gfx::texture>& texture = face->atlas_texture();
    for (const placed_glyph& g : m_layout.glyphs) {
        const atlas_glyph& a = place(g, box);
        if (a.empty) continue;
        // Atlas rows run from the top; texture coordinates run up.
        const glm::vec4 uv(a.x / aw, 1.0f - (a.y + a.h) / ah, (a.x + a.w) / aw, 1.0f - a.y / ah);
        emit(context, texture, box, uv, color);
    }
}

} // namespace engine::ui

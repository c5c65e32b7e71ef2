// The draw pass: quads of simple, sliced and filled images and of texts, group alpha and button
// tints in the colours, mask clipping, draw order, and the null renderer's count of draws.
#include "ui_fixture.hpp"

#include "engine/gfx/null_renderer.hpp"
#include "engine/res/resources.hpp"
#include "engine/ui/draw_pass.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/ui_system.hpp"

#include <cmath>
#include <optional>

namespace ui_test {
namespace {

std::shared_ptr<const gfx::sprite> test_sprite(glm::vec4 border)
{
    gfx::image picture;
    picture.width = picture.height = 100;
    picture.pixels.assign(100 * 100 * 4, 255);
    auto s = std::make_shared<gfx::sprite>();
    s->name = "panel";
    s->texture = std::make_shared<gfx::texture>(std::move(picture), gfx::texture_options{}, "test");
    s->pixels = {0, 0, 100, 100};
    s->border = border;
    return s;
}

float quad_area(const ui::draw_list& list, std::size_t q)
{
    // Shoelace over the four corners (a triangle sent as a quad repeats its third corner).
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = list.vertices[q * 4 + i].position, n = list.vertices[q * 4 + (i + 1) % 4].position;
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

class draw_test : public ui_fixture {
protected:
    const ui::draw_list& draw()
    {
        ui::draw_ui(w, list);
        return list;
    }
    ui::draw_list list;
};

TEST_F(draw_test, a_simple_image_is_one_quad_on_its_rectangle_with_alpha_and_tint)
{
    scene::object& o = box("Box", nullptr, {0, 0}, {200, 100});
    auto& img = *o.get_component<ui::image>();
    img.color = glm::vec4(1, 0.5f, 0, 1);
    img.m_tint = glm::vec4(0.5f, 1, 1, 1);
    root->add_component<ui::canvas_group>().alpha = 0.5f;
    ui::set_screen_size({540, 960});
    draw();
    ASSERT_EQ(list.quad_count(), 1u);
    EXPECT_EQ(list.vertices[0].position, glm::vec2(220, 455));
    EXPECT_EQ(list.vertices[2].position, glm::vec2(320, 505));
    EXPECT_EQ(list.vertices[0].color, gfx::color32::from({0.5f, 0.5f, 0, 0.5f}));
    EXPECT_EQ(list.batches[0].texture, nullptr);

    img.color.a = 0; // invisible graphics cost nothing
    EXPECT_EQ(draw().quad_count(), 0u);
}

TEST_F(draw_test, sliced_images_keep_their_borders_and_shrink_them_only_when_too_small)
{
    scene::object& o = box("Panel", nullptr, {0, 0}, {400, 300});
    auto& img = *o.get_component<ui::image>();
    img.sprite = test_sprite({10, 20, 30, 40});
    img.type = ui::image_type::sliced;
    draw();
    ASSERT_EQ(list.quad_count(), 9u);
    // Lower-left piece: 10 x 20 pixels from the corner at (340, 810), texture 0.1 x 0.2.
    EXPECT_EQ(list.vertices[0].position, glm::vec2(340, 810));
    EXPECT_EQ(list.vertices[2].position, glm::vec2(350, 830));
    EXPECT_NEAR(list.vertices[2].uv.x, 0.1f, 1e-6);
    EXPECT_NEAR(list.vertices[2].uv.y, 0.2f, 1e-6);
    // Top-right piece ends at the far corner with the top-right texture corner.
    EXPECT_EQ(list.vertices[8 * 4 + 2].position, glm::vec2(740, 1110));
    EXPECT_EQ(list.vertices[8 * 4 + 2].uv, glm::vec2(1, 1));

    // 20 units wide for 40 units of border: the sides halve, the middle column vanishes.
    o.get_component<ui::rect_transform>()->size_delta = {20, 300};
    draw();
    EXPECT_EQ(list.quad_count(), 6u);
    EXPECT_NEAR(list.vertices[2].position.x - list.vertices[0].position.x, 5, 1e-4);
}

TEST_F(draw_test, filled_images_cover_their_fill_amount)
{
    scene::object& o = box("Bar", nullptr, {0, 0}, {400, 100});
    auto& img = *o.get_component<ui::image>();
    img.sprite = test_sprite({0, 0, 0, 0});
    img.type = ui::image_type::filled;
    img.fill_amount = 0.25f;
    draw();
    ASSERT_EQ(list.quad_count(), 1u);
    EXPECT_NEAR(list.vertices[2].position.x - list.vertices[0].position.x, 100, 1e-4);
    EXPECT_NEAR(list.vertices[2].uv.x, 0.25f, 1e-6);
    img.origin = 1; // from the right
    draw();
    EXPECT_NEAR(list.vertices[2].position.x, 740, 1e-4);
    EXPECT_NEAR(list.vertices[0].uv.x, 0.75f, 1e-6);

    img.method = ui::fill_method::radial_360;
    float last_area = 0;
    for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        img.fill_amount = amount;
        draw();
        float area = 0;
        for (std::size_t q = 0; q < list.quad_count(); ++q) area += quad_area(list, q);
        // Starting from an edge's middle, every quarter turn covers a quarter of the rectangle;
        // in between the covered area grows.
        if (std::fmod(amount, 0.25f) == 0.0f) {
            EXPECT_NEAR(area, 400 * 100 * amount, 1.0f) << amount;
        }
        EXPECT_GT(area, last_area) << amount;
        last_area = area;
    }
    // Edge values: nothing, more than full, and a ratio of nothing to nothing (0 / 0).
    for (ui::fill_method method : {ui::fill_method::horizontal, ui::fill_method::radial_360}) {
        img.method = method;
        for (float amount : {0.0f, -1.0f, std::nanf("")}) {
            img.fill_amount = amount;
            EXPECT_EQ(draw().quad_count(), 0u) << amount;
        }
        img.fill_amount = 2.0f;
        draw();
        float area = 0;
        for (std::size_t q = 0; q < list.quad_count(); ++q) area += quad_area(list, q);
        EXPECT_NEAR(area, 400 * 100, 1.0f);
    }
}

TEST_F(draw_test, masks_clip_their_children_and_order_follows_the_hierarchy)
{
    scene::object& view = box("Viewport", nullptr, {0, 0}, {400, 400});
    view.add_component<ui::mask>().show_mask_graphic = false;
    box("Inside", &view, {0, 0}, {100, 100});
    box("Scrolled away", &view, {0, 600}, {100, 100}); // wholly outside the mask: not sent
    box("Outside", nullptr, {0, 0}, {50, 50});
    draw();
    ASSERT_EQ(list.quad_count(), 2u);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_TRUE(list.batches[0].clipped);
    EXPECT_EQ(list.batches[0].clip, (ui::rect2{{340, 760}, {400, 400}}));
    EXPECT_FALSE(list.batches[1].clipped);
    // The later sibling is drawn later, on top.
    EXPECT_NEAR(list.vertices[4].position.x, 515, 1e-4);
    view.set_active(false);
    EXPECT_EQ(draw().quad_count(), 1u);
}

TEST_F(draw_test, texts_draw_a_quad_per_visible_glyph_from_the_atlas)
{
    scene::object& o = rect("Label", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {800, 200});
    auto& t = o.add_component<ui::text>();
    t.value = "Конец света, end";
    draw();
    EXPECT_EQ(list.quad_count(), 14u); // 16 characters, 2 spaces
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, t.face->atlas_texture());
    // The texture holds the glyphs drawn in this pass (coverage in alpha).
    const gfx::image& picture = list.batches[0].texture->picture();
    const ui::atlas_glyph& k = t.face->raster(t.face->glyph_index(U'К'), 40);
    int covered = 0;
    for (int y = k.y; y < k.y + k.h; ++y)
        for (int x = k.x; x < k.x + k.w; ++x) covered += picture.pixel(x, y)[3] > 128;
    EXPECT_GT(covered, k.w * k.h / 5);
    // Every glyph quad lies inside the text's rectangle (upper-left aligned, one line).
    for (const ui::ui_vertex& v : list.vertices) {
        EXPECT_GE(v.position.x, 140 - 1);
        EXPECT_LE(v.position.x, 940);
        EXPECT_LE(v.position.y, 1060 + 1);
    }
}

TEST_F(draw_test, small_texts_are_drawn_pixel_for_pixel_on_whole_pixels_and_one_baseline)
{
    // A phone's 540 x 960 halves the reference canvas: a 36-unit label is 18.9 screen pixels high,
    // and the text sits at a fractional offset, as centred layouts make it.
    ui::set_screen_size({540, 960});
    scene::object& o = rect("Label", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {3.3f, 1.7f}, {600, 80});
    auto& t = o.add_component<ui::text>();
    t.font_size = 37.8f;
    t.value = "Settings ёлка";
    draw();
    const std::vector<ui::placed_glyph>& glyphs = t.layout().glyphs;
    ASSERT_EQ(list.quad_count(), glyphs.size());
    const float aw = static_cast<float>(t.face->atlas().width), ah = static_cast<float>(t.face->atlas().height);
    std::optional<float> baseline;
    for (std::size_t q = 0; q < list.quad_count(); ++q) {
        const glm::vec2 lo = list.vertices[q * 4].position, hi = list.vertices[q * 4 + 2].position;
        const glm::vec2 uv_lo = list.vertices[q * 4].uv, uv_hi = list.vertices[q * 4 + 2].uv;
        for (float v : {lo.x, lo.y, hi.x, hi.y})
            EXPECT_NEAR(v, std::round(v), 1e-3) << "glyph " << q << " is not on whole pixels";
        // One atlas pixel per screen pixel: the glyph was rasterised at the size it is seen.
        EXPECT_NEAR(hi.x - lo.x, (uv_hi.x - uv_lo.x) * aw, 1e-3) << q;
        EXPECT_NEAR(hi.y - lo.y, (uv_hi.y - uv_lo.y) * ah, 1e-3) << q;
        const ui::atlas_glyph& a = t.face->raster(glyphs[q].glyph, 18.9f);
        EXPECT_EQ(a.pixel_size, 19);
        if (!baseline) baseline = hi.y - static_cast<float>(a.pixel_top);
        EXPECT_NEAR(hi.y - static_cast<float>(a.pixel_top), *baseline, 1e-3) << "glyph " << q << " off the baseline";
    }
}

TEST_F(draw_test, a_text_pressed_or_popping_is_drawn_from_its_resting_glyphs)
{
    // A button's press scales its label by 0.94 and a counter pops to 1.12 over a few frames: each
    // in-between size rasterised anew would grow the atlas (and allocate) in steady play.
    ui::set_screen_size({540, 960});
    scene::object& o = rect("Label", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 80});
    auto& t = o.add_component<ui::text>();
    t.font_size = 52;
    t.value = "Settings 7 800";
    draw();
    const std::uint64_t rested = t.face->atlas().version;
    for (float scale : {0.94f, 0.97f, 1.05f, 1.12f}) {
        o.set_local_scale({scale, scale, 1});
        draw();
        EXPECT_EQ(t.face->atlas().version, rested) << "new glyphs at scale " << scale;
        ASSERT_EQ(list.quad_count(), 12u); // 14 characters, 2 spaces
        // Still drawn at the scaled size: the quads follow the transform.
        const float width = list.vertices[2].position.x - list.vertices[0].position.x;
        const ui::atlas_glyph& s = t.face->raster(t.face->glyph_index(U'S'), 26);
        EXPECT_NEAR(width, s.w * scale, 0.05f * s.w) << scale;
    }
}

TEST_F(draw_test, texts_drawn_before_their_atlas_grows_still_point_at_their_glyphs)
{
    // A fresh font, so its atlas starts small and grows during this pass.
    auto face = ui::font::from_memory(engine::res::read("fonts/PTSans/PTC75F", {".ttf"}), "fresh");
    scene::object& small = rect("Small", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 800}, {1000, 100});
    auto& first = small.add_component<ui::text>();
    first.face = face;
    first.font_size = 30;
    first.value = "Q";
    scene::object& big = rect("Big", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto& second = big.add_component<ui::text>();
    second.face = face;
    second.font_size = 128;
    second.value = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ";
    const int height_before = face->atlas().height;
    draw();
    ASSERT_GT(face->atlas().height, height_before);
    // The first quad is the "Q": its texture rectangle is where the atlas holds the glyph.
    const ui::atlas_glyph& q = face->raster(face->glyph_index(U'Q'), 30);
    const float aw = static_cast<float>(face->atlas().width), ah = static_cast<float>(face->atlas().height);
    EXPECT_NEAR(list.vertices[1].uv.x * aw, static_cast<float>(q.x), 1e-2);
    EXPECT_NEAR((1.0f - list.vertices[1].uv.y) * ah, static_cast<float>(q.y), 1e-2);
}

TEST_F(draw_test, the_null_renderer_counts_one_draw_per_batch)
{
    box("A", nullptr, {0, 0}, {100, 100});
    scene::object& view = box("Viewport", nullptr, {0, 0}, {400, 400});
    view.add_component<ui::mask>();
    box("B", &view, {0, 0}, {100, 100});
    auto renderer = gfx::create_null_renderer({1080, 1920});
    ui::ui_system ui_pass(w);
    renderer->reset_stats();
    ui_pass.draw(*renderer);
    EXPECT_EQ(ui_pass.last_draw().batches.size(), 2u);
    EXPECT_EQ(renderer->stats().draws, 2u);
    EXPECT_EQ(renderer->stats().indices, 3u * 6u);
}

} // namespace
} // namespace ui_test

#include "engine/ui/fades.hpp"

namespace ui_test {
namespace {

TEST_F(draw_test, group_fades_run_replace_each_other_and_end_with_their_object)
{
    scene::object& panel = box("Panel", nullptr, {0, 0}, {100, 100});
    auto& group = panel.add_component<ui::canvas_group>();
    bool done = false;
    ui::fade_alpha(group, 0.0f, 0.5f, false, [&] { done = true; });
    w.tick(0.25f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
    draw();
    EXPECT_EQ(list.vertices[0].color.a, 128);
    // A new fade takes over from where the group is; the old one never completes.
    ui::fade_alpha(group, 1.0f, 0.5f);
    w.tick(0.25f);
    EXPECT_NEAR(group.alpha, 0.75f, 1e-4);
    w.tick(0.5f);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-4);
    EXPECT_FALSE(done);
    EXPECT_FALSE(ui::stop_fade(group));

    ui::fade_alpha(group, 0.0f, 1.0f);
    w.destroy(panel);
    w.tick(0.5f); // the fade ended with its object: nothing touches freed memory
    EXPECT_EQ(w.tween_count(), 0u);
    w.end_frame();
}

} // namespace
} // namespace ui_test

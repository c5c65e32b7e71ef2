// The quad canvas on the null backend: vertex layout, batching by texture and flush order.
#include "render/canvas.hpp"

#include "engine/gfx/null_renderer.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

namespace {

using namespace engine::gfx;
using endfall::canvas;

// Fills every byte, alpha included, with one value at four bytes a pixel. Each call makes a
// separate texture, and the tests tell textures apart by pointer, not by contents.
std::shared_ptr<texture> solid(std::uint8_t value, int size = 4)
{
    image picture;
    picture.width = picture.height = size;
    picture.pixels.assign(static_cast<size_t>(size) * size * 4, value);
    return std::make_shared<texture>(std::move(picture), texture_options{}, "solid");
}

// The renderer is declared before the canvas, so it is created first and destroyed last, and it is
// there for the canvas's whole life.
class canvas_test : public testing::Test {
protected:
    std::unique_ptr<renderer> m_renderer = create_null_renderer({540, 960});
    canvas m_canvas;
    std::shared_ptr<texture> m_a = solid(10), m_b = solid(20);
};

TEST_F(canvas_test, a_quad_has_the_documented_vertices_uvs_and_indices)
{
    // The upper right corner is position plus size, (2 + 4, 3 + 5) = (6, 8), and its texture
    // coordinate is (0.1 + 0.3, 0.2 + 0.4) = (0.4, 0.6). The latter is compared with a tolerance
    // because these fractions are not exact in binary.
    m_canvas.render_quad({2, 3}, {4, 5}, m_a, {1, 0.5f, 0, 1}, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_EQ(m_canvas.m_positions.size(), 4u);
    const glm::vec3 corners[] = {{2, 3, 0.25f}, {2, 8, 0.25f}, {6, 8, 0.25f}, {6, 3, 0.25f}};
    const glm::vec2 uvs[] = {{0.1f, 0.2f}, {0.1f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_canvas.m_positions[i], corners[i]) << i;
        EXPECT_NEAR(glm::distance(m_canvas.m_uvs[i], uvs[i]), 0.0f, 1e-6f) << i;
        EXPECT_EQ(m_canvas.m_colors[i], color32::from({1, 0.5f, 0, 1}));
    }
    m_canvas.render_quad({0, 0}, {1, 1}, m_a, glm::vec4(1), 0);
    // The second quad's indices are the first's plus 4, as they count from the start of the shared
    // vertex list.
    const std::vector<std::uint32_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::vector<std::uint32_t>(m_canvas.m_indices.begin(), m_canvas.m_indices.end()), expected);
}

TEST_F(canvas_test, oriented_quads_normalise_their_direction)
{
    // The two calls differ only in the length of the direction, 2 and 1. Unless it is normalised,
    // the first quad would come out twice as tall.
    m_canvas.render_quad_oriented({1, 1}, {0, 2}, {2, 4}, m_a, glm::vec4(1), 0);
    m_canvas.render_quad_oriented({1, 1}, {0, 1}, {2, 4}, m_a, glm::vec4(1), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_canvas.m_positions[i], m_canvas.m_positions[i + 4]);
    // Upright: lower left (0, -1), upper left (0, 3), upper right (2, 3), lower right (2, -1).
    EXPECT_EQ(m_canvas.m_positions[0], glm::vec3(0, -1, 0));
    EXPECT_EQ(m_canvas.m_positions[2], glm::vec3(2, 3, 0));
    // Radian 0 points the quad's up along +x; half pi is upright again.
    m_canvas.clear();
    m_canvas.render_quad_rotated({0, 0}, {2, 4}, 0, m_a, glm::vec4(1), 0);
    EXPECT_NEAR(m_canvas.m_positions[1].x, 2.0f, 1e-6f); // upper left = +d * 2
    EXPECT_NEAR(m_canvas.m_positions[1].y, 1.0f, 1e-6f); // and -p * 1 with p = (0, -1)
    m_canvas.clear();
    // The cosine of half pi is not exactly zero in floating point, hence the tolerance.
    m_canvas.render_quad_rotated({0, 0}, {2, 4}, glm::half_pi<float>(), m_a, glm::vec4(1), 0);
    EXPECT_NEAR(m_canvas.m_positions[0].x, -1.0f, 1e-6f);
    EXPECT_NEAR(m_canvas.m_positions[0].y, -2.0f, 1e-6f);
    // A vanishing direction collapses the quad to its centre.
    m_canvas.clear();
    // A length this small counts as zero; dividing by it would give the quad an arbitrary
    // direction.
    m_canvas.render_quad_oriented({3, 4}, {1e-6f, 0}, {2, 4}, m_a, glm::vec4(1), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_canvas.m_positions[i], glm::vec3(3, 4, 0));
}

// The draw count accumulates over the steps, so each row states the total so far, not the draws of
// that step.
TEST_F(canvas_test, batches_break_on_texture_changes_and_explicit_flushes)
{
    struct step {
        char action; // 'a' / 'b' add a quad of that texture, 'f' flush
        std::uint64_t draws_after;
    };
    const std::vector<step> steps = {
        {'f', 0},                     // empty: nothing
        {'a', 0},                     // the first quad only sets the texture
        {'a', 0}, {'a', 0}, {'b', 1}, // another texture: the pending batch of three is drawn
        {'f', 2}, {'f', 2},           // a second flush finds nothing
        {'b', 2},                     // same texture as before the flush: a new batch, no extra draw
        {'b', 2}, {'a', 3}, {'f', 4},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].action == 'f')
            m_canvas.flush(true, false);
        else
            m_canvas.render_quad({0, 0}, {1, 1}, steps[i].action == 'a' ? m_a : m_b, glm::vec4(1), 0);
        EXPECT_EQ(m_renderer->stats().draws, steps[i].draws_after) << "step " << i;
    }
    // The four batches held 3, 1, 2 and 1 quads, which makes 28 vertices. A quad lost or drawn
    // twice would show here even if the number of draws were right.
    EXPECT_EQ(m_renderer->stats().vertices, (3 + 1 + 2 + 1) * 4u);
}

TEST_F(canvas_test, the_automatic_flush_draws_through_the_camera_and_the_explicit_one_with_its_settings)
{
    m_canvas.render_quad({0, 0}, {1, 1}, m_a, glm::vec4(1), 0);
    // The change of texture draws the pending quad of the first texture, so the material below
    // shows the automatic flush's settings.
    m_canvas.render_quad({0, 0}, {1, 1}, m_b, glm::vec4(1), 0);
    const material& m = *m_canvas.m_textured_quad_material;
    EXPECT_EQ(m.get_int("use_camera_transform"), 1);
    EXPECT_EQ(m.get_int("use_circle_clip"), 0);
    EXPECT_EQ(m.get_texture("_base_texture"), m_a);
    // The first argument turns the camera transform off and the second turns the circle clip on.
    // Both are set again on the same material, so nothing of the automatic flush carries over.
    m_canvas.flush(true, true);
    EXPECT_EQ(m.get_int("use_camera_transform"), 0);
    EXPECT_EQ(m.get_int("use_circle_clip"), 1);
    EXPECT_EQ(m.get_texture("_base_texture"), m_b);
    EXPECT_EQ(m.get_vector("_color"), glm::vec4(1));
}

TEST_F(canvas_test, flush_and_clear_keep_the_current_texture_and_the_capacity)
{
    // Flushing an empty canvas is allowed and leaves it without a texture.
    m_canvas.flush(false, false);
    EXPECT_EQ(m_canvas.m_current_texture, nullptr);
    for (int i = 0; i < 12000; ++i) m_canvas.render_quad({0, 0}, {1, 1}, m_a, glm::vec4(1), 0);
    // 12000 quads need 48000 vertices and, at six indices each, 72000 indices, all in a single
    // draw.
    const size_t capacity = m_canvas.m_positions.capacity();
    EXPECT_GE(capacity, 48000u); // grew past the initial 10000 quads instead of splitting
    m_canvas.flush(false, false);
    EXPECT_EQ(m_renderer->stats().draws, 1u);
    EXPECT_EQ(m_renderer->stats().indices, 72000u);
    EXPECT_TRUE(m_canvas.m_positions.empty());
    EXPECT_TRUE(m_canvas.m_indices.empty());
    // Keeping the memory spares the next frame from growing the lists again.
    EXPECT_EQ(m_canvas.m_positions.capacity(), capacity);
    EXPECT_EQ(m_canvas.m_current_texture, m_a);
}

TEST_F(canvas_test, colours_above_one_saturate)
{
    m_canvas.render_quad({0, 0}, {1, 1}, m_a, {1, 1, 1, 1.3f}, 0);
    EXPECT_EQ(m_canvas.m_colors[0].a, 255);
    // Half becomes 127.5 and is rounded up to 128, while -1 and 2 are held at 0 and 255 instead of
    // wrapping round.
    m_canvas.render_quad({0, 0}, {1, 1}, m_a, {0.5f, -1, 2, 0.5f}, 0);
    EXPECT_EQ(m_canvas.m_colors[4], (color32{128, 0, 255, 128}));
}

// Repeated over three rounds so that reused buffers are covered as well as new ones: a hundred
// quads still cost one upload for each kind of data.
TEST_F(canvas_test, one_upload_of_vertices_and_one_of_indices_per_flush)
{
    for (int round = 0; round < 3; ++round) {
        m_renderer->reset_stats();
        for (int i = 0; i < 100; ++i) m_canvas.render_quad({0, 0}, {1, 1}, m_a, glm::vec4(1), 0);
        m_canvas.flush(true, false);
        EXPECT_EQ(m_renderer->stats().buffer_uploads, 2u);
        EXPECT_EQ(m_renderer->stats().draws, 1u);
    }
}

TEST_F(canvas_test, sprites_give_their_texture_and_rectangle)
{
    sprite s;
    s.texture = solid(30, 8);
    // The rectangle is in pixels of an 8 by 8 texture: it starts at (2/8, 4/8) = (0.25, 0.5) and
    // ends at (6/8, 6/8) = (0.75, 0.75).
    s.pixels = rect{2, 4, 4, 2};
    m_canvas.render_quad({0, 0}, {1, 1}, s, glm::vec4(1), 0);
    EXPECT_EQ(m_canvas.m_current_texture, s.texture);
    EXPECT_EQ(m_canvas.m_uvs[0], glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(m_canvas.m_uvs[2], glm::vec2(0.75f, 0.75f));
}

// The corners follow the same order and the same two triangles as the canvas's quads, here with a
// different colour at the first corner than at the last.
TEST(screen_quad, has_the_documented_corners_and_colours)
{
    endfall::screen_quad quad;
    const auto& m = quad.m_mesh;
    ASSERT_EQ(m.positions().size(), 4u);
    EXPECT_EQ(m.positions()[1], glm::vec3(0, 1, 0));
    EXPECT_EQ(m.uvs()[2], glm::vec2(1, 1));
    EXPECT_EQ(m.colors()[0], (color32{255, 0, 0, 255}));
    EXPECT_EQ(m.colors()[3], (color32{255, 255, 0, 255}));
    EXPECT_EQ(m.triangles(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

} // namespace

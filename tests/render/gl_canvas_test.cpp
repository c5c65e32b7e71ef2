// The canvas shader on a real GL context (Mesa, offscreen): pixels of circle clipping, the colour
// rule for alpha above 1, world against viewport space, and the orientation of pictures.
#include "render/canvas.hpp"

#include "engine/device/files.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace engine::gfx;

std::shared_ptr<texture> two_bands()
{
    // Top half red, bottom half blue, as stored in a PNG (first row at the top).
    image picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    return std::make_shared<texture>(std::move(picture), texture_options{filter_mode::nearest}, "bands");
}

std::shared_ptr<texture> white()
{
    image picture;
    picture.width = picture.height = 1;
    picture.pixels = {255, 255, 255, 255};
    return std::make_shared<texture>(std::move(picture), texture_options{}, "white");
}

// Every case runs on OpenGL 3.3 core and on OpenGL ES 3.0 (the shaders get each one's header).
class gl_canvas : public testing::TestWithParam<gl::api> {
protected:
    void SetUp() override
    {
        m_window = gl::offscreen_window::open({64, 64}, GetParam());
        ASSERT_TRUE(m_window) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
        ASSERT_EQ(gl::api_of(m_window->renderer()), GetParam());
        m_canvas = std::make_unique<endfall::canvas>();
        renderer& r = m_window->renderer();
        r.set_target(&m_target);
        r.clear(glm::vec4(0, 0, 0, 1), true);
    }
    image frame() { return m_window->renderer().read_pixels(&m_target); }
    static glm::ivec4 at(const image& picture, int x, int y_from_bottom)
    {
        const std::uint8_t* p = picture.pixel(x, picture.height - 1 - y_from_bottom);
        return {p[0], p[1], p[2], p[3]};
    }
    std::unique_ptr<gl::offscreen_window> m_window;
    render_target m_target{64, 64};
    std::unique_ptr<endfall::canvas> m_canvas;
};

TEST_P(gl_canvas, circle_clip_shows_a_disc_centred_in_each_quad)
{
    m_canvas->render_quad({0, 0}, {0.5f, 1}, white(), {1, 0, 0, 1}, 0); // left half: a quad 32 x 64 pixels
    m_canvas->flush(true, true);
    const image picture = frame();
    EXPECT_EQ(at(picture, 16, 32), glm::ivec4(255, 0, 0, 255)); // centre of the quad
    EXPECT_EQ(at(picture, 1, 32).r, 255);                       // the ellipse touches the quad's sides
    EXPECT_EQ(at(picture, 2, 2).r, 0);                          // corners are cut away
    EXPECT_EQ(at(picture, 30, 61).r, 0);
    EXPECT_EQ(at(picture, 48, 32).r, 0); // nothing outside the quad
    int red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) red += at(picture, x, y).r > 127;
    // pi/4 of the quad's 2048 pixels.
    EXPECT_NEAR(red, 2048 * 0.785, 40);
}

TEST_P(gl_canvas, without_circle_clip_the_whole_quad_shows)
{
    m_canvas->render_quad({0, 0}, {0.5f, 1}, white(), {1, 0, 0, 1}, 0);
    m_canvas->flush(true, false);
    const image picture = frame();
    EXPECT_EQ(at(picture, 0, 0).r, 255);
    EXPECT_EQ(at(picture, 31, 63).r, 255);
    EXPECT_EQ(at(picture, 32, 0).r, 0);
}

TEST_P(gl_canvas, alpha_above_one_is_opaque_and_alpha_below_blends)
{
    const auto paper = white(); // one texture: one batch, drawn by the flush below
    m_canvas->render_quad({0, 0}, {1, 1}, paper, {1, 0, 0, 1}, 0);
    m_canvas->render_quad({0, 0}, {0.5f, 1}, paper, {0, 1, 0, 1.3f}, 0);
    m_canvas->render_quad({0.5f, 0}, {0.5f, 1}, paper, {0, 1, 0, 0.5f}, 0);
    m_canvas->flush(true, false);
    const image picture = frame();
    EXPECT_EQ(at(picture, 10, 10), glm::ivec4(0, 255, 0, 255));
    const glm::ivec4 half = at(picture, 50, 10);
    EXPECT_NEAR(half.r, 127, 2);
    EXPECT_NEAR(half.g, 128, 2);
}

TEST_P(gl_canvas, pictures_keep_their_top_up)
{
    m_canvas->render_quad({0, 0}, {1, 1}, two_bands(), glm::vec4(1), 0);
    m_canvas->flush(true, false);
    const image picture = frame();
    EXPECT_EQ(at(picture, 32, 60), glm::ivec4(255, 0, 0, 255)); // top of the screen: the top of the picture
    EXPECT_EQ(at(picture, 32, 3), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(picture.pixel(32, 0)[0], 255); // read-back gives the top row first
}

TEST_P(gl_canvas, world_space_goes_through_the_camera)
{
    camera cam;
    cam.m_orthographic = true;
    cam.m_orthographic_size = 1;
    cam.m_position = {0, 0, -5};
    cam.m_screen_size = {64, 64};
    m_window->renderer().set_camera(&cam);
    // World x from 0 to 1 is the right half of the view; y from -1 to 0 the lower half.
    m_canvas->render_quad({0, -1}, {1, 1}, white(), {0, 0, 1, 1}, 0);
    m_canvas->flush(false, false);
    const image picture = frame();
    EXPECT_EQ(at(picture, 48, 16).b, 255);
    EXPECT_EQ(at(picture, 16, 16).b, 0);
    EXPECT_EQ(at(picture, 48, 48).b, 0);
    m_window->renderer().set_camera(nullptr);
}

TEST_P(gl_canvas, a_broken_shader_draws_magenta_instead_of_nothing)
{
    auto broken =
        std::make_shared<shader>("broken", "void main() { this is not glsl }", "void main() {}", render_state{});
    material m(broken);
    m_window->renderer().set_pass(m);
    endfall::screen_quad quad;
    m_window->renderer().set_matrices(glm::mat4(1), glm::mat4(1));
    m_window->renderer().draw_mesh(quad.m_mesh, glm::mat4(1)); // covers clip space x, y in 0..1
    const image picture = frame();
    EXPECT_EQ(at(picture, 48, 48), glm::ivec4(255, 0, 255, 255));
    EXPECT_EQ(at(picture, 16, 16), glm::ivec4(0, 0, 0, 255));
}

TEST_P(gl_canvas, a_camera_draws_only_inside_its_viewport_rectangle)
{
    engine::scene::world world;
    auto& cam = world.create("Main Camera").add_component<camera_component>();
    cam.m_rect = {0.5f, 0, 0.5f, 1};
    cam.m_background = {1, 0, 0, 1};
    render_world(m_window->renderer(), world, cam, m_target);
    // Viewport units of a canvas flush are the camera's rectangle, not the whole image.
    m_canvas->render_quad({0, 0}, {1, 0.5f}, white(), {0, 0, 1, 1}, 0);
    m_canvas->flush(true, false);
    const image picture = frame();
    EXPECT_EQ(at(picture, 10, 40), glm::ivec4(0, 0, 0, 255));   // left half: untouched
    EXPECT_EQ(at(picture, 50, 40), glm::ivec4(255, 0, 0, 255)); // right half: the camera's background
    EXPECT_EQ(at(picture, 50, 10), glm::ivec4(0, 0, 255, 255)); // the quad's lower half of the view
    EXPECT_EQ(at(picture, 10, 10), glm::ivec4(0, 0, 0, 255));
    m_window->renderer().set_camera(nullptr);
}

TEST_P(gl_canvas, a_texture_beyond_the_drivers_limit_shows_the_fallback_instead_of_black)
{
    image vast; // made in code (decoded files stop at 8192 a side); wider than any driver takes
    vast.width = 65536;
    vast.height = 1;
    vast.pixels.assign(static_cast<size_t>(vast.width) * 4, 255);
    m_canvas->render_quad({0, 0}, {1, 1}, std::make_shared<texture>(std::move(vast), texture_options{}, "vast"),
                          glm::vec4(1), 0);
    m_canvas->flush(true, false);
    const image picture = frame();
    int magenta = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) magenta += at(picture, x, y) == glm::ivec4(255, 0, 255, 255);
    EXPECT_GT(magenta, 64 * 64 / 4); // the checkerboard, about half of it magenta
}

TEST_P(gl_canvas, a_resized_target_is_made_again_at_its_new_size)
{
    renderer& r = m_window->renderer();
    m_target.resize(96, 40); // what the camera image does when the window changes size
    r.set_target(&m_target);
    EXPECT_EQ(r.viewport(), (pixel_rect{0, 0, 96, 40}));
    r.clear(glm::vec4(0, 1, 0, 1), true);
    const image picture = frame();
    ASSERT_EQ(picture.width, 96);
    ASSERT_EQ(picture.height, 40);
    EXPECT_EQ(at(picture, 95, 39), glm::ivec4(0, 255, 0, 255)); // beyond the old 64 x 64 and still cleared
    EXPECT_EQ(at(picture, 0, 0), glm::ivec4(0, 255, 0, 255));
}

TEST_P(gl_canvas, resources_outlive_their_renderer_and_draw_on_the_next)
{
    const auto paper = white();
    m_canvas->render_quad({0, 0}, {1, 1}, paper, {1, 0, 0, 1}, 0);
    m_canvas->flush(true, false);
    EXPECT_EQ(at(frame(), 32, 32), glm::ivec4(255, 0, 0, 255));
    // A new window and renderer, as tests and template screenshots make them one after another: the
    // canvas's mesh, material, texture and the target upload again instead of naming dead objects.
    m_window.reset();
    m_window = gl::offscreen_window::open({64, 64}, GetParam());
    ASSERT_TRUE(m_window);
    renderer& r = m_window->renderer();
    r.set_target(&m_target);
    r.clear(glm::vec4(0, 0, 0, 1), true);
    m_canvas->render_quad({0.5f, 0}, {0.5f, 1}, paper, {0, 0, 1, 1}, 0);
    m_canvas->flush(true, false);
    const image picture = frame();
    EXPECT_EQ(at(picture, 48, 32), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(at(picture, 16, 32), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(r.stats().texture_uploads, 1u);
}

TEST_P(gl_canvas, a_resource_picture_uploads_in_bands_lets_its_pixels_go_and_comes_back_for_a_new_renderer)
{
    // 300 rows of 1200 bytes: more than one band of the upload. Red above, blue below, ten green
    // rows at the very top: a band put in the wrong place or turned the wrong way shows.
    image picture;
    picture.width = picture.height = 300;
    picture.pixels.resize(300 * 300 * 4);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = y < 150 && y >= 10 ? 255 : 0;
            p[1] = y < 10 ? 255 : 0;
            p[2] = y >= 150 ? 255 : 0;
            p[3] = 255;
        }
    const auto folder = std::filesystem::temp_directory_path() / ("endfall_texture_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sprites");
    engine::device::write_file_atomic(folder / "sprites/bands.png", encode_png(picture));
    const std::filesystem::path old_root = engine::res::root();
    engine::res::set_root(folder);
    clear_asset_cache();
    texture_options nearest;
    nearest.filter = filter_mode::nearest;
    const auto bands = load_texture("sprites/bands", nearest);

    auto draw_and_check = [&] {
        m_canvas->render_quad({0, 0}, {1, 1}, bands, glm::vec4(1), 0);
        m_canvas->flush(true, false);
        const image seen = frame();
        EXPECT_EQ(at(seen, 32, 63), glm::ivec4(0, 255, 0, 255)); // the top row of the picture
        EXPECT_EQ(at(seen, 32, 50), glm::ivec4(255, 0, 0, 255));
        EXPECT_EQ(at(seen, 32, 10), glm::ivec4(0, 0, 255, 255));
    };
    draw_and_check();
    EXPECT_FALSE(bands->holds_pixels()) << "the driver has the only copy";
    EXPECT_EQ(bands->width(), 300);

    // Drawn at a fifth of its size with mipmaps: the levels made on the worker are the ones
    // sampled, each the right way up (a missing level would sample black, a turned one blue on top).
    texture_options mipmapped = nearest;
    mipmapped.mipmaps = true;
    const auto small = load_texture("sprites/bands", mipmapped);
    ASSERT_FALSE(small->mip_levels().empty());
    m_canvas->render_quad({0, 0}, {1, 1}, small, glm::vec4(1), 0);
    m_canvas->flush(true, false);
    const image seen = frame();
    EXPECT_EQ(at(seen, 32, 50), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(at(seen, 32, 10), glm::ivec4(0, 0, 255, 255));

    m_window.reset();
    m_window = gl::offscreen_window::open({64, 64}, GetParam());
    ASSERT_TRUE(m_window);
    m_window->renderer().set_target(&m_target);
    draw_and_check(); // decoded again from the file for the new renderer
    EXPECT_EQ(m_window->renderer().stats().texture_uploads, 1u);
    EXPECT_EQ(bands->picture().pixels, picture.pixels) << "asked for, the pixels come back from the file";

    clear_asset_cache();
    engine::res::set_root(old_root);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(apis, gl_canvas, testing::Values(gl::api::core_3_3, gl::api::es_3_0),
                         [](const auto& info) { return info.param == gl::api::es_3_0 ? "es_3_0" : "core_3_3"; });

} // namespace

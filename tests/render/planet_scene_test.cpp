// The planet scene rendered offscreen: a picture with a lit day side, a dark side, stars and the
// atmosphere, compared with a small reference picture. Set ENDFALL_UPDATE_REFERENCES=1 to write a
// new reference (tests/data/render/planet.png) after a change to the look that is meant; the
// full-size frame is written to $ENDFALL_SCREENSHOT_DIR (default: the temporary directory) to look at.
#include "render/planet_scene.hpp"

#include "engine/device/files.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/scene/world.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace engine;

// The reference lives in the test data folder (ctest sets ENDFALL_TEST_DATA).
std::filesystem::path reference_path()
{
    const char* data = std::getenv("ENDFALL_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data") / "render" / "planet.png";
}
constexpr int reference_factor = 6;

struct luminance_stats {
    double mean = 0;
    double bright_fraction = 0; // share of pixels brighter than 0.5
    double dark_fraction = 0;   // share darker than 0.03
};

luminance_stats measure(const gfx::image& picture, int x0, int y0, int x1, int y1)
{
    luminance_stats s;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x, ++count) {
            const std::uint8_t* p = picture.pixel(x, y);
            const double l = (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0;
            s.mean += l;
            s.bright_fraction += l > 0.5;
            s.dark_fraction += l < 0.03;
        }
    }
    if (count) {
        s.mean /= count;
        s.bright_fraction /= count;
        s.dark_fraction /= count;
    }
    return s;
}

void write_for_review(const gfx::image& picture, const char* name)
{
    const char* dir = std::getenv("ENDFALL_SCREENSHOT_DIR");
    gfx::write_png(std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().c_str()) / name, picture,
                   3);
}

class planet_scene : public testing::Test {
protected:
    void SetUp() override
    {
        m_window = gfx::gl::offscreen_window::open({270, 480});
        ASSERT_TRUE(m_window) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
        m_objects = endfall::build_planet_scene(m_world);
    }
    gfx::image render(int frames)
    {
        gfx::frame_renderer frame(m_window->renderer());
        for (int i = 0; i < frames; ++i) {
            m_world.tick(1.0f / 30);
            endfall::spin_planet(*m_objects.planet, 1.0f / 30);
            frame.render_camera(m_world);
            frame.post_render(m_world);
        }
        return m_window->renderer().read_pixels(nullptr);
    }
    scene::world m_world;
    std::unique_ptr<gfx::gl::offscreen_window> m_window;
    endfall::planet_scene_objects m_objects;
};

TEST_F(planet_scene, shows_a_lit_planet_with_a_night_side_against_the_stars)
{
    const gfx::image picture = render(3);
    write_for_review(picture, "planet_test.png");
    ASSERT_EQ(picture.width, 270);

    const auto whole = measure(picture, 0, 0, 270, 480);
    EXPECT_GT(whole.mean, 0.04) << "the frame is (nearly) black";
    EXPECT_LT(whole.mean, 0.6) << "the frame is washed out";
    // The disc spans about x 24..246, y 127..350; the sun lights it from the upper left.
    const auto day = measure(picture, 50, 150, 110, 230);
    const auto night = measure(picture, 170, 230, 230, 300);
    EXPECT_GT(day.mean, 0.3);
    EXPECT_LT(night.mean, 0.12);
    EXPECT_GT(day.mean, night.mean * 3);
    // Space around it: dark, with stars in it.
    const auto space = measure(picture, 0, 0, 270, 90);
    EXPECT_LT(space.mean, 0.12);
    EXPECT_GT(space.bright_fraction, 0.001);
    // City lights: warm points on the night side.
    int lights = 0;
    for (int y = 230; y < 330; ++y)
        for (int x = 150; x < 240; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            lights += p[0] > 60 && p[0] > p[2] * 1.3;
        }
    EXPECT_GT(lights, 10);

    // Not one colour: many distinct colours over the frame.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        const int key = (picture.pixels[i] >> 3) << 10 | (picture.pixels[i + 1] >> 3) << 5 | picture.pixels[i + 2] >> 3;
        distinct += !seen[key];
        seen[key] = true;
    }
    EXPECT_GT(distinct, 300);
}

TEST_F(planet_scene, matches_the_reference_picture)
{
    const gfx::image small = gfx::downscale(render(3), reference_factor);
    if (const char* update = std::getenv("ENDFALL_UPDATE_REFERENCES"); update && *update == '1') {
        gfx::write_png(reference_path(), small, 9);
        GTEST_SKIP() << "wrote " << reference_path();
    }
    std::string bytes;
    ASSERT_NO_THROW(bytes = device::read_file(reference_path()))
        << "no reference; run with ENDFALL_UPDATE_REFERENCES=1";
    const auto reference = gfx::decode_image(bytes);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->width, small.width);
    ASSERT_EQ(reference->height, small.height);
    // Per-channel mean difference, and the share of pixels that moved by more than a fifth: small
    // driver differences pass, a moved terminator, lost clouds or a missing texture do not.
    double total = 0;
    int moved = 0;
    for (size_t i = 0; i < small.pixels.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(small.pixels[i + c] - reference->pixels[i + c]);
            total += d;
            worst = std::max(worst, d);
        }
        moved += worst > 51;
    }
    const double pixels = small.pixels.size() / 4.0;
    EXPECT_LT(total / (pixels * 3), 4.0);
    EXPECT_LT(moved / pixels, 0.02);
}

TEST_F(planet_scene, horror_darkens_and_reddens_the_planet)
{
    const auto calm = measure(render(1), 60, 165, 210, 315);
    auto& planet = *m_objects.planet->get_component<gfx::mesh_renderer>();
    planet.material().set_vector("_parameters", glm::vec4(0, 1, 0, 0));
    const gfx::image grim_picture = render(1);
    write_for_review(grim_picture, "planet_horror_test.png");
    const auto grim = measure(grim_picture, 60, 165, 210, 315);
    EXPECT_LT(grim.mean, calm.mean * 0.8);
    double red = 0, blue = 0;
    for (int y = 165; y < 315; ++y)
        for (int x = 60; x < 210; ++x) {
            red += grim_picture.pixel(x, y)[0];
            blue += grim_picture.pixel(x, y)[2];
        }
    EXPECT_GT(red, blue * 1.2);
}

} // namespace

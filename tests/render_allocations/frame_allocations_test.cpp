// What must not allocate once it has grown: a frame of the planet scene through the camera image,
// with a canvas batch of two textures drawn into it and copied to the screen. This executable
// replaces the global operator new with a counting one, so it lives in a test folder of its own.
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/scene/world.hpp"
#include "render/canvas.hpp"
#include "render/planet_scene.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/counting_allocator.hpp"

namespace {

using namespace engine;

std::shared_ptr<gfx::texture> solid(std::uint8_t value)
{
    gfx::image picture;
    picture.width = picture.height = 4;
    picture.pixels.assign(64, value);
    return std::make_shared<gfx::texture>(std::move(picture), gfx::texture_options{}, "solid");
}

// On the null backend and on GL (whose driver allocates with malloc, not counted here: what is
// counted is ours).
class frame_allocations : public testing::TestWithParam<bool> {};

TEST_P(frame_allocations, a_steady_planet_frame_with_canvas_batches_allocates_nothing)
{
    std::unique_ptr<gfx::gl::offscreen_window> window;
    std::unique_ptr<gfx::renderer> null_renderer;
    if (GetParam()) {
        window = gfx::gl::offscreen_window::open({270, 480});
        ASSERT_TRUE(window) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
    } else {
        null_renderer = gfx::create_null_renderer({270, 480});
    }
    gfx::renderer* renderer = window ? &window->renderer() : null_renderer.get();
    scene::world world;
    const auto objects = endfall::build_planet_scene(world);
    gfx::frame_renderer frame(*renderer);
    endfall::canvas canvas;
    const auto a = solid(10), b = solid(200);
    long during_render = 0;
    // The world's tick is the scene's business; only the drawing is counted.
    auto one_frame = [&] {
        world.tick(1.0f / 30);
        endfall::spin_planet(*objects.planet, 1.0f / 30);
        const long before = s_allocations;
        frame.render_camera(world);
        for (int i = 0; i < 200; ++i)
            canvas.render_quad({i * 0.01f, 0.5f}, {0.01f, 0.01f}, i < 100 ? a : b, glm::vec4(1), 0);
        canvas.flush(true, false);
        canvas.clear();
        frame.post_render(world);
        renderer->set_target(nullptr);
        during_render += s_allocations - before;
    };
    for (int i = 0; i < 3; ++i) one_frame(); // meshes, materials and buffers grow here
    renderer->reset_stats();
    during_render = 0;
    for (int i = 0; i < 10; ++i) one_frame();
    EXPECT_EQ(during_render, 0);
    EXPECT_EQ(renderer->stats().draws, 10u * (3 + 2)); // the frames really drew: 3 spheres, 2 batches
}

INSTANTIATE_TEST_SUITE_P(backends, frame_allocations, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "gl" : "null"; });

} // namespace

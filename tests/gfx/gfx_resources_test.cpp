// Shader files, materials and the null backend's bookkeeping: what the GL backend relies on without
// needing a GPU to check it.
#include "engine/gfx/frame_timing.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/scene/world.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine::gfx;

// The smallest valid shader body. It holds no settings, so tests can put header lines in front of
// it and know that whatever changes comes from those.
const char* stages = "#vertex\nvoid main() {}\n#fragment\nvoid main() {}\n";

TEST(shader_file, reads_the_render_settings_and_both_stages)
{
    const shader s = shader::parse("test", std::string("// a comment\n#blend additive\n#depth_test off\n"
                                                       "#depth_write off\n#cull front\n") +
                                               stages);
    EXPECT_EQ(s.state().blend, blend_mode::additive);
    EXPECT_FALSE(s.state().depth_test);
    EXPECT_FALSE(s.state().depth_write);
    EXPECT_EQ(s.state().cull, cull_mode::front);
    EXPECT_NE(s.vertex_source().find("void main"), std::string::npos);
    // Compiler messages name the lines of the file: each stage starts with a #line.
    EXPECT_EQ(s.vertex_source().rfind("#line 7\n", 0), 0u); // #vertex is line 6
    // Without header lines every setting keeps its default.
    const shader plain = shader::parse("plain", stages);
    EXPECT_EQ(plain.state(), render_state{});
}

TEST(shader_file, refuses_what_it_does_not_know)
{
    // Each header is followed by valid stages, so only the header line can be the reason for the
    // exception.
    const char* bad[] = {
        "#blend sometimes\n",  // unknown value
        "#depth_test maybe\n", // not on or off
        "#wireframe on\n",     // unknown setting
    };
    for (const char* header : bad)
        EXPECT_THROW(shader::parse("bad", std::string(header) + stages), shader_error) << header;
    EXPECT_THROW(shader::parse("bad", "#vertex\nvoid main() {}\n"), shader_error); // no fragment stage
}

TEST(material, an_instance_changes_apart_from_its_original)
{
    material shared(shader::fallback());
    shared.set_vector("_parameters", glm::vec4(1, 2, 3, 4));
    shared.set_int("mode", 3);
    // The instance starts out seeing the original's values: the mode set to 3 above is read back
    // through it below.
    auto own = shared.instance();
    own->set_vector("_parameters", glm::vec4(0, 1, 0, 0));
    // This parameter exists only on the instance. Finding it on the original would mean that the
    // two share their storage.
    own->set_matrix("_light_transform", glm::mat4(2));
    EXPECT_EQ(shared.get_vector("_parameters"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(own->get_vector("_parameters"), glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(own->get_int("mode"), 3);
    EXPECT_EQ(shared.find("_light_transform"), nullptr);
    // Asking for a parameter as the wrong kind gives the neutral value.
    EXPECT_EQ(own->get_int("_parameters"), 0);
}

class null_backend : public testing::Test {
protected:
    // Every call makes a new texture object, so two results count as different textures to the
    // renderer.
    static std::shared_ptr<texture> solid(std::uint8_t v)
    {
        image picture;
        picture.width = picture.height = 1;
        picture.pixels = {v, v, v, 255};
        return std::make_shared<texture>(std::move(picture), texture_options{}, "solid");
    }
    // The size given here is the one the scene pass test expects for the camera's image.
    std::unique_ptr<renderer> m_renderer = create_null_renderer({64, 32});
};

TEST_F(null_backend, counts_only_real_state_changes_and_first_uploads)
{
    material m(shader::fallback());
    m.set_texture("_base_texture", solid(10));
    mesh quad = mesh::sphere(1, 4, 2);
    m_renderer->set_pass(m);
    // auto copies the counters, so these figures stay as they were while the renderer goes on
    // counting.
    const auto after_first = m_renderer->stats();
    EXPECT_EQ(after_first.texture_uploads, 1u);
    EXPECT_GE(after_first.state_changes, 3u); // shader, render state, texture
    m_renderer->set_pass(m);                  // the same again: nothing new
    EXPECT_EQ(m_renderer->stats().state_changes, after_first.state_changes);
    // The first draw uploads the mesh and the second finds it there already, so two draws cost two
    // buffer uploads and not four.
    m_renderer->draw_mesh(quad, glm::mat4(1));
    m_renderer->draw_mesh(quad, glm::mat4(1));
    EXPECT_EQ(m_renderer->stats().draws, 2u);
    EXPECT_EQ(m_renderer->stats().buffer_uploads, 2u); // vertices and indices, once
    // Shader and render state stay the same, so the new texture is the one change to be counted.
    m.set_texture("_base_texture", solid(20));
    m_renderer->set_pass(m);
    EXPECT_EQ(m_renderer->stats().state_changes, after_first.state_changes + 1);
    EXPECT_EQ(m_renderer->stats().texture_uploads, 2u);
}

TEST_F(null_backend, read_back_gives_the_last_clear_of_that_target)
{
    render_target image_target(8, 4);
    m_renderer->set_target(&image_target);
    m_renderer->clear(glm::vec4(1, 0, 0, 1), true);
    m_renderer->set_target(nullptr);
    m_renderer->clear(glm::vec4(0, 0, 1, 1), false);
    // Read only after the screen was cleared to blue, which shows that each target remembers its
    // own colour.
    const image picture = m_renderer->read_pixels(&image_target);
    ASSERT_EQ(picture.width, 8);
    EXPECT_EQ(picture.pixel(3, 2)[0], 255);
    EXPECT_EQ(m_renderer->read_pixels(nullptr).pixel(0, 0)[2], 255);
    // The copy carries the target's red to the screen, which held no red after its own clear.
    m_renderer->blit(image_target, nullptr);
    EXPECT_EQ(m_renderer->read_pixels(nullptr).pixel(0, 0)[0], 255);
    EXPECT_EQ(m_renderer->stats().blits, 1u);
}

TEST_F(null_backend, the_scene_pass_draws_active_renderers_in_order_through_the_main_camera)
{
    engine::scene::world world;
    // The camera with the lowest depth is the main one: -1 wins over 5 although it was created
    // later.
    auto& far_camera = world.create("Far").add_component<camera_component>();
    far_camera.depth = 5;
    auto& main = world.create("Main").add_component<camera_component>();
    main.depth = -1;
    EXPECT_EQ(main_camera(world), &main);

    std::vector<mesh_renderer*> renderers;
    for (const char* name : {"A", "B", "C"}) {
        auto& r = world.create(name).add_component<mesh_renderer>();
        r.mesh_name = "quad";
        r.shader_path = "no/such/shader"; // the fallback shader draws too
        // The pointers are used after further objects were created, so components must keep their
        // addresses.
        renderers.push_back(&r);
    }
    renderers[0]->order = 10;
    world.find("C")->set_active(false);
    frame_renderer frame(*m_renderer);
    // Leaves out whatever was counted before, so that the figures below belong to this frame
    // alone.
    m_renderer->reset_stats();
    render_target& image_target = frame.render_camera(world);
    EXPECT_EQ(image_target.size(), glm::ivec2(64, 32));
    EXPECT_EQ(m_renderer->stats().draws, 2u); // A and B; C is inactive
    EXPECT_EQ(m_renderer->active_camera(), &main);
    frame.post_render(world);
    EXPECT_EQ(m_renderer->stats().blits, 1u); // nobody copied the image: the frame did
}

TEST(frame_timing, quantiles_by_nearest_rank)
{
    // Nearest rank sorts the samples and takes the one at the quantile times the count, rounded
    // up. Of these ten, 0.5 gives the 5th, which is 5, and 0.99 gives 9.9, so the 10th, which is
    // 100. Quantile 0 takes the smallest, and an empty list gives 0.
    const std::vector<double> samples = {5, 1, 4, 2, 3, 100, 6, 7, 8, 9};
    EXPECT_EQ(frame_timing::quantile(samples, 0.5), 5);
    EXPECT_EQ(frame_timing::quantile(samples, 0.99), 100);
    EXPECT_EQ(frame_timing::quantile(samples, 0), 1);
    EXPECT_EQ(frame_timing::quantile({}, 0.5), 0);
    EXPECT_EQ(frame_timing::quantile({2.5}, 0.99), 2.5);
}

} // namespace

// A steady frame of the tree screen allocates nothing: its update, and its drawing of the whole
// tree of a real scenario, every branch, through the canvas onto the null backend. This executable replaces the global
// operator new with a counting one, so it lives in a test folder of its own.
#include "tree/tree_host.hpp"

#include <gtest/gtest.h>

#include "support/counting_allocator.hpp"

namespace {

class tree_allocations : public tree_host::host {};

TEST_F(tree_allocations, a_steady_frame_allocates_nothing)
{
    for (const char* scenario : {"nowadays", "past"}) {
        endfall::story_ui_4& s = open(scenario, 1000);
        s.show(0);
        settle();
        s.on_select(s.root()->m_position);
        endfall::canvas c;
        const auto draw = [&] {
            s.draw(c, 1.0f / 60);
            c.flush(false, false);
        };
        for (int i = 0; i < 3; ++i) draw(); // meshes and buffers grow here
        m_renderer->reset_stats();
        EXPECT_EQ(allocations_during([&] {
                      for (int i = 0; i < 10; ++i) draw();
                  }),
                  0)
            << scenario;
        EXPECT_GT(m_renderer->stats().vertices, 10u * 4 * 40) << "the frames really drew the tree";
        // The screen's own step of a still frame: wobble, slider tint, camera, unchanged texts (the
        // first step after the tap writes the selection's texts).
        s.tick(1.0f / 60);
        EXPECT_EQ(allocations_during([&] {
                      for (int i = 0; i < 30; ++i) s.tick(1.0f / 60);
                  }),
                  0)
            << scenario;
        m_screen_ui.reset();
    }
}

} // namespace

// The pointing hand on the real scene: it stays whole on the screen wherever a button can be,
// mirrored about its fingertip near the right and the bottom edges, and points where it was told.
#include "tutorial_fixture.hpp"

#include "engine/ui/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace tutorial_test;

namespace {

struct pointing_hand : tutorial_fixture {};

TEST_F(pointing_hand, stays_on_screen_and_mirrors_only_near_the_right_and_bottom_edges)
{
    start();
    endfall::hand* h = endfall::hand::instance;
    ASSERT_NE(h, nullptr);
    const glm::vec2 screen = engine::ui::screen_size();
    // Targets half a hand from the edges, as close as the game's buttons come.
    h->show(screen * 0.5f);
    const auto corners = h->owner().get_component<engine::ui::rect_transform>()->world_corners();
    const float margin = 0.5f * std::abs(corners[2].x - corners[0].x);
    ASSERT_GT(margin, 10.0f);
    struct row {
        const char* where;
        glm::vec2 at;
        glm::vec2 scale;
    };
    const row rows[] = {
        {"the middle", screen * 0.5f, {1, 1}},
        {"the top left corner", {margin, screen.y - margin}, {1, 1}},
        {"the right edge", {screen.x - margin, screen.y * 0.5f}, {-1, 1}},
        {"the bottom edge", {screen.x * 0.5f, margin}, {1, -1}},
        {"the bottom right corner", {screen.x - margin, margin}, {-1, -1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.where);
        h->show(r.at);
        play();
        ASSERT_TRUE(h->pointing_at());
        EXPECT_EQ(*h->pointing_at(), r.at);
        const engine::scene::object& picture = h->owner();
        EXPECT_EQ(glm::vec2(picture.local_scale()), r.scale);
        const auto* rect = picture.get_component<engine::ui::rect_transform>();
        ASSERT_NE(rect, nullptr);
        for (const glm::vec3& corner : rect->world_corners()) {
            EXPECT_GE(corner.x, -0.5f);
            EXPECT_LE(corner.x, screen.x + 0.5f);
            EXPECT_GE(corner.y, -0.5f);
            EXPECT_LE(corner.y, screen.y + 0.5f);
        }
        EXPECT_NEAR(picture.position().x, r.at.x, 0.5f) << "the fingertip stays where it points";
        EXPECT_NEAR(picture.position().y, r.at.y, 0.5f);
    }
    h->hide();
    EXPECT_FALSE(h->pointing_at());
}

} // namespace

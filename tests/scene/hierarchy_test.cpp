// The hierarchy: finding by name, path and type, sibling order, re-parenting, transforms.
#include "scene_fixture.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace scene_test;

namespace {

// These tests check searching, ordering, re-parenting and transforms on one small tree: ui holds
// Window, Window holds Header, and Header holds Title and Close. Each test gets a fresh world, so
// it may move or switch off objects freely. The members depend on their order: the world comes
// first because it creates the objects, and each parent is declared before its children.
struct hierarchy : testing::Test {
    world w;
    object& ui = w.create("ui");
    object& window = w.create("Window", &ui);
    object& header = w.create("Header", &window);
    object& title = w.create("Title", &header);
    object& close = w.create("Close", &header);
};

TEST_F(hierarchy, find_by_path_steps_one_name_at_a_time)
{
    struct row {
        const char* path;
        object* expected;
    };
    // An empty path gives the starting object itself, but an empty step between or after slashes
    // matches nothing. "Header" alone fails because each step looks only at direct children.
    const row rows[] = {
        {"Window/Header/Title", &title},   {"Window/Header", &header},  {"", &ui},
        {"Window//Title", nullptr},        {"Window/Header/", nullptr}, {"Header", nullptr},
        {"Window/Missing/Title", nullptr},
    };
    for (const row& r : rows) EXPECT_EQ(ui.find_path(r.path), r.expected) << r.path;
    EXPECT_EQ(w.find_path("ui/Window/Header/Close"), &close);
    EXPECT_EQ(w.find_path("nothing/Window"), nullptr);
}

TEST_F(hierarchy, finding_by_name_and_type_respects_activity_when_asked)
{
    // Switching off the header also hides Title and Close from the searches that respect activity,
    // although their own flags are untouched.
    header.set_active(false);
    close.add_component<linked>().count = 3;
    EXPECT_EQ(w.find("Title"), nullptr);
    EXPECT_EQ(w.find_including_inactive("Title"), &title);
    EXPECT_EQ(ui.find_path("Window/Header/Title"), &title); // paths see inactive objects
    EXPECT_EQ(w.find_component<linked>(), nullptr);
    ASSERT_NE(w.find_component<linked>(true), nullptr);
    EXPECT_EQ(w.find_component<linked>(true)->count, 3);
    EXPECT_EQ(ui.get_components_in_children<linked>(true).size(), 1u);
    // The search upwards begins at the object itself. Title finds nothing because Close is its
    // sibling, not its ancestor.
    EXPECT_EQ(close.get_component_in_parent<linked>(), &*close.get_component<linked>());
    EXPECT_EQ(title.get_component_in_parent<linked>(), nullptr);
}

TEST_F(hierarchy, sibling_order_and_reparenting)
{
    object& body = w.create("Body", &window);
    // Header already holds place 0, so the new child is appended at 1.
    EXPECT_EQ(body.sibling_index(), 1);
    body.set_as_first_sibling();
    EXPECT_EQ(&window.child(0), &body);
    body.set_sibling_index(99); // clamped to the last place
    EXPECT_EQ(body.sibling_index(), 1);

    close.set_parent(&ui);
    EXPECT_EQ(close.parent(), &ui);
    EXPECT_EQ(&ui.child(ui.child_count() - 1), &close);
    EXPECT_EQ(header.child_count(), 1u);

    window.set_parent(&title); // a cycle: refused, nothing changes
    EXPECT_EQ(window.parent(), &ui);
}

TEST_F(hierarchy, world_transform_follows_every_ancestor)
{
    // From the inside out: (1, 0, 0) is turned by the header to (0, 1, 0), doubled by the window
    // to (0, 2, 0), then moved by 10 along x to (10, 2, 0).
    window.set_local_position({10, 0, 0});
    window.set_local_scale({2, 2, 2});
    header.set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    title.set_local_position({1, 0, 0});
    EXPECT_NEAR(glm::distance(title.position(), glm::vec3(10, 2, 0)), 0.0f, 1e-5f);
    const auto version = title.transform_version();
    window.set_local_position({20, 0, 0}); // the cached world matrix of the grandchild is renewed
    EXPECT_NEAR(glm::distance(title.position(), glm::vec3(20, 2, 0)), 0.0f, 1e-5f);
    EXPECT_NE(title.transform_version(), version);
    EXPECT_NEAR(title.lossy_scale().x, 2.0f, 1e-5f);

    // The position given is in world space, so the local one has to be worked back through the
    // header's rotation and the window's scale and offset.
    title.set_position({0, 0, 0});
    EXPECT_NEAR(glm::length(title.position()), 0.0f, 1e-5f);

    // Keeping the world pose across a re-parent.
    const glm::vec3 before = title.position();
    // With true the world pose is kept. Title loses the window's scale of 2 as an ancestor, so its
    // own local scale must take over that 2.
    title.set_parent(nullptr, true);
    EXPECT_NEAR(glm::distance(title.position(), before), 0.0f, 1e-5f);
    EXPECT_NEAR(title.local_scale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(title.inverse_transform_point(title.transform_point({3, 4, 5})), glm::vec3(3, 4, 5)),
                0.0f, 1e-4f);
}

} // namespace

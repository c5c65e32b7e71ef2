// The achievements window over the real table and trees, the picture search with its fallback to
// news pictures, and the new-achievement window.
#include "results_fixture.hpp"

#include "app/achievements.hpp"
#include "model/evolving_tree.hpp"
#include "ui/achievements/achievements_ui.hpp"
#include "ui/achievements/new_achievement_ui.hpp"
#include "ui/widget_behaviours.hpp"
#include "ui/window_content.hpp"

#include <algorithm>

namespace results_test {
namespace {

using endfall::achievements_ui;
using endfall::serialize::tree_node;
using endfall::serialize::tree_node_type;

// Drives the achievement windows through the fixture's app: reached keys go into the app's state,
// a window is made and shown, its object tree is read back, and a click followed by some running
// time closes it. The picture lookup needs no window: achievements_ui::search is called on small
// trees put together with node(), and searched_roots turns whole trees into the roots that are
// searched.
class achievements_test : public results_fixture {};

// The key lands in m_loc_desc, the name the searches below ask for. The default empty sheet and
// picture name make a node without a news picture; children are added by the caller.
tree_node node(std::string key, tree_node_type type = tree_node_type::disaster, std::string news_sheet = "",
               std::string news_name = "")
{
    tree_node n;
    n.m_loc_desc = std::move(key);
    n.m_type = type;
    n.m_news_texture_name = std::move(news_sheet);
    n.m_news_rect_name = std::move(news_name);
    return n;
}

TEST_F(achievements_test, the_window_counts_the_reached_lists_the_table_in_order_and_whitens_the_reached)
{
    const std::vector<std::string> ids = endfall::achievements::get_achievements();
    // Indices up to 12 are used below, so a shorter table must stop the test here.
    ASSERT_GE(ids.size(), 20u);
    // Reached in another order than the table's, one of them twice.
    for (std::size_t i : {12u, 3u, 12u, 7u})
        app->m_state.win_opened_nodes.push_back(ids[i].substr(std::string("ACHIEVEMENT_").size()));
    // The state holds keys without the ACHIEVEMENT_ prefix of the table's ids. Index 12 was pushed
    // twice but counts once, so four entries give 3 in the title.
    achievements_ui window(*app);
    window.show();
    EXPECT_EQ(text_of(window.find_child("Window/Header/Title")), "ACHIEVEMENTS (3/" + std::to_string(ids.size()) + ")");
    // The title is read again after some updates. Only its ending is compared, so the word before
    // the count may differ.
    run(0.2f);
    EXPECT_TRUE(text_of(window.find_child("Window/Header/Title")).ends_with(" (3/" + std::to_string(ids.size()) + ")"))
        << "the bound title word does not come back";

    const auto& content = window.find_child("Window/ScrollView/Viewport/Content");
    std::vector<const scene::object*> entries;
    // Destroyed objects can still be among the children, so they are left out before entries are
    // matched to ids by index.
    for (const auto& child : content.children())
        if (!child->destroyed()) entries.push_back(child.get());
    ASSERT_EQ(entries.size(), ids.size()) << "one entry per achievement, the template gone";
    // Starts above any real position, so the first entry passes; from then on each y must be
    // strictly lower than the one before.
    float previous_y = 1e9f;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const scene::object& entry = *entries[i];
        EXPECT_EQ(text_of(*entry.find("Text")), endfall::localization::localize(ids[i]) + "\n") << i;
        const bool reached = i == 3 || i == 7 || i == 12;
        const auto* text = entry.find("Text")->get_component<ui::text>();
        EXPECT_EQ(text->color == endfall::k_white, reached) << ids[i];
        const scene::object* image = entry.find_path("ImagePanel/Image");
        EXPECT_TRUE(image->active_self()) << ids[i] << " has its medal";
        EXPECT_EQ(image->get_component<ui::image>()->color == endfall::k_white, reached) << ids[i];
        const float y = entry.get_component<ui::rect_transform>()->anchored_position.y;
        EXPECT_LT(y, previous_y) << "entries are stacked, not piled up";
        previous_y = y;
    }
    click(window.find_child("Window/Header/Close"));
    run(0.5f);
    EXPECT_TRUE(window.destroyed());
}

TEST_F(achievements_test, the_medal_wins_then_the_named_nodes_news_picture_found_depth_first)
{
    // This key has a dedicated medal, and the node made with it below also names the news picture
    // "factory", so the two sources compete.
    const std::string medal_key =
        endfall::achievements::get_achievements().front().substr(std::string("ACHIEVEMENT_").size());
    tree_node root = node("ROOT");
    tree_node branch = node("BRANCH", tree_node_type::disaster, "sprites/news/nowadays", "biohazard");
    branch.m_children.push_back(node("LEAF", tree_node_type::disaster, "sprites/news/nowadays", "blackout"));
    branch.m_children.push_back(node("NO_PICTURE", tree_node_type::disaster, "", ""));
    branch.m_children.push_back(node(medal_key, tree_node_type::disaster, "sprites/news/nowadays", "factory"));
    branch.m_children.push_back(node("MISSING_SHEET", tree_node_type::disaster, "sprites/news/no_such_sheet", "x"));
    // push_back copies the branch, so its children have to be in place before this line.
    root.m_children.push_back(branch);

    struct row {
        const char* id;
        const char* sprite; // nullptr: none
    };
    // LEAF is found only by going down a level. The three without a sprite differ in cause: no
    // picture named, a sheet that does not exist, and a key that no node has.
    const row rows[] = {
        {"BRANCH", "biohazard"},    {"LEAF", "blackout"}, {"NO_PICTURE", nullptr},
        {"MISSING_SHEET", nullptr}, {"NOBODY", nullptr},
    };
    for (const row& r : rows) {
        const auto found = achievements_ui::search(root, r.id);
        if (!r.sprite) {
            EXPECT_EQ(found, nullptr) << r.id;
            continue;
        }
        ASSERT_NE(found, nullptr) << r.id;
        EXPECT_EQ(found->name, r.sprite) << r.id;
    }
    const auto medal = achievements_ui::search(root, medal_key);
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->name, medal_key) << "the dedicated medal, not the node's news picture";
}

TEST_F(achievements_test, nodes_under_the_escape_branch_are_never_searched_and_a_rootless_tree_is_refused)
{
    endfall::serialize::evolving_tree tree;
    tree.m_roots.push_back(node("ROOT"));
    tree.m_roots[0].m_children.push_back(node("KILL", tree_node_type::disaster, "sprites/news/nowadays", "biohazard"));
    tree_node escape = node("ESCAPE", tree_node_type::escape);
    escape.m_children.push_back(node("SHIELD", tree_node_type::precondition, "sprites/news/nowadays", "blackout"));
    tree.m_roots[0].m_children.push_back(escape);
    tree.m_roots.push_back(node("SECOND_ROOT", tree_node_type::disaster, "sprites/news/nowadays", "factory"));

    // On the uncut root the search does reach SHIELD, so the null result further down comes from
    // searched_roots leaving the escape branch out and not from a missing picture.
    ASSERT_NE(achievements_ui::search(tree.m_roots[0], "SHIELD"), nullptr) << "the picture is there to find";
    const auto roots = achievements_ui::searched_roots({tree});
    ASSERT_EQ(roots.size(), 1u) << "only the first root of a tree";
    EXPECT_EQ(achievements_ui::search(roots[0], "SHIELD"), nullptr);
    EXPECT_NE(achievements_ui::search(roots[0], "KILL"), nullptr);
    // SECOND_ROOT has a picture too, but it is a root of its own and not a child of the first.
    EXPECT_EQ(achievements_ui::search(roots[0], "SECOND_ROOT"), nullptr);

    // A default-made tree has no roots, so there is no first one to take.
    EXPECT_THROW(achievements_ui::searched_roots({endfall::serialize::evolving_tree{}}), endfall::ui_error);
}

TEST_F(achievements_test, the_new_achievement_window_shows_the_name_and_picture_it_is_given)
{
    const auto picture = endfall::first_sprite("sprites/achievements/T1B1_SUPERBUG");
    // Without this check, a missing picture would let the sprite comparison below pass as null
    // equal to null.
    ASSERT_NE(picture, nullptr);
    endfall::new_achievement_ui window(app.get(), picture, "Superbug");
    EXPECT_FALSE(window.is_visible()) << "its opener shows it";
    window.show(false);
    EXPECT_EQ(text_of(window.find_child("Window/AchievementName")), "Superbug");
    EXPECT_EQ(window.find_child("Window/AchievementSprite").get_component<ui::image>()->sprite, picture);
    click(window.find_child("Window/Close"));
    // The click alone is not expected to remove the window at once; it gets half a second to go.
    run(0.5f);
    EXPECT_TRUE(window.destroyed());
}

} // namespace
} // namespace results_test

// What the tree screen draws: the background cut to any window shape, link bars (none for a child
// standing on its parent), node discs, rings, badges and icons by state.
#include "model/game.hpp"
#include "tree_fixture.hpp"
#include "tree_host.hpp"

#include <cmath>

namespace {

using endfall::state;
using endfall::story_ui_4;
using tree_fixture::node;
using tree_fixture::tree_node_type;

// The quads a canvas holds, as centre, size and colour.
struct quad {
    glm::vec2 centre;
    glm::vec2 size;
    engine::gfx::color32 color;
};

// Takes every four positions in a row as one quad, with vertices i and i + 2 as opposite corners.
// Their midpoint is the true centre even of a slanted link bar, but hi - lo is only the upright
// box of that diagonal, so the tests read sizes from discs and badges and never from links.
std::vector<quad> quads_of(const endfall::canvas& c)
{
    std::vector<quad> out;
    // Writing i + 3 < size() rather than i < size() - 3 keeps the unsigned count from wrapping on
    // an empty canvas, which gives an empty list.
    for (std::size_t i = 0; i + 3 < c.m_positions.size(); i += 4) {
        // The min and max make the size positive whichever way round the corners were pushed.
        const glm::vec2 lo = glm::min(glm::vec2(c.m_positions[i]), glm::vec2(c.m_positions[i + 2]));
        const glm::vec2 hi = glm::max(glm::vec2(c.m_positions[i]), glm::vec2(c.m_positions[i + 2]));
        // The first vertex's colour speaks for the whole quad.
        out.push_back({(lo + hi) / 2.0f, hi - lo, c.m_colors[i]});
    }
    return out;
}

// Keeps the drawing order, which the tests rely on: index 0 is the quad drawn first, and later
// ones lie over it.
std::vector<quad> around(const std::vector<quad>& all, glm::vec2 centre)
{
    std::vector<quad> out;
    for (const quad& q : all)
        if (glm::distance(q.centre, centre) < 1e-3f) out.push_back(q);
    return out;
}

TEST(tree_background, covers_every_window_shape_without_wrapping)
{
    struct row {
        glm::vec2 screen;
        glm::vec4 uv;
    };
    // Each uv is left, top, width and height in the texture. For 540 x 960 the shown width is 540
    // / 960 = 0.5625 and the rest is split evenly: (1 - 0.5625) / 2 = 0.21875 on either side. A
    // window without a size gets the whole texture instead of a division by zero.
    const row rows[] = {
        {{540, 960}, {0.21875f, 0, 0.5625f, 1}},
        {{1080, 1080}, {0, 0, 1, 1}},
        {{1920, 1080}, {0, 0.21875f, 1, 0.5625f}},
        {{0, 0}, {0, 0, 1, 1}},
    };
    for (const row& r : rows) {
        const glm::vec4 uv = story_ui_4::background_uv(r.screen);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(uv[i], r.uv[i], 1e-6f) << r.screen.x << "x" << r.screen.y << " [" << i << "]";
        EXPECT_GE(uv.x, 0);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.x + uv.z, 1 + 1e-6f);
        EXPECT_LE(uv.y + uv.w, 1 + 1e-6f);
        const float shown = r.screen.y > 0 ? r.screen.x / r.screen.y : 1;
        EXPECT_NEAR(uv.z / uv.w, shown, 1e-5f) << "the grid keeps its squares";
    }
}

class tree_drawing : public tree_host::host {
protected:
    // HEAD bought; A open; B closed by the allowance, with B1 beneath it; C locked; SAME stands on A.
    story_ui_4& small_tree(int points)
    {
        // SAME has the very position of its parent A, which makes a link without length and two
        // nodes that share one centre.
        use_custom_tree("small",
                        tree_fixture::tree({node("HEAD", {0, 0},
                                                 {node("A", {-6, -6}, {node("SAME", {-6, -6})}),
                                                  node("B", {0, -6}, {node("B1", {0, -12})}), node("C", {6, -6})})}));
        story_ui_4& s = open("small", points);
        for (const char* key : {"HEAD"}) m_game->set_node_state(key, state::activated);
        // B1 is unlocked although its parent B is disabled below, so the tests can tell a node's
        // own state from the darkness it takes from its parent. C is never set and stays locked.
        for (const char* key : {"A", "B1"}) m_game->set_node_state(key, state::unlocked);
        m_game->set_node_state("B", state::disabled);
        // The states went to the game after the screen was built, so the screen's own nodes must
        // be brought up to date before anything is drawn.
        for (auto& top : s.m_nodes) s.update_loaded_node(*top);
        s.show(0);
        return s;
    }
};

TEST_F(tree_drawing, links_by_state_and_none_for_a_child_on_its_parent)
{
    story_ui_4& s = small_tree(0);
    endfall::canvas c;
    s.draw_connections(c, *s.root(), false);
    const auto links = quads_of(c);
    ASSERT_EQ(links.size(), 4u) << "HEAD-A, HEAD-B, B-B1, HEAD-C; A-SAME has no length";
    // A direction worked out from a zero length would be NaN, and it would turn up in these
    // positions.
    for (const glm::vec3& p : c.m_positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const auto color_of_link_to = [&](const char* key) {
        const story_ui_4::node& child = *find(key);
        // A link is recognised by its middle. In the tree's own coordinates these are (-3, -3) for
        // A, (0, -3) for B, (0, -9) for B1 and (3, -3) for C, all different, so each search must
        // find exactly one bar.
        const glm::vec2 middle = (child.m_position + child.m_parent->m_position) / 2.0f;
        const auto found = around(links, middle);
        EXPECT_EQ(found.size(), 1u) << key;
        return found.empty() ? engine::gfx::color32{} : found.front().color;
    };
    EXPECT_EQ(color_of_link_to("A"), engine::gfx::color32::from({0.7176471f, 0.2627451f, 0.25490198f, 1}));
    EXPECT_EQ(color_of_link_to("B"), engine::gfx::color32::from({0.125f, 0.125f, 0.125f, 1}));
    EXPECT_EQ(color_of_link_to("B1"), engine::gfx::color32::from({0.125f, 0.125f, 0.125f, 1}))
        << "below a disabled node";
    EXPECT_EQ(color_of_link_to("C"), engine::gfx::color32::from({0.25f, 0.25f, 0.25f, 1}));
}

TEST_F(tree_drawing, nodes_by_state)
{
    // Without points A is for sale but too dear. The second half of the test adds points and draws
    // the same tree again, so its price alone makes the difference.
    story_ui_4& s = small_tree(0);
    const float r = s.m_radius;
    endfall::canvas dim;
    s.draw_nodes(dim, *s.root(), nullptr, true, false);
    const auto all = quads_of(dim);
    // The bought head: its disc only (no icon without a sprite).
    auto head = around(all, find("HEAD")->m_position);
    ASSERT_EQ(head.size(), 1u);
    // The disc is m_radius across, not m_radius from centre to rim.
    EXPECT_NEAR(head[0].size.x, r, 1e-4f);
    // A, too dear: a dim disc and its option badge, no rings.
    auto a = around(all, find("A")->m_position);
    ASSERT_EQ(a.size(), 3u) << "A's disc, its badge, and SAME's dot on top of it";
    EXPECT_EQ(a[0].color, engine::gfx::color32::from({0.4f, 0.4f, 0.1f, 1}));
    EXPECT_NEAR(a[1].size.x, r / 2, 1e-4f) << "badge";
    // B disabled and B1 beneath it, unlocked in the save: dark quarter-size dots without badges.
    for (const char* key : {"B", "B1"}) {
        auto dark = around(all, find(key)->m_position);
        ASSERT_EQ(dark.size(), 1u) << key;
        EXPECT_EQ(dark[0].color, engine::gfx::color32::from({0.125f, 0.125f, 0.125f, 1})) << key;
        EXPECT_NEAR(dark[0].size.x, r / 4, 1e-4f) << key;
    }
    auto c = around(all, find("C")->m_position);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].color, engine::gfx::color32::from({0.25f, 0.25f, 0.25f, 1}));
    EXPECT_NEAR(c[0].size.x, r / 4, 1e-4f);

    m_game->increase_points(1000);
    // A fresh canvas, so that the quads of the dim pass are not counted again.
    endfall::canvas bright;
    s.draw_nodes(bright, *s.root(), nullptr, true, false);
    a = around(quads_of(bright), find("A")->m_position);
    // The rings are drawn before the disc, which moves the disc from index 0 to index 2.
    ASSERT_EQ(a.size(), 5u) << "two rings, the disc, the badge, SAME";
    EXPECT_EQ(a[2].color, engine::gfx::color32::from({0.8f, 0.8f, 0.2f, 1}));
    // Only the range is checked: a ring is never smaller than the disc nor more than twice its
    // size.
    for (int ring = 0; ring < 2; ++ring) {
        EXPECT_GE(a[ring].size.x, r - 1e-4f);
        EXPECT_LE(a[ring].size.x, 2 * r + 1e-4f);
    }
}

// A resistance root stands for its branch once bought, its children drawn as roots; while it is
// for sale it shows, or the player would have to tap an empty spot to buy it.
TEST_F(tree_drawing, a_resistance_root_shows_until_it_is_bought)
{
    // HEAD gives the tree a disaster branch as well. Preconditions are laid out after disasters,
    // so PRE is the last branch, the one show(1) opens.
    use_custom_tree("resist", tree_fixture::tree(
                                  {node("HEAD", {0, 0}), node("PRE", {0, 0},
                                                              {node("P1", {-6, -6}, {}, tree_node_type::precondition),
                                                               node("P2", {6, -6}, {}, tree_node_type::precondition)},
                                                              tree_node_type::precondition)}));
    story_ui_4& s = open("resist", 100);
    s.show(1);
    settle();
    const story_ui_4::node& pre = *find("PRE");
    // Draws the whole screen into a new canvas on each call and counts the quads centred on PRE,
    // so the counts before and after the purchase do not add up.
    const auto drawn_at_root = [&] {
        endfall::canvas c;
        s.draw(c, 0);
        return around(quads_of(c), pre.m_position).size();
    };
    EXPECT_GE(drawn_at_root(), 1u) << "for sale: drawn";
    s.on_select(pre.m_position);
    s.take();
    // The marker of a selected node is a quad of its own and could be counted as the root.
    s.m_selected = nullptr;
    EXPECT_EQ(drawn_at_root(), 0u) << "bought: the branch itself";
    EXPECT_EQ(find("P1")->m_state, state::unlocked);
}

// Compares two draws with no frame run between them, so that the selection is the only difference.
// Counting the change rather than a fixed total keeps the test free of how many quads the
// background and the tree take.
TEST_F(tree_drawing, the_selection_marker_and_a_frame_through_the_canvas)
{
    story_ui_4& s = small_tree(0);
    settle();
    endfall::canvas c;
    m_renderer->reset_stats();
    s.draw(c, 0);
    c.flush(false, false);
    // Four vertices make one quad.
    const auto without = m_renderer->stats().vertices / 4;
    s.on_select(find("A")->m_position);
    ASSERT_EQ(s.m_selected, find("A"));
    m_renderer->reset_stats();
    // The same canvas is filled again, so the count is right only if flush left it empty.
    s.draw(c, 0);
    c.flush(false, false);
    EXPECT_EQ(m_renderer->stats().vertices / 4, without + 1) << "one marker more";
    s.hide();
    m_renderer->reset_stats();
    s.draw(c, 0);
    c.flush(false, false);
    EXPECT_EQ(m_renderer->stats().draws, 0u) << "nothing while hidden";
}

} // namespace

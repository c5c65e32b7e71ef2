// The tree screen in its test host: what it builds from a real tree, the slider, taps, buying with
// the after-purchase window, opening, and the trees with one branch or none.
#include "app/endfall_application.hpp"
#include "core/helpers.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "ui/achievements/new_achievement_ui.hpp"
#include "tree_fixture.hpp"
#include "tree_host.hpp"

#include <SDL_keycode.h>

#include <cmath>
#include <cstdio>

namespace {

using endfall::state;
using endfall::story_ui_4;
using tree_fixture::node;
using tree_fixture::tree_node_type;

class tree_screen : public tree_host::host {};

// Checks the shipped trees rather than made-up ones: four disaster branches followed by the one
// precondition branch, which later tests count on when they use index 4 or show(1).
TEST_F(tree_screen, mirrors_the_real_trees_in_slider_order)
{
    for (const char* name : {"nowadays", "mystic", "future", "past"}) {
        story_ui_4& s = open(name);
        ASSERT_EQ(s.m_branches.size(), 5u) << name;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(s.m_branches[i].m_root->m_tree_node->m_type, tree_node_type::disaster) << name << " " << i;
        EXPECT_EQ(s.m_branches[4].m_root->m_tree_node->m_type, tree_node_type::precondition) << name;
        ASSERT_EQ(s.m_resistance_roots.size(), 1u) << name;
        EXPECT_EQ(s.m_resistance_roots.front()->m_state, state::locked) << name << ": the escape is never open";
        EXPECT_FALSE(s.is_visible()) << "built hidden";
        EXPECT_FLOAT_EQ(s.m_radius, s.m_layout.radius);
        for (const auto& b : s.m_branches) {
            EXPECT_EQ(b.m_root->m_state, state::unlocked) << b.m_root->m_loc_desc;
            EXPECT_TRUE(b.m_image.get()) << b.m_root->m_loc_desc << " has its slider icon";
        }
        // Finds the dearest node still to be bought. get_nodes adds to the list it is given, so
        // two calls collect the locked and the unlocked nodes together.
        int most = 0;
        for (const auto& b : s.m_branches) {
            std::vector<story_ui_4::node*> all;
            for (state st : {state::locked, state::unlocked}) story_ui_4::get_nodes(all, *b.m_root, st);
            for (const auto* n : all) most = std::max(most, n->m_price);
        }
        EXPECT_GE(m_game->gathering_limit(), most) << name << ": every node can be paid for";
        // Only the current branch is searched, and at the start its head is the one node for sale
        // there.
        EXPECT_EQ(s.get_available_nodes(), std::vector<story_ui_4::node*>{s.m_branches[0].m_root});
        // The screen is built on the current game, so it goes before the next round opens another
        // tree.
        m_screen_ui.reset();
    }
}

TEST_F(tree_screen, saved_states_override_the_defaults)
{
    endfall::scenarios catalogue = endfall::scenarios::load();
    auto data = endfall::game::new_game_data(*catalogue.get_scenario("nowadays"), 1);
    // The game and the screen are created by hand here instead of through open(), because the
    // lists must be in the data before the game is made from it.
    data->m_activated_nodes = {"T1B1_PANDEMIC"};
    data->m_unlocked_nodes = {"T1B1_AIRBORNE"};
    data->m_disabled_nodes = {"T1B2_CLIMATE"};
    data->m_activated_nodes.push_back("T1E_STOWAWAY"); // an older save's countermeasure
    make_scene();
    m_game = endfall::game_creator::create(nullptr, *data, catalogue);
    m_screen_ui = std::make_unique<story_ui_4>(nullptr, *m_game, nullptr, nullptr);
    EXPECT_EQ(find("T1B1_PANDEMIC")->m_state, state::activated);
    EXPECT_EQ(find("T1B1_AIRBORNE")->m_state, state::unlocked);
    // This node is in none of the three lists, so it keeps its default.
    EXPECT_EQ(find("T1B1_RESISTANT")->m_state, state::locked);
    EXPECT_EQ(find("T1B2_CLIMATE")->m_state, state::disabled);
    // Of the two activated nodes only the one from the escape tree is reported.
    EXPECT_EQ(m_screen_ui->get_activated_escape_nodes_ids(), std::vector<std::string>{"T1E_STOWAWAY"});
}

// Four branches, the slider panel from x = 100 to x = 500: the slot boundaries fall at 200, 300, 400.
TEST_F(tree_screen, slider_slots_follow_the_first_touch)
{
    use_custom_tree("four", tree_fixture::tree({node("A", {0, 0}), node("B", {0, 0}), node("C", {0, 0}),
                                                node("D", {0, 0}, {}, tree_node_type::precondition)}));
    story_ui_4& s = open("four");
    ASSERT_EQ(s.m_branches.size(), 4u);
    // The panel is set by hand to 400 wide, so each of the four slots is 100 wide and the expected
    // values can be read off x.
    s.m_slider_panel_bounds = endfall::math::bbox2d(100, 50, 500, 150);
    // Stands for a touch that began on the panel. From then on the finger may leave it.
    s.m_start_sliding = true;
    struct row {
        float x;
        int slot;
    };
    // The slot is (x - 100) / 100 rounded down, so a boundary belongs to the slot on its right:
    // 199 gives 0 and 200 gives 1. Positions off the panel are held to the nearest end: 40 gives 0
    // and 900 gives 3.
    const row rows[] = {{101, 0}, {199, 0}, {200, 1}, {299, 1}, {300, 2}, {499, 3}, {40, 0}, {900, 3}};
    for (const row& r : rows) {
        engine::input::state().touch_down(1, {r.x, 100});
        engine::input::state().begin_frame();
        EXPECT_EQ(s.get_slider_position(), r.slot) << "x = " << r.x;
        // A slot other than the accepted one reads as -1, the same answer as no touch at all.
        // Setting the field back to -1 accepts every slot again.
        s.m_acceptable_slider_position = 2;
        EXPECT_EQ(s.get_slider_position(), r.slot == 2 ? 2 : -1) << "only slot 2 accepted, x = " << r.x;
        s.m_acceptable_slider_position = -1;
        engine::input::state().touch_up(1, {r.x, 100});
        // The first frame carries the release and the second leaves the input without a touch, so
        // the next row starts afresh.
        engine::input::state().begin_frame();
        engine::input::state().begin_frame();
    }
    EXPECT_EQ(s.get_slider_position(), -1) << "no touch";
    EXPECT_TRUE(s.is_over_slider_rect({101, 51}));
    EXPECT_FALSE(s.is_over_slider_rect({100, 100})) << "the edges are outside";
    // Slot 1 runs from 200 to 300, so its middle is 250.
    EXPECT_NEAR(s.get_slider_world_position(1).x, 250, 1e-3);
}

TEST_F(tree_screen, dragging_along_the_slider_switches_branches)
{
    story_ui_4& s = open("nowadays");
    s.show(0);
    frame();
    const auto& b = s.m_slider_panel_bounds;
    // This tree has five branches, so a slot is a fifth of the panel, and slot × (n + 0.5) is the
    // middle of slot n.
    const float slot = (b.max.x - b.min.x) / 5;
    const float y = (b.min.y + b.max.y) / 2;
    int changes = 0;
    s.m_on_slider_changed = [&] { ++changes; };
    engine::input::state().touch_down(1, {b.min.x + slot * 0.5f, y});
    frame();
    EXPECT_EQ(s.m_current_branch, 0) << "the frame a touch begins never switches";
    engine::input::state().touch_move(1, {b.min.x + slot * 3.5f, y});
    frame();
    EXPECT_EQ(s.m_current_branch, 3);
    // The disaster branch is remembered apart from the current one, so that the screen can return
    // to it from the resistance side.
    EXPECT_EQ(s.m_current_disasters_branch, 3);
    EXPECT_EQ(changes, 1);
    engine::input::state().touch_up(1, {b.min.x + slot * 3.5f, y});
    frames(2);
    s.m_slider_blocked = true;
    // The touch begins in slot 1 and then moves a little within it, because the first frame of a
    // touch never switches. Without the second frame the test would pass even if the block did
    // nothing.
    engine::input::state().touch_down(1, {b.min.x + slot * 1.5f, y});
    frame();
    engine::input::state().touch_move(1, {b.min.x + slot * 1.6f, y});
    frame();
    EXPECT_EQ(s.m_current_branch, 3) << "a blocked slider ignores touches";
}

TEST_F(tree_screen, a_tap_picks_within_half_the_node_size)
{
    // With 100 points the head can be paid for, which the check of the buy button further down
    // needs.
    story_ui_4& s = open("nowadays", 100);
    s.show(0);
    settle();
    story_ui_4::node& head = *s.root();
    // Matches what is drawn: a disc is m_radius across, so half of that reaches its rim.
    const float edge = s.m_radius * 0.5f;
    EXPECT_EQ(s.pick_node(head.m_position + glm::vec2(edge * 0.99f, 0)), &head);
    EXPECT_EQ(s.pick_node(head.m_position + glm::vec2(0, -edge * 1.01f)), nullptr);
    EXPECT_EQ(s.pick_node(head.m_position), &head);

    int selected = 0;
    s.m_on_node_selected = [&] { ++selected; };
    // From here on the taps go through the input layer, so the node's tree position is first
    // turned into a screen position.
    tap(screen_of(head));
    EXPECT_EQ(s.m_selected, &head);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(s.m_can_be_involved);
    EXPECT_EQ(s.m_selected_array[0], &head);
    EXPECT_EQ(s.m_option->value, "Origin");
    EXPECT_EQ(s.m_price->value, "-" + std::to_string(head.m_price));
    EXPECT_TRUE(s.m_buy_button->owner().active_self());
    EXPECT_TRUE(s.m_buy_button->interactable);

    // A locked node or empty space keeps the selection.
    tap(screen_of(*head.m_children.front()));
    EXPECT_EQ(s.m_selected, &head);
    s.m_nodes_blocked = true;
    // Cleared first, since otherwise a tap that was wrongly accepted would leave the same
    // selection and go unnoticed.
    s.m_selected = nullptr;
    tap(screen_of(head));
    EXPECT_EQ(s.m_selected, nullptr) << "blocked nodes take no taps";
}

// A tap on the kill-speed window over the tree is the window's: it must not also pick the node
// beneath it.
TEST_F(tree_screen, a_tap_closing_a_window_over_the_tree_stays_with_the_window)
{
    story_ui_4& s = open("nowadays", 1000);
    s.show(0);
    settle();
    story_ui_4::node& head = *s.root();
    s.on_select(head.m_position);
    s.take();
    settle();
    ASSERT_EQ(s.m_windows.size(), 1u);
    // Gives the window time to grow to its full size before it is tapped.
    frames(15);
    // Buying the head unlocked this node, so nothing but the window can keep the tap from
    // selecting it. The last tap of the test shows that it can be selected.
    story_ui_4::node& option = *head.m_children.front();
    tap(screen_of(option));
    EXPECT_EQ(s.m_selected, &head) << "the window took the tap";
    // The head is a disaster, so the one window in the list is a kill-speed window.
    static_cast<endfall::kill_speed_ui&>(*s.m_windows.front()).close();
    // The window shrinks first and leaves the list only when it is gone.
    frames(15);
    EXPECT_TRUE(s.m_windows.empty());
    tap(screen_of(option));
    EXPECT_EQ(s.m_selected, &option) << "the tree takes taps again";
}

TEST_F(tree_screen, the_acceptable_node_filters_taps)
{
    story_ui_4& s = open("nowadays", 100);
    s.show(0);
    settle();
    story_ui_4::node& head = *s.root();
    // Only this child may be selected now. The head is for sale and would be taken otherwise.
    s.m_acceptable_node = head.m_children.front().get();
    // A marker text: any code that rewrites the description would replace it.
    s.m_description_text = "kept";
    s.on_select(head.m_position);
    EXPECT_EQ(s.m_selected, nullptr);
    // Far from every node, so this is a tap on empty space.
    s.on_select(head.m_position + glm::vec2(1000, 1000));
    EXPECT_EQ(s.m_description_text, "kept") << "empty space changes nothing, not even the texts";
}

TEST_F(tree_screen, the_buy_button_dims_when_points_do_not_suffice)
{
    story_ui_4& s = open("nowadays", 0);
    s.show(0);
    settle();
    s.on_select(s.root()->m_position);
    frame();
    EXPECT_TRUE(s.m_buy_button->owner().active_self());
    EXPECT_FALSE(s.m_buy_button->interactable);
    EXPECT_FLOAT_EQ(s.m_buy_text->color.a, 0.1f);
    // With no points at all the shortage is the whole price.
    EXPECT_NE(s.m_description->value.find("Needs " + std::to_string(s.root()->m_price) + " more points"),
              std::string::npos)
        << s.m_description->value;
    // Adds exactly the price, so the test also shows that having just enough is enough.
    m_game->increase_points(s.root()->m_price);
    // The head is not selected again: the button and the text follow the points by themselves on
    // the next frame.
    frame();
    EXPECT_TRUE(s.m_buy_button->interactable);
    EXPECT_FLOAT_EQ(s.m_buy_text->color.a, 1.0f);
    EXPECT_EQ(s.m_description->value.find("more points"), std::string::npos);
}

// What the description says a purchase will add, before buying.
TEST_F(tree_screen, the_description_previews_the_purchase)
{
    story_ui_4& s = open("nowadays", 100);
    s.show(0);
    settle();
    s.on_select(s.root()->m_position);
    frame();
    // The expected number is worked out by the game and grouped like the shown one, so the test
    // survives a change of the tree's data.
    const std::string people =
        endfall::helpers::add_spaces(std::to_string(m_game->calc_absolute_kill_speed(s.root()->m_kill_speed, 1)));
    EXPECT_NE(s.m_description->value.find("Adds " + people + " people per second"), std::string::npos)
        << s.m_description->value;

    s.show(1);
    settle();
    story_ui_4::node& distrust = *s.root();
    s.on_select(distrust.m_position);
    frame();
    char percent[16];
    // For a precondition m_kill_speed is a share by which the escape slows down, shown in whole
    // per cent: 0.05 reads as 5.
    std::snprintf(percent, sizeof percent, "%.0f", static_cast<double>(distrust.m_kill_speed * 100));
    EXPECT_NE(s.m_description->value.find(std::string("Slows the escape by ") + percent + " %"), std::string::npos)
        << s.m_description->value;
    EXPECT_EQ(s.m_branch_title->value, "RESISTANCE");
}

// A language switch in the settings during a game: every text the screen writes follows it, also
// the prompt shown while nothing is selected.
TEST_F(tree_screen, its_texts_follow_a_language_switch)
{
    using endfall::localization;
    story_ui_4& s = open("nowadays", 0);
    s.show(0);
    settle();
    ASSERT_EQ(s.m_selected, nullptr);
    EXPECT_EQ(s.m_description->value, "Tap a disaster on the tree to read its story.");
    const std::string english_title = s.m_branch_title->value;

    // The language is global, not part of the screen, so it also has to be English again by the
    // end for the tests that follow.
    localization::set_language(localization::language_name::russian);
    frame();
    EXPECT_EQ(s.m_description->value, localization::text("CHOOSE_STORYLINE"));
    // Guards the line above, which would hold just as well if the key had no Russian text and fell
    // back to English.
    EXPECT_NE(s.m_description->value, "Tap a disaster on the tree to read its story.");
    EXPECT_NE(s.m_branch_title->value, english_title);

    s.on_select(s.root()->m_position);
    frame();
    // A result of 0 means that the description begins with the node's story; the price line comes
    // after it.
    EXPECT_EQ(s.m_description->value.find(localization::text(s.root()->m_loc_desc)), 0u) << s.m_description->value;
    localization::set_language(localization::language_name::english);
    frame();
    EXPECT_EQ(s.m_description->value.find(localization::text(s.root()->m_loc_desc)), 0u) << s.m_description->value;
    // The part about missing points is written anew in the new language too; with 0 points it must
    // be there.
    EXPECT_NE(s.m_description->value.find("more points"), std::string::npos) << s.m_description->value;
}

TEST_F(tree_screen, buying_spends_points_opens_children_and_uses_the_allowance)
{
    story_ui_4& s = open("nowadays", 100);
    s.show(0);
    settle();
    story_ui_4::node& head = *s.root();
    s.on_select(head.m_position);
    s.take();
    EXPECT_EQ(m_game->num_points(), 100 - head.m_price);
    EXPECT_EQ(head.m_state, state::activated);
    for (const auto& child : head.m_children) EXPECT_EQ(child->m_state, state::unlocked);
    // The game and the screen's node each keep a state of their own, so both are checked.
    EXPECT_EQ(m_game->get_node_state(state::locked, head.m_loc_desc), state::activated);
    ASSERT_EQ(m_game->get_game_data().m_disasters.size(), 1u);
    EXPECT_FLOAT_EQ(m_game->get_game_data().m_disasters[0].m_kill_speed, head.m_kill_speed);
    ASSERT_NE(m_game->news_images(), nullptr);
    EXPECT_EQ(m_game->news_images()->size(), 1u) << "a news picture for the planet";
    settle();

    story_ui_4::node& first = *head.m_children[0];
    story_ui_4::node& second = *head.m_children[1];
    // The head allows one of its children to be bought. The rest of the test depends on that
    // number.
    ASSERT_EQ(head.m_allowed, 1);
    s.on_select(first.m_position);
    s.take();
    // Buying the first child uses up the allowance, and the sibling that is left over closes for
    // good.
    EXPECT_EQ(second.m_state, state::disabled) << "the allowance of one is used up";
    EXPECT_EQ(m_game->get_node_state(state::locked, second.m_loc_desc), state::disabled);
    // Closing a node does not touch the states below it; the grandchildren are still locked as
    // before.
    for (const auto& grandchild : second.m_children) EXPECT_EQ(grandchild->m_state, state::locked);
    s.on_select(second.m_position);
    frame();
    EXPECT_EQ(s.m_selected, &first) << "a disabled node cannot be selected";
    EXPECT_EQ(s.m_option->value, "") << "the bought node shows no option";
}

// Buying the last node of a branch earns its achievement once: recorded, saved, announced with its
// picture and title.
TEST_F(tree_screen, the_last_node_of_a_branch_earns_its_achievement)
{
    endfall::endfall_application app(nullptr);
    // Starts without any earned achievement, or the one below might count as already recorded and
    // not be announced.
    app.m_state.win_opened_nodes.clear();
    make_scene();
    const endfall::scenarios catalogue = endfall::scenarios::load();
    auto data = endfall::game::new_game_data(*catalogue.get_scenario("nowadays"), 1);
    // Enough for all three purchases on the way down to the last node.
    data->m_num_points = 1000;
    // Unlike open(), this gives the game and the screen an application, which holds the list of
    // earned achievements.
    m_game = endfall::game_creator::create(&app, *data, catalogue);
    m_screen_ui = std::make_unique<story_ui_4>(&app, *m_game, nullptr, nullptr);
    story_ui_4& s = *m_screen_ui;
    int saved = 0;
    std::vector<std::string> titles;
    s.m_save_progress = [&] { ++saved; };
    s.show(0);
    settle();
    for (const char* key : {"T1B1_PANDEMIC", "T1B1_AIRBORNE", "T1B1_HOLIDAY_SEASON"}) {
        // root() is the head of the current branch, so the index is moved on from 0 until the
        // pandemic's head is found, wherever the layout has put it. That head has to be among the
        // branches, or the search would not end.
        s.m_current_branch = 0;
        while (s.root()->m_loc_desc != "T1B1_PANDEMIC") s.m_current_branch++;
        s.on_select(find(key)->m_position);
        ASSERT_EQ(s.m_selected, find(key)) << key;
        s.take();
        // Purchases open windows of several kinds in this list, so the achievement window is
        // picked out by its type.
        for (const auto& w : s.m_windows)
            if (dynamic_cast<endfall::new_achievement_ui*>(w.get())) {
                EXPECT_TRUE(w->is_visible());
                EXPECT_TRUE(w->find_child("Window/AchievementSprite").get_component<engine::ui::image>()->sprite);
                titles.push_back(w->find_child("Window/AchievementName").get_component<engine::ui::text>()->value);
                // Removed at once, so that a later round does not collect the same title again.
                w->destroy();
            }
        settle();
    }
    // Three nodes were bought but just one title came up, so the nodes on the way to the last one
    // earn nothing.
    EXPECT_EQ(titles, std::vector<std::string>{"Wish you were here"});
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(app.m_state.win_opened_nodes, std::vector<std::string>{"T1B1_HOLIDAY_SEASON"});
}

TEST_F(tree_screen, a_last_node_calls_the_closing_sound_once)
{
    story_ui_4& s = open("nowadays", 1000);
    std::vector<std::string> closed;
    // Records which node is reported, not only how often.
    s.m_on_last_node_opened = [&](const endfall::serialize::tree_node& n) { closed.push_back(n.m_loc_desc); };
    s.show(0);
    settle();
    // Walks down the first children from the head to a node without any. Each purchase unlocks the
    // next step.
    story_ui_4::node* n = s.root();
    while (n) {
        // Selecting and buying directly gets past the windows that earlier purchases may have left
        // open, which would take a real tap.
        s.on_select(n->m_position);
        s.take();
        settle();
        n = n->m_children.empty() ? nullptr : n->m_children.front().get();
    }
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(find(closed.front())->m_children.empty());
}

// The window after a purchase: opened when the glide ends, for disasters only, for the node bought.
TEST_F(tree_screen, the_kill_speed_window_follows_a_disaster_purchase)
{
    story_ui_4& s = open("nowadays", 1000);
    s.show(0);
    settle();
    int evolved = 0;
    s.m_on_node_evolved = [&] { ++evolved; };
    story_ui_4::node& head = *s.root();
    s.on_select(head.m_position);
    s.take();
    EXPECT_TRUE(s.m_windows.empty()) << "not before the glide ends";
    // A tap on another node during the glide must not change what the window shows.
    frame();
    // The last child is unlocked by the purchase, so this really moves the selection while the
    // window is still waiting for the glide.
    s.on_select(head.m_children.back()->m_position);
    EXPECT_EQ(s.m_selected, head.m_children.back().get());
    settle();
    ASSERT_EQ(s.m_windows.size(), 1u);
    EXPECT_TRUE(s.kill_speed_added());
    EXPECT_EQ(evolved, 1);
    auto* value = s.m_windows.front()->find_child("Window/Value").get_component<engine::ui::text>();
    // The expected text comes from the head's kill speed, not from that of the node selected
    // since.
    const std::string expected =
        "+ " + endfall::helpers::add_spaces(std::to_string(m_game->calc_absolute_kill_speed(head.m_kill_speed, 1))) +
        " people per second";
    EXPECT_EQ(value->value, expected);
}

TEST_F(tree_screen, a_precondition_opens_no_kill_speed_window)
{
    story_ui_4& s = open("nowadays", 1000);
    s.show(1);
    settle();
    story_ui_4::node& distrust = *s.root();
    // The test means nothing if the layout puts another kind of branch here, so it stops at once.
    ASSERT_EQ(distrust.m_tree_node->m_type, tree_node_type::precondition);
    s.on_select(distrust.m_position);
    s.take();
    settle();
    EXPECT_TRUE(s.m_windows.empty());
    EXPECT_FALSE(s.kill_speed_added());
    EXPECT_TRUE(m_game->get_game_data().m_disasters.empty()) << "a precondition never adds a disaster";
    // One purchase in a new game, so the total equals that node's own share.
    EXPECT_FLOAT_EQ(m_game->total_slowdown_percentage(), distrust.m_kill_speed);
}

TEST_F(tree_screen, switching_branches_during_the_glide_drops_the_window)
{
    story_ui_4& s = open("nowadays", 1000);
    s.show(0);
    settle();
    s.on_select(s.root()->m_position);
    s.take();
    frame();
    // The window waits for the end of the glide that the purchase started. A new glide to another
    // branch takes its place, and the window must not appear over a branch it has nothing to do
    // with.
    s.change_branch(s.m_branches[2], 1, nullptr);
    settle();
    EXPECT_TRUE(s.m_windows.empty());
}

TEST_F(tree_screen, the_glide_shows_its_start_first_and_ends_in_a_fifth_of_a_second)
{
    story_ui_4& s = open("nowadays");
    s.show(0);
    settle();
    const glm::vec2 start = s.m_camera_position;
    s.change_branch(s.m_branches[1], 1, nullptr);
    // Four steps of 0.05 s make up the 0.2 s: the first still shows the start, the second is on
    // the way and the last two bring it to the end.
    frame(0.05f);
    EXPECT_EQ(s.m_camera_position, start) << "the first frame still shows the start";
    frame(0.05f);
    EXPECT_FALSE(s.camera_glide_finished());
    EXPECT_NE(s.m_camera_position, start);
    frames(2, 0.05f);
    EXPECT_TRUE(s.camera_glide_finished()) << "0.2 s at speed 1";
    // The progress of a finished glide rests at 2, not at 1.
    EXPECT_FLOAT_EQ(s.m_camera_moving_interp, 2);
}

TEST_F(tree_screen, show_opens_the_side_asked_for_and_records_the_kill_speed)
{
    story_ui_4& s = open("nowadays", 1000);
    // Gives the game a kill speed before the screen opens, so that the recorded value is not
    // simply zero.
    m_game->add_disaster("EARLIER", 0.5f);
    // The branch remembered for the disaster side. show(1) must leave it alone, since show(0)
    // comes back to it further down.
    s.m_current_disasters_branch = 2;
    s.show(1);
    EXPECT_TRUE(s.is_visible());
    EXPECT_EQ(s.m_current_branch, 4) << "the last branch: the resistance";
    EXPECT_EQ(s.started_kill_speed(), m_game->get_full_absolute_kill_speed());
    EXPECT_FALSE(s.kill_speed_added());
    s.show(0);
    EXPECT_EQ(s.m_current_branch, 2);
    s.m_current_branch = 3;
    s.show(7);
    EXPECT_EQ(s.m_current_branch, 3) << "any other value keeps the branch";
    s.hide();
    // A whole second passes, which would be plain to see in m_time if the hidden screen counted
    // it.
    s.tick(1);
    EXPECT_FLOAT_EQ(s.m_time, 0) << "a hidden screen does nothing";
}

TEST_F(tree_screen, buttons_call_the_controller)
{
    story_ui_4& s = open("nowadays");
    s.show(0);
    s.m_gathering_button->press();
    s.find_child("BottomPanel/Menu").get_component<engine::ui::button>()->press();
    EXPECT_EQ(m_went_gathering, 1);
    // The host records the argument of each call, so this checks both that there was one call and
    // that it passed false.
    EXPECT_EQ(m_menu_pauses, std::vector<bool>{false}) << "the menu does not pause the game again";
}

TEST_F(tree_screen, arrow_keys_switch_branches_and_walk_nodes_and_enter_buys)
{
    story_ui_4& s = open("nowadays", 100);
    s.show(0);
    settle();
    // A key needs a frame while it is down to be noticed, and has to be released before it can be
    // pressed again.
    engine::input::state().key_down(SDLK_RIGHT);
    frame();
    engine::input::state().key_up(SDLK_RIGHT);
    frame();
    EXPECT_EQ(s.m_current_branch, 1);
    engine::input::state().key_down(SDLK_LEFT);
    frame();
    engine::input::state().key_up(SDLK_LEFT);
    // The first press went from branch 1 to branch 0; this second one starts at branch 0 and must
    // stay there.
    engine::input::state().key_down(SDLK_LEFT);
    frame();
    EXPECT_EQ(s.m_current_branch, 0) << "no branch left of the first";
    settle();
    const auto press = [&](int key) {
        engine::input::state().key_down(key);
        frame();
        engine::input::state().key_up(key);
        frame();
    };
    press(SDLK_DOWN);
    EXPECT_EQ(s.m_selected, s.root()) << "Down selects the first node for sale";
    press(SDLK_RETURN);
    EXPECT_EQ(s.root()->m_state, state::activated);
    settle();
    // From here on the name open means this list and hides the host's open(). After the purchase
    // it holds the unlocked children in the order in which the arrow keys walk them.
    const auto open = s.get_available_nodes();
    // With a single option the walk below could not tell a step from standing still.
    ASSERT_GE(open.size(), 2u) << "the head's options";
    for (story_ui_4::node* option : open) {
        press(SDLK_DOWN);
        EXPECT_EQ(s.m_selected, option);
    }
    press(SDLK_DOWN);
    EXPECT_EQ(s.m_selected, open.front()) << "round again";
    // The selection is on the first option, so Up has to wrap round to the last.
    press(SDLK_UP);
    EXPECT_EQ(s.m_selected, open.back());
}

TEST_F(tree_screen, the_wheel_zooms_within_the_branch)
{
    story_ui_4& s = open("nowadays");
    s.show(0);
    settle();
    // Read after the glide has settled, when the zoom is the one that frames the branch. Both
    // limits are multiples of it.
    const float framing = s.m_orthographic_size;
    const glm::vec2 middle = s.m_focus_panel->world_rect().center();
    // The pointer is put over the middle of the tree area before the wheel is turned.
    engine::input::state().mouse_move(middle);
    // More steps than needed, so the zoom is sure to rest on its limit. The way out is longer,
    // from half to one and a half, and gets twice as many.
    for (int i = 0; i < 20; ++i) {
        engine::input::state().scroll({0, 1});
        frame();
    }
    EXPECT_FLOAT_EQ(s.m_orthographic_size, framing * 0.5f) << "in to half the framing zoom at most";
    for (int i = 0; i < 40; ++i) {
        engine::input::state().scroll({0, -1});
        frame();
    }
    EXPECT_GT(s.m_orthographic_size, framing);
    const float widest = s.m_orthographic_size;
    // One more step at the limit must change nothing.
    engine::input::state().scroll({0, -1});
    frame();
    EXPECT_FLOAT_EQ(s.m_orthographic_size, widest);
    EXPECT_FLOAT_EQ(widest, framing * 1.5f) << "out to one and a half times the framing zoom";
}

TEST_F(tree_screen, one_branch_centres_its_knob_and_none_shows_an_empty_screen)
{
    use_custom_tree("single",
                    tree_fixture::tree({node("HEAD", {0, 0}, {node("LEFT", {-3, -6}), node("RIGHT", {3, -6})}),
                                        node("ESC", {0, 0}, {}, tree_node_type::escape)}));
    {
        story_ui_4& s = open("single", 10);
        s.show(0);
        settle();
        // With one branch there is a single slot, so the knob takes the full width of the panel
        // and their centres coincide.
        const auto knob = s.m_slider->world_rect();
        const auto panel = s.m_slider_panel->world_rect();
        EXPECT_NEAR(knob.center().x, panel.center().x, 0.5f);
        EXPECT_NEAR(knob.size.x, panel.size.x, 0.5f) << "one slot spans the panel";
        // With one branch there is no distance between branches to divide by, so the camera
        // position is checked for NaN and infinity.
        EXPECT_TRUE(std::isfinite(s.m_camera_position.x) && std::isfinite(s.m_camera_position.y));
        // LEFT and RIGHT lie 3 to either side of HEAD, so the branch is centred on the head and
        // the layout moves it by nothing in x.
        EXPECT_FLOAT_EQ(s.root()->m_orig_pos.x, 0);
        // The first screen goes and the world ends a frame, so that its objects are cleared away
        // before the next screen is built in the same test.
        m_screen_ui.reset();
        m_world->end_frame();
    }
    use_custom_tree("empty",
                    tree_fixture::tree({node("ESC", {0, 0}, {node("WALL", {0, -6}, {}, tree_node_type::escape)},
                                             tree_node_type::escape)}));
    // The tree has nothing but the escape, so there is no branch and no head. Showing, three
    // frames, drawing and picking must all cope with that, and root() is not asked for.
    story_ui_4& s = open("empty", 10);
    s.show(0);
    frames(3);
    endfall::canvas c;
    s.draw(c, 0);
    EXPECT_TRUE(s.get_available_nodes().empty());
    EXPECT_EQ(s.pick_node({0, 0}), nullptr);
    // Without a branch there is no slot for the knob, so it is switched off.
    EXPECT_FALSE(s.m_slider->owner().active_self());
    EXPECT_EQ(s.m_description->value, "Tap a disaster on the tree to read its story.");
}

} // namespace

// The tutorial on trees other than the first scenario's, and its end from outside: what it points
// at on a tree with one or two branches, a first purchase that brings up no kill-speed window,
// a round that ends because the player skipped it or its game or screens went away, and the
// settings' replay.
#include "tutorial_fixture.hpp"

#include <gtest/gtest.h>

using namespace tutorial_test;
using endfall::tutorial_message_ui;

namespace {

struct tutorial_rounds : tutorial_fixture {};

// The slider step points at the third branch, or at the last one of a tree with fewer; with one
// branch the slider is already there and the step asks nothing.
TEST_F(tutorial_rounds, the_slider_step_points_at_the_third_branch_or_the_last)
{
    struct row {
        std::size_t branches;
        int slot; // -1: the step asks nothing
    };
    for (const row r : {row{1, -1}, row{2, 1}, row{3, 2}}) {
        SCOPED_TRACE(std::to_string(r.branches) + " branches");
        keep_branches(r.branches);
        start_tutorial_game();
        ASSERT_EQ(tree()->m_branches.size(), r.branches);
        std::vector<ask> at_slider;
        m_on_ask = [&](const ask& a) {
            if (a.step == 8) at_slider.push_back(a);
        };
        ASSERT_TRUE(follow_until([&] { return !tutorial().running(); })) << "stopped at step " << tutorial().step();
        EXPECT_EQ(at_slider.empty(), r.slot < 0);
        for (const ask& a : at_slider) {
            EXPECT_EQ(a.acceptable_slider_position, r.slot);
            ASSERT_TRUE(a.hand);
            const glm::vec2 slot = tree()->get_slider_world_position(r.slot);
            EXPECT_NEAR(a.hand->x, slot.x, 1.0f);
            EXPECT_NEAR(a.hand->y, slot.y, 1.0f);
        }
        EXPECT_FALSE(m_app->m_state.tutorial);
        // The next row starts from a new install.
        m_app.reset();
        m_host.reset();
        m_asked.clear();
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
    }
}

// A purchase brings up the kill-speed window only for a disaster: a first purchase of a
// precondition (which has a strength, but slows the escape instead) is not waited for, and the
// second purchase, always a disaster with kill speed here, has its window.
TEST_F(tutorial_rounds, a_first_purchase_that_brings_up_no_kill_speed_window_is_not_waited_for)
{
    auto tree = real_tree();
    for (endfall::serialize::tree_node& head : tree.m_roots.front().m_children)
        if (head.m_type == endfall::serialize::tree_node_type::disaster)
            head.m_type = endfall::serialize::tree_node_type::precondition;
    use_tree(tree);
    start_tutorial_game();
    const endfall::serialize::tree_node* first = nullptr;
    m_on_ask = [&](const ask& a) {
        if (a.step == 11 && !first) first = a.acceptable_node->m_tree_node;
    };
    ASSERT_TRUE(follow_until([&] { return !tutorial().running(); })) << "stopped at step " << tutorial().step();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_type, endfall::serialize::tree_node_type::precondition);
    EXPECT_GT(first->m_kill_speed, 0.0f) << "a strength that is no kill speed";
    EXPECT_EQ(asked_steps(), (std::vector<int>{3, 4, 5, 7, 8, 11, 12, 11, 12, 13, 17, 19}));
    EXPECT_FALSE(m_app->m_state.tutorial);
}

// On a tree of one branch the points of the tutorial pay for its head but not for what comes
// after: the script offers only what the player can pay, so the purchases end after one.
TEST_F(tutorial_rounds, the_guided_purchases_offer_only_what_the_player_can_pay)
{
    keep_branches(1);
    start_tutorial_game();
    std::vector<std::string> offered;
    m_on_ask = [&](const ask& a) {
        if (a.step != 11) return;
        if (offered.empty()) {
            // Markers give the tutorial's points in random amounts (10 to 12 here), and 12 would
            // pay for the next node too: the player holds exactly the head's price instead.
            endfall::game& game = *m_app->m_game;
            const int price =
                a.acceptable_node->m_tree_node->final_price(game.m_scenario, game.m_state.m_difficulty_level);
            game.decrease_points(game.num_points() - price);
        }
        offered.push_back(a.acceptable_node->m_loc_desc);
        EXPECT_TRUE(m_app->m_game->can_buy(*a.acceptable_node->m_tree_node)) << a.acceptable_node->m_loc_desc;
    };
    ASSERT_TRUE(follow_until([&] { return !tutorial().running(); })) << "stopped at step " << tutorial().step();
    EXPECT_EQ(offered, std::vector<std::string>{"T1B1_PANDEMIC"});
    EXPECT_EQ(asked_steps(), (std::vector<int>{3, 4, 5, 7, 11, 12, 13, 17, 19}));
    EXPECT_FALSE(m_app->m_state.tutorial);
}

enum class ending { skip_button, skipped, game_left, tree_gone, planet_gone };

struct ended_round {
    int step;
    ending how;
    const char* what;
};

// Every wait of the script ends when the round cannot go on; nothing of it is left behind.
TEST_F(tutorial_rounds, a_round_ended_from_outside_leaves_nothing_behind)
{
    const ended_round rows[] = {
        {3, ending::skip_button, "Skip at the first message"},
        {12, ending::skipped, "skipped at the buy button"},
        {4, ending::game_left, "game left while gathering points"},
        {8, ending::game_left, "game left at the slider"},
        {5, ending::planet_gone, "planet screen gone at the points button"},
        {19, ending::planet_gone, "planet screen gone at the last message"},
        {11, ending::tree_gone, "tree screen gone at a node"},
        {13, ending::tree_gone, "tree screen gone at the kill-speed window"},
        {17, ending::tree_gone, "tree screen gone at the gathering button"},
    };
    for (const ended_round& r : rows) {
        SCOPED_TRACE(r.what);
        start_tutorial_game();
        ASSERT_TRUE(follow_to_step(r.step)) << "stopped at step " << tutorial().step();
        play(30); // the step's window or hand has come up
        switch (r.how) {
        case ending::skip_button: tap(engine::ui::rect_transform_center(*ui("tutorial_message_0/Window/Skip"))); break;
        case ending::skipped: tutorial().skip(*m_app); break;
        case ending::game_left: m_app->on_game_session_exit(true); break; // the menu's Exit
        case ending::tree_gone: m_app->m_story_ui.reset(); break;
        case ending::planet_gone: m_app->m_gathering_ui.reset(); break;
        }
        play(5);

        const bool skipped = r.how == ending::skip_button || r.how == ending::skipped;
        EXPECT_EQ(tutorial().running(), !skipped);
        EXPECT_EQ(m_app->m_state.tutorial, !skipped) << "still owed unless skipped";
        if (skipped) {
            EXPECT_EQ(tutorial().step(), 0);
            EXPECT_NE(read(progress_file()).find("<tutorial>false</tutorial>"), std::string::npos);
        } else {
            EXPECT_EQ(tutorial().step(), 1) << "waiting for a game with both screens";
        }
        EXPECT_EQ(click_filter(), nullptr);
        EXPECT_FALSE(hand_point());
        EXPECT_EQ(open_message(), "");
        if (endfall::gathering_ui* p = planet()) {
            EXPECT_FALSE(p->m_on_click_on_point);
            EXPECT_EQ(p->m_time_multiplier, 1.0f) << "slow mode off";
        }
        if (endfall::story_ui_4* t = tree()) {
            EXPECT_FALSE(t->m_nodes_blocked);
            EXPECT_FALSE(t->m_slider_blocked);
            EXPECT_EQ(t->m_acceptable_node, nullptr);
            EXPECT_EQ(t->m_acceptable_slider_position, -1);
        }
        // On the planet nothing pauses the game but the tutorial (the open tree pauses it itself,
        // also when the tree screen was taken away under it).
        if (m_app->m_game && r.how != ending::tree_gone && !(tree() && tree()->is_visible())) {
            EXPECT_FALSE(m_app->m_game->is_paused()) << "the tutorial's pauses are given back";
        }
        if (r.how == ending::game_left) {
            EXPECT_EQ(planet(), nullptr);
            EXPECT_TRUE(shown("start/New"));
        }
        m_app.reset();
        m_host.reset();
        m_asked.clear();
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
    }
}

// The settings' "Replay tutorial" in a running game: the flag is set and saved, the running game
// goes on without the tutorial, and the next new game has it from its first message.
TEST_F(tutorial_rounds, replay_runs_the_tutorial_in_the_next_new_game_not_the_running_one)
{
    start_tutorial_game();
    ASSERT_TRUE(follow_to_step(3));
    play(30);
    tap(engine::ui::rect_transform_center(*ui("tutorial_message_0/Window/Skip")));
    play(5);
    ASSERT_FALSE(tutorial().running());

    m_app->on_escape();
    play(30);
    press("menu/Window/Settings");
    play(30);
    press("settings/Window/ReplayTutorial");
    play(5);
    EXPECT_TRUE(m_app->m_state.tutorial);
    EXPECT_NE(read(progress_file()).find("<tutorial>true</tutorial>"), std::string::npos);
    m_app->on_escape(); // the settings
    m_app->on_escape(); // the menu
    play(120);
    EXPECT_TRUE(tutorial().running());
    EXPECT_EQ(tutorial().step(), 0) << "waiting for the next game, not playing this one";
    EXPECT_EQ(open_message(), "");
    EXPECT_EQ(click_filter(), nullptr);

    m_app->on_game_session_exit(true);
    play(5);
    press("start/New");
    play(1);
    choose_scenario("nowadays");
    play(5);
    if (shown("new_game_warning/Window/Yes")) press("new_game_warning/Window/Yes"); // the saved game
    play(70);
    press("new_game_intro/Adaptive/Continue");
    ASSERT_TRUE(follow_until([&] { return !open_message().empty(); }, 300));
    EXPECT_EQ(open_message(), tutorial_message_ui::message_ui_id_0);
    EXPECT_EQ(tutorial().step(), 3);
}

// Quitting half-way and starting the game again: nothing of the tutorial's game was saved, the
// tutorial is still owed, and the next new game runs it from its first message.
TEST_F(tutorial_rounds, quitting_half_way_runs_it_again_from_the_first_message_next_time)
{
    start_tutorial_game();
    ASSERT_TRUE(follow_to_step(8));
    m_app.reset(); // the program quits
    m_host.reset();
    EXPECT_FALSE(std::filesystem::exists(saved_game())) << "the tutorial's game is not saved";

    m_asked.clear();
    start_tutorial_game(); // no saved game to ask about: straight into the new one
    ASSERT_TRUE(follow_until([&] { return !open_message().empty(); }, 300));
    EXPECT_EQ(open_message(), tutorial_message_ui::message_ui_id_0);
    EXPECT_EQ(tutorial().step(), 3);
}

} // namespace

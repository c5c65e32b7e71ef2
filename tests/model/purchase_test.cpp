// Buying nodes without a screen: the tree's rules, node states and what a purchase adds.
#include "model/intermediates.hpp"
#include "model/purchase.hpp"
#include "model_fixture.hpp"

#include <gtest/gtest.h>

using endfall::state;

// Buys nodes through buy_node and reads the effects back from the game. A purchase marks its node
// activated, unlocks the children, disables unlocked siblings once the parent's allowance is used
// up, and then records either a disaster or, for a precondition, a slowdown of the escape.
// Refusals arrive as purchase_error. Googletest builds a new fixture for each test, so purchases
// do not carry over, but within one test they add up and their order matters.
class purchase : public testing::Test {
protected:
    endfall::game m_game = model_fixture::make_game();
    endfall::intermediates m_tree{model_fixture::make_scenario(), 1};
};

TEST_F(purchase, a_branch_from_head_to_leaf)
{
    auto& g = m_game;
    const auto& head = *endfall::buy_node(g, m_tree.m_tree, "T1B1_PANDEMIC").node;
    // The first argument is the answer for a key the game has no record of, so "locked" here would
    // mean that the purchase wrote nothing for the node.
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_PANDEMIC"), state::activated);
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_AIRBORNE"), state::unlocked);
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_RESISTANT"), state::unlocked);
    ASSERT_EQ(g.get_game_data().m_disasters.size(), 1u);
    // The recorded strength is the one scaled for difficulty 1, the level the fixture's game and
    // tree are both made for, and not the raw value of the node.
    EXPECT_EQ(g.get_game_data().m_disasters[0].m_kill_speed, head.kill_speed(g.m_scenario, 1));

    endfall::buy_node(g, m_tree.m_tree, "T1B1_AIRBORNE");
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_RESISTANT"), state::disabled) << "one of two allowed";
    // Two different refusals: the first node was disabled by its sibling's purchase, the second is
    // already bought.
    EXPECT_THROW(endfall::buy_node(g, m_tree.m_tree, "T1B1_RESISTANT"), endfall::purchase_error);
    EXPECT_THROW(endfall::buy_node(g, m_tree.m_tree, "T1B1_AIRBORNE"), endfall::purchase_error);
    endfall::buy_node(g, m_tree.m_tree, "T1B1_HOLIDAY_SEASON");
    // Three successful purchases, three entries: the two refused ones in between left nothing
    // behind.
    EXPECT_EQ(g.get_game_data().m_disasters.size(), 3u);
    EXPECT_EQ(g.num_points(), 0) << "buying does not pay";
}

TEST_F(purchase, refusals_name_the_reason)
{
    struct row {
        const char* key;
        const char* says;
    };
    // The rows share one game, so none of them may succeed: a bought T1B1_PANDEMIC would make the
    // first row's reason untrue.
    const row rows[] = {
        {"T1B1_AIRBORNE", "needs \"T1B1_PANDEMIC\" bought first"},
        {"NO_SUCH_NODE", "is not a node"},
        {"T1_ROOT", "is not a node"},
        {"T1E_ESCAPE", "never for sale"},
        {"T1E_GROUNDED_ROCKETS", "never for sale"},
    };
    for (const auto& r : rows) {
        // A try block and not EXPECT_THROW, because the message has to be inspected. ADD_FAILURE
        // lets the remaining rows run after a purchase that should have been refused.
        try {
            endfall::buy_node(m_game, m_tree.m_tree, r.key);
            ADD_FAILURE() << "bought " << r.key;
        } catch (const endfall::purchase_error& error) {
            EXPECT_NE(std::string(error.what()).find(r.says), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(m_game.get_game_data().m_disasters.empty());
}

TEST_F(purchase, preconditions_slow_the_escape)
{
    endfall::buy_node(m_game, m_tree.m_tree, "T1R_DISTRUST");
    endfall::buy_node(m_game, m_tree.m_tree, "T1R_FAKE_NEWS");
    EXPECT_TRUE(m_game.get_game_data().m_disasters.empty()) << "never add_disaster";
    // The strengths of the two nodes are added, not multiplied. With 0.1 and 0.2 the slowdown
    // would be 0.3 and the remaining escape speed factor 0.7.
    const float expected =
        endfall::serialize::find_node(m_tree.m_tree, "T1R_DISTRUST").first->kill_speed(m_game.m_scenario, 1) +
        endfall::serialize::find_node(m_tree.m_tree, "T1R_FAKE_NEWS").first->kill_speed(m_game.m_scenario, 1);
    EXPECT_FLOAT_EQ(m_game.total_slowdown_percentage(), expected);
    EXPECT_FLOAT_EQ(m_game.get_game_data().m_escape_speed_reduce, 1 - expected);
}

// The rule the screen and --simulate share: the escape node and its children start locked and
// nothing unlocks them, so a save that names one does not make it buyable either way round.
TEST_F(purchase, initial_states_and_the_escape_stay_closed)
{
    const auto& root = m_tree.m_tree.m_roots.front();
    for (const auto& head : root.m_children) {
        const bool escape = head.m_type == endfall::serialize::tree_node_type::escape;
        // The flag says whether the node is a head, that is, a direct child of the root. Being a
        // head opens a node for sale unless its type is escape.
        EXPECT_EQ(endfall::initial_node_state(head, true), escape ? state::locked : state::unlocked) << head.m_loc_desc;
        for (const auto& child : head.m_children) EXPECT_EQ(endfall::initial_node_state(child, false), state::locked);
    }
    // Initial states are worked out from the tree when asked for, so a new game holds no list of
    // unlocked heads.
    EXPECT_EQ(m_game.get_game_data().m_unlocked_nodes.size(), 0u) << "nothing written before a purchase";
    EXPECT_THROW(endfall::buy_node(m_game, m_tree.m_tree, "T1E_STOWAWAY"), endfall::purchase_error);
    EXPECT_EQ(m_game.total_slowdown_percentage(), 0.0f) << "a refused purchase changes nothing";
}

// A saved state overrides the initial one: a head disabled in the save is not for sale, a child
// unlocked in the save is, without its parent bought.
TEST_F(purchase, saved_states_decide)
{
    m_game.set_node_state("T1B2_CLIMATE", state::disabled);
    EXPECT_THROW(endfall::buy_node(m_game, m_tree.m_tree, "T1B2_CLIMATE"), endfall::purchase_error);
    // set_node_state fills the same record that a save file carries, so no file is needed to play
    // the part of a loaded game.
    m_game.set_node_state("T1B2_HEATWAVE", state::unlocked);
    EXPECT_NO_THROW(endfall::buy_node(m_game, m_tree.m_tree, "T1B2_HEATWAVE"));
}

// The allowance counts bought siblings; locked siblings stay locked when it is used up.
TEST_F(purchase, the_allowance_disables_only_unlocked_siblings)
{
    // Built by hand because the test needs a head with four children and an allowance of 2. No
    // further root or head is added once the references are taken, so &head is still the right
    // address for the parent check below.
    endfall::serialize::evolving_tree tree;
    auto& root = tree.m_roots.emplace_back();
    root.m_loc_desc = "ROOT";
    auto& head = root.m_children.emplace_back();
    head.m_loc_desc = "HEAD";
    head.m_allowed = 2;
    for (const char* key : {"A", "B", "C", "D"}) head.m_children.emplace_back().m_loc_desc = key;
    auto& g = m_game;
    endfall::buy_node(g, tree, "HEAD");
    // Buying HEAD unlocked A, B, C and D in that order, so the last entry is D. Without an entry D
    // falls back to the default, locked.
    g.get_game_data().m_unlocked_nodes.erase(g.get_game_data().m_unlocked_nodes.end() - 1); // D locked again
    endfall::buy_node(g, tree, "A");
    EXPECT_EQ(g.get_node_state(state::locked, "B"), state::unlocked) << "one of two bought";
    // The second purchase uses up the allowance of 2: B, still unlocked, becomes disabled, while D
    // was locked and is left alone.
    const auto bought = endfall::buy_node(g, tree, "C", 0.25f);
    EXPECT_EQ(bought.parent, &head);
    EXPECT_EQ(g.get_node_state(state::locked, "B"), state::disabled);
    EXPECT_EQ(g.get_node_state(state::locked, "D"), state::locked);
    EXPECT_EQ(g.get_game_data().m_disasters.back().m_kill_speed, 0.25f) << "the given strength";
}

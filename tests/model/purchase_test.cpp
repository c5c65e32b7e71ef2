// Buying nodes without a screen: the tree's rules, node states and what a purchase adds.
#include "model/intermediates.hpp"
#include "model/purchase.hpp"
#include "model_fixture.hpp"

#include <gtest/gtest.h>

using endfall::state;

// Buys nodes by key against a game and a tree built for the same scenario and level, and checks
// the states and effects left behind. Each test gets a fresh pair, so purchases do not carry over.
// Within a test order matters, because a node can be bought only after the one above it, and
// buying one may disable its neighbours.
class purchase : public testing::Test {
protected:
    endfall::game m_game = model_fixture::make_game();
    endfall::intermediates m_tree{model_fixture::make_scenario(), 1};
};

TEST_F(purchase, a_branch_from_head_to_leaf)
{
    auto& g = m_game;
    // The returned node supplies the kill speed expected in the game's list, scaled by the same
    // scenario and level.
    const auto& head = endfall::buy_node(g, m_tree.m_tree, "T1B1_PANDEMIC");
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_PANDEMIC"), state::activated);
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_AIRBORNE"), state::unlocked);
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_RESISTANT"), state::unlocked);
    ASSERT_EQ(g.get_game_data().m_disasters.size(), 1u);
    EXPECT_EQ(g.get_game_data().m_disasters[0].m_kill_speed, head.kill_speed(g.m_scenario, 1));

    endfall::buy_node(g, m_tree.m_tree, "T1B1_AIRBORNE");
    EXPECT_EQ(g.get_node_state(state::locked, "T1B1_RESISTANT"), state::disabled) << "one of two allowed";
    EXPECT_THROW(endfall::buy_node(g, m_tree.m_tree, "T1B1_RESISTANT"), endfall::purchase_error);
    EXPECT_THROW(endfall::buy_node(g, m_tree.m_tree, "T1B1_AIRBORNE"), endfall::purchase_error);
    endfall::buy_node(g, m_tree.m_tree, "T1B1_HOLIDAY_SEASON");
    // Three purchases succeeded and two were refused, so a count of 3 also shows that a refusal
    // adds no disaster.
    EXPECT_EQ(g.get_game_data().m_disasters.size(), 3u);
    EXPECT_EQ(g.num_points(), 0) << "buying does not pay";
}

TEST_F(purchase, refusals_name_the_reason)
{
    struct row {
        const char* key;
        const char* says;
    };
    // The root gets the same refusal as an unknown key, because it is not something a player can
    // buy.
    const row rows[] = {
        {"T1B1_AIRBORNE", "needs \"T1B1_PANDEMIC\" bought first"},
        {"NO_SUCH_NODE", "is not a node"},
        {"T1_ROOT", "is not a node"},
        {"T1E_ESCAPE", "needs"},
    };
    for (const auto& r : rows) {
        // A plain EXPECT_THROW would not look at the message, so the exception is caught here and
        // its text searched. Reaching ADD_FAILURE means the purchase went through.
        try {
            endfall::buy_node(m_game, m_tree.m_tree, r.key);
            ADD_FAILURE() << "bought " << r.key;
        } catch (const endfall::purchase_error& error) {
            EXPECT_NE(std::string(error.what()).find(r.says), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(m_game.get_game_data().m_disasters.empty());
}

TEST_F(purchase, preconditions_and_countermeasures_slow_the_escape)
{
    endfall::buy_node(m_game, m_tree.m_tree, "T1R_DISTRUST");
    endfall::buy_node(m_game, m_tree.m_tree, "T1E_GROUNDED_ROCKETS");
    endfall::buy_node(m_game, m_tree.m_tree, "T1E_BUNKER_LEAK");
    EXPECT_TRUE(m_game.get_game_data().m_disasters.empty()) << "never add_disaster";
    EXPECT_GT(m_game.total_slowdown_percentage(), 0.5f);
    // The two bounds point in opposite directions: as the escape slows, the percentage has to be
    // high and this value low.
    EXPECT_LT(m_game.get_game_data().m_escape_speed_reduce, 0.5f);
}

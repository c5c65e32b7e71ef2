// The shipped trees have the shape the screens expect, every key they use has its texts, and a broken
// tree reports where it is broken.
#include "core/localization.hpp"
#include "core/parse_error.hpp"
#include "engine/device/files.hpp"
#include "engine/res/resources.hpp"
#include "model/intermediates.hpp"
#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using endfall::serialize::tree_node;
using endfall::serialize::tree_node_type;

namespace {

// Loads the four shipped trees and checks the conventions that other code relies on: branch tags
// in the keys, node types, allowances, and texts in both languages. collect flattens a branch into
// pointers and branch_tag cuts the tag out of a key; both serve these checks. The broken_tree
// tests go the other way: they point the resource root at a temporary folder and expect an
// exception that says what is wrong and where. Resource root and language are shared by the whole
// process, so the tests that change them put them back.
const char* const scenario_names[] = {"nowadays", "mystic", "future", "past"};

// Parents come before their children, so a head is the first entry. The pointers lead into the
// tree itself, which must outlive the list.
void collect(const tree_node& node, std::vector<const tree_node*>& out)
{
    out.push_back(&node);
    for (const auto& child : node.m_children) collect(child, out);
}

// The first "T<n>B<b>" (b from 1 to 6) in the key, or nothing.
std::string branch_tag(const std::string& key, int n)
{
    // Adding n to '0' gives one digit, so n has to be from 1 to 9. The closing 0 ends the text for
    // the string_view.
    const char stem_text[] = {'T', static_cast<char>('0' + n), 'B', 0};
    const std::string_view stem = stem_text;
    // A stem followed by another character does not end the search. For n = 1, "T1B9_T1B2_X" skips
    // the first stem, because 9 is out of range, and returns "T1B2".
    for (auto at = key.find(stem); at != std::string::npos; at = key.find(stem, at + 1)) {
        // A key that ends right after the stem yields 0, which the range test below rejects.
        const char b = at + stem.size() < key.size() ? key[at + stem.size()] : 0;
        if (b >= '1' && b <= '6') return key.substr(at, stem.size() + 1);
    }
    return {};
}

} // namespace

TEST(shipped_trees, shape)
{
    for (int n = 1; n <= 4; ++n) {
        // The order of scenario_names matters: the position, counted from 1, is the number after
        // the T in that scenario's keys, so "mystic" goes with T2.
        const std::string name = scenario_names[n - 1];
        SCOPED_TRACE(name);
        // The scenario comes from the fixture, but its name sets the directory, so the tree read
        // here is the shipped one.
        const endfall::intermediates tree(model_fixture::make_scenario(name), 1);
        ASSERT_FALSE(tree.m_tree.m_roots.empty());
        const tree_node& root = tree.m_tree.m_roots[0];
        EXPECT_EQ(root.m_allowed, static_cast<int>(root.m_children.size()));
        int disasters = 0, preconditions = 0, escapes = 0;
        for (const tree_node& head : root.m_children) {
            std::vector<const tree_node*> nodes;
            collect(head, nodes);
            switch (head.m_type) {
            case tree_node_type::disaster: {
                ++disasters;
                // Every node of a disaster branch carries the branch's tag, so its closing sound is found.
                const std::string tag = branch_tag(head.m_loc_desc, n);
                // Has to stop the test: with an empty tag for the head, nodes without a tag would
                // compare equal to it and pass.
                ASSERT_FALSE(tag.empty()) << head.m_loc_desc;
                for (const tree_node* node : nodes) {
                    EXPECT_EQ(branch_tag(node->m_loc_desc, n), tag) << node->m_loc_desc;
                    EXPECT_EQ(node->m_type, tree_node_type::disaster) << node->m_loc_desc;
                    EXPECT_GT(node->m_kill_speed, 0.0f) << node->m_loc_desc;
                }
                break;
            }
            case tree_node_type::precondition: ++preconditions; break;
            case tree_node_type::escape:
                ++escapes;
                EXPECT_FALSE(head.m_children.empty()) << "the escape node has countermeasures";
                for (const auto& child : head.m_children) EXPECT_EQ(child.m_type, tree_node_type::escape);
                break;
            }
            for (const tree_node* node : nodes) {
                // Heads are exempt, as they may allow more than one child. Comparing addresses
                // works because collect stores pointers to the tree's own nodes.
                if (node != &head) {
                    EXPECT_EQ(node->m_allowed, 1);
                }
            }
        }
        EXPECT_GE(disasters, 3);
        EXPECT_GE(preconditions, 1);
        EXPECT_EQ(escapes, 1);
    }
}

TEST(shipped_trees, every_key_has_texts_in_both_languages)
{
    for (auto language :
         {endfall::localization::language_name::english, endfall::localization::language_name::russian}) {
        endfall::localization::set_language(language);
        // Made anew for each language but shared by the four trees. A key used in two trees is
        // caught, while meeting the same keys again in the second language is not an error.
        std::set<std::string> keys;
        for (const char* name : scenario_names) {
            const endfall::intermediates tree(model_fixture::make_scenario(name), 1);
            std::vector<const tree_node*> nodes;
            // Starts below the root, so the root's own key needs no text. Heads other than the
            // escape node need a second text, with TITLE_ in front.
            for (const auto& head : tree.m_tree.m_roots[0].m_children) {
                collect(head, nodes);
                if (head.m_type != tree_node_type::escape) {
                    EXPECT_FALSE(endfall::localization::text("TITLE_" + head.m_loc_desc).empty()) << head.m_loc_desc;
                }
            }
            for (const tree_node* node : nodes) {
                // insert reports false in second when the key is already in the set, so one call
                // both records the key and tests it.
                EXPECT_TRUE(keys.insert(node->m_loc_desc).second)
                    << "keys are unique across trees: " << node->m_loc_desc;
                EXPECT_FALSE(endfall::localization::text(node->m_loc_desc).empty()) << node->m_loc_desc;
                // The achievements window finds a node by removing these prefixes from its achievement.
                for (const char* prefix : {"NOWADAYS_", "MYSTIC_", "FUTURE_", "PAST_", "ACHIEVEMENT_", "NEWS_"})
                    EXPECT_EQ(node->m_loc_desc.find(prefix), std::string::npos) << node->m_loc_desc;
            }
        }
    }
    // The loaded texts are global, so they are dropped here and later tests do not start out in
    // Russian.
    endfall::localization::reset();
}

// Gives each test a resource root of its own that holds an empty scenario folder. No tree.xml is
// written here: the first test needs it absent, and the second writes its own.
class broken_tree : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::path(testing::TempDir()) / "endfall_broken_tree";
        std::filesystem::create_directories(m_root / "scenarios" / "nowadays");
        engine::res::set_root(m_root);
    }
    void TearDown() override
    {
        // The root is set back before the folder is deleted, so it does not go on pointing at a
        // path that is gone. Googletest also calls TearDown after a failed test body.
        engine::res::set_root(std::getenv("ENDFALL_RESOURCES"));
        std::filesystem::remove_all(m_root);
    }
    std::filesystem::path m_root;
};

TEST_F(broken_tree, missing_tree_is_a_missing_resource)
{
    try {
        endfall::intermediates tree(model_fixture::make_scenario(), 1);
        FAIL() << "loaded a tree that is not there";
    } catch (const engine::res::missing_resource& error) {
        // Only the part of the name without the extension is compared, so the test does not depend
        // on how the message goes on.
        EXPECT_NE(std::string(error.what()).find("scenarios/nowadays/tree"), std::string::npos) << error.what();
    }
}

TEST_F(broken_tree, malformed_tree_is_a_parse_error_naming_it)
{
    struct row {
        const char* text;
        const char* mentions;
    };
    // The first rows fail while the text is being read, and the message has to quote the part at
    // fault. The later ones are readable numbers outside the allowed range. NaN needs care in such
    // a check: "below 0" and "above 1000" are both false for it, so a test written that way would
    // let it through.
    const row rows[] = {
        {"<evolving_tree><node loc_desc=\"A\">", "scenarios/nowadays/tree"},
        {"<evolving_tree><node loc_desc=\"A\" kill_speed=\"fast\"/></evolving_tree>", "fast"},
        {"<evolving_tree><node loc_desc=\"A\" position=\"1;x\"/></evolving_tree>", "1;x"},
        {"<evolving_tree><node type=\"volcano\"/></evolving_tree>", "volcano"},
        {"<tree/>", "evolving_tree"},
        // Numbers that parse but make no game ("nan" read as no kill speed, 3.4e38 as an instant
        // win) are refused with the node's key, however deep the node.
        {"<evolving_tree><node loc_desc=\"T1B1_X\" kill_speed=\"nan\"/></evolving_tree>",
         "scenarios/nowadays/tree.xml: T1B1_X: kill_speed is nan, not a number from 0 to 1000"},
        {"<evolving_tree><node loc_desc=\"T1B1_X\" kill_speed=\"3.4e38\"/></evolving_tree>",
         "T1B1_X: kill_speed is 3.4e+38"},
        {"<evolving_tree><node loc_desc=\"A\"><node loc_desc=\"T1B1_DEEP\" price=\"inf\"/></node></evolving_tree>",
         "T1B1_DEEP: price is inf"},
        {"<evolving_tree><node loc_desc=\"T1B1_X\" kill_speed=\"-1\"/></evolving_tree>", "T1B1_X: kill_speed is -1"},
        {"<evolving_tree><node loc_desc=\"T1B1_X\" position=\"1e30;0\"/></evolving_tree>",
         "T1B1_X: position x is 1e+30"},
    };
    for (const auto& r : rows) {
        // Each row overwrites the same file, so the test relies on the tree being read from disk
        // again for each intermediates object.
        engine::device::write_file_atomic(m_root / "scenarios" / "nowadays" / "tree.xml", r.text);
        try {
            endfall::intermediates tree(model_fixture::make_scenario(), 1);
            ADD_FAILURE() << "accepted " << r.text;
        } catch (const endfall::parse_error& error) {
            // Any exception other than parse_error leaves the loop and fails the test, so the type
            // is checked along with the text.
            EXPECT_NE(std::string(error.what()).find(r.mentions), std::string::npos) << error.what();
        }
    }
}

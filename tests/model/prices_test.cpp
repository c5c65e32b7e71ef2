// Node prices and strengths: the key hash, the price offset, add_contrast and the per-difficulty factors.
#include "core/serializer.hpp"
#include "engine/device/random.hpp"
#include "model/intermediates.hpp"
#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <climits>

using endfall::serialize::tree_node;
using endfall::serialize::tree_node_type;

// Follows a node's price from key to shop: string_hash turns the key into a 32-bit number,
// price_offset turns that into -1, 0 or +1, add_contrast writes prices, allowances and boosted
// kill speeds into a tree, and final_price and kill_speed scale those by the factors of one
// difficulty. The hash has to stay bit-exact, because a different hash can move a node's price.
// The trees are built in code by make_node, apart from the last test, which reads one from XML and
// writes it back.
TEST(string_hash, fixed_values)
{
    struct row {
        const char* key;
        std::int32_t hash;
        int offset;
    };
    // The expected value for the empty key is computed unsigned, where overflow wraps, and then
    // reread as signed: 5381 × 1566083942 modulo 2^32 is 371857150.
    const row rows[] = {
        {"abc", 1099313834, +1},
        // Constructed so that the hash is INT_MIN, which has no 32-bit absolute value.
        {"T9B9_KEY_LRHCZEO", INT_MIN, +1},
        // No units: 5381 + 5381 × 1566083941 with 32-bit wrapping.
        {"", static_cast<std::int32_t>(5381u + 5381u * 1566083941u), 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(endfall::string_hash(r.key), r.hash);
        EXPECT_EQ(endfall::price_offset(r.key), r.offset);
    }
}

TEST(string_hash, counts_utf16_units_and_stops_at_zero)
{
    // "ж" is one UTF-16 unit (U+0436); hashing it must match hashing that unit, not its two UTF-8 bytes.
    std::uint32_t h1 = 5381u * 33u ^ 0x436u;
    // A single unit goes into the first half only, so the second half still has its start value
    // 5381 when the halves are combined.
    EXPECT_EQ(endfall::string_hash("\xD0\xB6"), static_cast<std::int32_t>(h1 + 5381u * 1566083941u));
    // A character outside the BMP is a surrogate pair: two units, one in each half.
    h1 = 5381u * 33u ^ 0xD83Du;
    const std::uint32_t h2 = 5381u * 33u ^ 0xDE00u;
    EXPECT_EQ(endfall::string_hash("\xF0\x9F\x98\x80"), static_cast<std::int32_t>(h1 + h2 * 1566083941u));
    // The explicit length 5 carries the zero and "cd" into the function. A plain literal would
    // already end at the zero, and the stop inside string_hash would go untested.
    EXPECT_EQ(endfall::string_hash(std::string_view("ab\0cd", 5)), endfall::string_hash("ab"));
}

namespace {

// Price 99 and allowance 7 are values add_contrast must overwrite, so a node it skips shows up in
// the checks. The generated children are named key_0, key_1 and so on, and get no kill speed and
// no children of their own.
tree_node make_node(const std::string& key, float kill_speed = 0, int children = 0)
{
    tree_node node;
    node.m_loc_desc = key;
    node.m_kill_speed = kill_speed;
    node.m_price = 99;
    node.m_allowed = 7;
    for (int i = 0; i < children; ++i) node.m_children.push_back(make_node(key + "_" + std::to_string(i)));
    return node;
}

// A key with the wanted offset, found among KEY_0, KEY_1, ...
std::string key_with_offset(int offset)
{
    // The loop ends only when a key matches, so the offset asked for must be one that price_offset
    // can return.
    for (int i = 0;; ++i) {
        std::string key = "KEY_" + std::to_string(i);
        if (endfall::price_offset(key) == offset) return key;
    }
}

} // namespace

TEST(add_contrast, prices_by_depth_and_key)
{
    struct row {
        int offset;
        float head_price;
    };
    // Level 1 at 1.5 per level: 1.5 + offset, raised to at least 1.
    const row rows[] = {{-1, 1.0f}, {0, 1.5f}, {+1, 2.5f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.offset);
        // All three depths get a key with the same offset, so within a row the expected prices
        // differ only because of the depth.
        std::vector<tree_node> roots{make_node(key_with_offset(r.offset), 0, 0)};
        roots[0].m_children.push_back(make_node(key_with_offset(r.offset)));
        roots[0].m_children[0].m_children.push_back(make_node(key_with_offset(r.offset)));
        endfall::intermediates::add_contrast(roots, 0, false, 1.5f);
        EXPECT_EQ(roots[0].m_price, 1.0f) << "a root costs 1 whatever its key";
        EXPECT_EQ(roots[0].m_children[0].m_price, r.head_price);
        // At depth 2 the base is 2 × 1.5 = 3, so the offsets give 2, 3 and 4. These values have
        // exact float forms, which is why plain equality works here.
        EXPECT_EQ(roots[0].m_children[0].m_children[0].m_price, std::max(1.0f, 3.0f + r.offset));
    }
}

TEST(add_contrast, allowances_and_kill_speed_boosts)
{
    // Seeded once, outside the loop: the boosts are the same in each run of the test, while the 50
    // passes go on drawing new numbers from the same sequence.
    engine::device::seed_shared_random(7);
    for (int run = 0; run < 50; ++run) {
        std::vector<tree_node> roots{make_node("ROOT", 0, 3)};
        roots[0].m_children[0].m_kill_speed = 2;
        roots[0].m_children[2].m_kill_speed = -2;
        roots[0].m_children[1].m_children.push_back(make_node("LEAF"));
        endfall::intermediates::add_contrast(roots, 0, false, 1.5f);
        EXPECT_EQ(roots[0].m_allowed, 3) << "the root allows every branch";
        EXPECT_EQ(roots[0].m_children[1].m_allowed, 1);
        EXPECT_EQ(roots[0].m_children[1].m_children[0].m_allowed, 1) << "a leaf still allows one";
        EXPECT_EQ(roots[0].m_kill_speed, 0.0f) << "a kill speed of 0 gets no boost";
        EXPECT_GE(roots[0].m_children[0].m_kill_speed, 2.0f);
        // The boost adds at most a tenth: a kill speed of 2 ends between 2.0 and 2.2.
        EXPECT_LE(roots[0].m_children[0].m_kill_speed, 2.2f);
        // The negative value is raised to 0 and not boosted, so -2 cannot end up as, say, -2.1.
        EXPECT_EQ(roots[0].m_children[2].m_kill_speed, 0.0f) << "a negative kill speed (broken content) never heals";
    }
}

TEST(tree_node, final_price_and_kill_speed_use_the_part_of_the_type)
{
    auto s = model_fixture::make_scenario();
    // Only level 1 is changed, the level passed to both calls below. The disaster and resistance
    // factors differ, so taking the wrong pair changes the result: an escape node would cost 14
    // instead of 2.
    s.difficulty[1].disaster.price = 5;
    s.difficulty[1].disaster.multiplier = 4;
    s.difficulty[1].resistance.price = 1;
    s.difficulty[1].resistance.multiplier = 2;
    struct row {
        tree_node_type type;
        float price;
        std::int32_t final_price;
        float kill_speed;
    };
    // The factor is applied before the fraction is cut off: 2.9 × 5 = 14.5 gives 14, where cutting
    // first would give 2 × 5 = 10. The kill speeds are 0.5 × 2 = 1 and 0.5 × 4 = 2.
    const row rows[] = {
        {tree_node_type::escape, 2.9f, 2, 1.0f},       // truncated, not rounded
        {tree_node_type::precondition, 2.9f, 2, 1.0f}, // resistance factors, not disaster ones
        {tree_node_type::disaster, 2.9f, 14, 2.0f},
    };
    for (const auto& r : rows) {
        tree_node node;
        node.m_type = r.type;
        node.m_price = r.price;
        node.m_kill_speed = 0.5f;
        EXPECT_EQ(node.final_price(s, 1), r.final_price);
        EXPECT_FLOAT_EQ(node.kill_speed(s, 1), r.kill_speed);
    }
}

TEST(tree_node, xml_form)
{
    // The root leaves out its type to exercise the default, and its position has a space after the
    // semicolon, which the reader has to accept.
    const auto tree = endfall::serializer::from_string<endfall::serialize::evolving_tree>(
        R"(<evolving_tree><node loc_desc="R" position="3.5; -2"><node loc_desc="E" type="escape" price="2" allowed="4">)"
        R"(<area value="0.5"/></node></node><branch_info><id>B</id><title_localization_id>T</title_localization_id></branch_info></evolving_tree>)");
    ASSERT_EQ(tree.m_roots.size(), 1u);
    const auto& root = tree.m_roots[0];
    EXPECT_EQ(root.m_type, tree_node_type::disaster) << "no type attribute means a disaster";
    EXPECT_EQ(root.m_position, glm::vec2(3.5f, -2.0f));
    ASSERT_EQ(root.m_children.size(), 1u);
    const auto& child = root.m_children[0];
    EXPECT_EQ(child.m_type, tree_node_type::escape);
    EXPECT_EQ(child.m_allowed, 4);
    // The nested area element belongs in m_areas and must not be counted as a child node.
    EXPECT_TRUE(child.m_children.empty());
    ASSERT_EQ(child.m_areas.size(), 1u);
    EXPECT_EQ(child.m_areas[0].m_value, 0.5f);
    ASSERT_EQ(tree.m_branch_infos.size(), 1u);
    EXPECT_EQ(tree.m_branch_infos[0].m_title_localization_id, "T");

    // Comparing the written texts covers the fields not checked one by one above.
    const auto again =
        endfall::serializer::from_string<endfall::serialize::evolving_tree>(endfall::serializer::to_string(tree));
    EXPECT_EQ(endfall::serializer::to_string(again), endfall::serializer::to_string(tree));
}

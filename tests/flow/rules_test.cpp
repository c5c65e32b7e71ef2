// The victory's stars at their bounds and the closing sound's search order; scripts' syntax.
#include "app/script_runner.hpp"
#include "app/victory.hpp"

#include <gtest/gtest.h>

namespace flow_test {
namespace {

// Kill speed and days are graded apart and in opposite directions. A kill speed at or below the
// low bound earns 1 star and at or above the high bound 3, while for days the low bound earns 3
// and the high bound 1. Anything strictly between gives 2.
TEST(victory_rules, stars_at_and_around_the_bounds)
{
    struct row {
        const char* scenario;
        std::int64_t kill_speed;
        float days;
        int kill_speed_stars, days_stars;
    };
    // Rows one unit inside a bound pin down which side the comparison falls on. For "nowadays",
    // 100000000 still earns 1 star and 100000001 earns 2, while 3420 days still earn 3 and 3421
    // earn 2.
    const row rows[] = {
        {"nowadays", 100000000, 3420, 1, 3}, // both low bounds exactly
        {"nowadays", 170000000, 3960, 3, 1}, // both high bounds exactly
        {"nowadays", 100000001, 3421, 2, 2},
        {"mystic", 169999999, 3959, 2, 2},
        {"future", 230000000, 3240, 3, 3},
        {"future", 180000000, 3779, 1, 1},
        {"past", 12000000, 2700, 1, 3},
        {"past", 17000000, 3060, 3, 1},
        {"past", 12000001, 2701, 2, 2},
        {"unknown", 200000000, 0, 2, 3}, // no days bounds: 0 days is at the low
                                         // one
        {"unknown", 200000000, 1, 2, 1},
    };
    for (const row& r : rows) {
        const endfall::victory_stars stars = endfall::stars_for_win(r.scenario, r.kill_speed, r.days, false);
        EXPECT_EQ(stars.kill_speed, r.kill_speed_stars) << r.scenario << " " << r.kill_speed;
        EXPECT_EQ(stars.days, r.days_stars) << r.scenario << " " << r.days;
    }
    // The last argument says that humanity escaped, and it overrides both grades. By the bounds
    // above, 999999999 and 10 days would have earned 3 stars each.
    const endfall::victory_stars escaped = endfall::stars_for_win("nowadays", 999999999, 10, true);
    EXPECT_EQ(escaped.kill_speed, 1);
    EXPECT_EQ(escaped.days, 0);
}

TEST(victory_rules, closing_sound_searches_tree_then_branch)
{
    struct row {
        const char* key;
        endfall::serialize::tree_node_type type;
        bool with_child;
        // An empty optional means that no closing sound is expected for the node.
        std::optional<std::string> sound;
    };
    using t = endfall::serialize::tree_node_type;
    // A code found in the key wins. With several codes the lowest tree comes first and then the
    // lowest branch, wherever they stand in the text, so T1B6_T1B2 gives T1B2. T5B1 and T1B7 match
    // no code, so only the node's type is left to decide: an escape node without children gets the
    // shield sound and the others get none.
    const row rows[] = {
        {"T2B3_FLOOD", t::disaster, false, "sounds/scenario/T2B3"},
        {"T2B1_X_T1B5", t::disaster, false, "sounds/scenario/T1B5"}, // t before b
        {"T1B6_T1B2", t::disaster, false, "sounds/scenario/T1B2"},
        {"T4B6_LAST", t::disaster, false, "sounds/scenario/T4B6"},
        {"T5B1_BEYOND", t::escape, false, "sounds/scenario/R_shield"},
        {"SHIELD", t::escape, true, std::nullopt},
        {"SHIELD", t::precondition, false, std::nullopt},
        {"T1B7", t::disaster, false, std::nullopt},
    };
    for (const row& r : rows) {
        endfall::serialize::tree_node node;
        node.m_loc_desc = r.key;
        node.m_type = r.type;
        // One empty child is enough, since it only has to make the node something other than a
        // leaf.
        if (r.with_child) node.m_children.emplace_back();
        EXPECT_EQ(endfall::closing_sound_for(node), r.sound) << r.key;
    }
}

TEST(scripts, headers_and_steps_are_read_with_their_lines)
{
    const endfall::script s =
        endfall::parse_script("# A flow.\n# args: --resources tests/data/short --lang ru\n"
                              "# needs: a local server\n\n  tap start/New  \n"
                              "wait-for a/b 2.5\nkey Alt+Return\nexpect-text locked/Message Closed for repairs\nquit\n",
                              "x.script");
    EXPECT_EQ(s.args, (std::vector<std::string>{"--resources", "tests/data/short", "--lang", "ru"}));
    // The needs text stays one whole string, whereas the args header is split at its spaces.
    EXPECT_EQ(s.needs, std::vector<std::string>{"a local server"});
    // This has to stop the test on failure because the checks below index into the steps.
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(s.steps[0].line, 5);
    EXPECT_EQ(s.steps[0].verb, "tap");
    EXPECT_EQ(s.steps[0].args, std::vector<std::string>{"start/New"});
    EXPECT_EQ(s.steps[1].args, (std::vector<std::string>{"a/b", "2.5"}));
    // The expected text is split like other arguments: the path and the three words of "Closed for
    // repairs" make 4.
    EXPECT_EQ(s.steps[3].args.size(), 4u);
}

TEST(scripts, a_bad_step_names_its_file_line_and_the_form_it_should_have)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tap\n", "x.script:1: \"tap\" is not tap PATH"},
        {"# c\nfly away\n", "x.script:2: unknown step \"fly\""},
        {"tap-at 10\n", "x.script:1: \"tap-at 10\" is not tap-at X Y"},
        {"wait soon\n", "x.script:1: \"soon\" is not a number of 0 or more"},
        {"wait -1\n", "x.script:1: \"-1\" is not a number of 0 or more"},
        {"tap-marker soon\n", "x.script:1: \"soon\" is not a number of 0 or more"},
        {"tap-marker 1 2\n", "x.script:1: \"tap-marker 1 2\" is not tap-marker [SECONDS]"},
        {"wait-for a/b later\n", "x.script:1: \"later\" is not a number"},
        {"key Hyper+Q\n", "x.script:1: \"Hyper+Q\" is not a key name"},
        {"key NoSuchKey\n", "x.script:1: \"NoSuchKey\" is not a key name"},
        {"screenshot shot.jpg\n", "x.script:1: \"shot.jpg\" is not a file name ending in .png"},
        {"quit now\n", "x.script:1: \"quit now\" is not quit"},
    };
    for (const auto& [text, message] : cases) {
        try {
            endfall::parse_script(text, "x.script");
            // Reached only when the parser throws nothing. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::input::script_error& error) {
            // A substring search leaves the parser free to put more text around the message.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace flow_test

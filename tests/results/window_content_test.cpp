// Durations in years and months, one-argument formats taken from the text table, the completion
// share and the node an achievement names.
#include "core/localization.hpp"
#include "ui/achievements/achievements_ui.hpp"
#include "ui/window_content.hpp"

#include <gtest/gtest.h>

namespace {

// These tests check the small functions that turn numbers and ids into window texts, each with a
// table of inputs and expected results. They need no scene, only the text table in a known
// language. The language is global, so the fixture sets it to 0 before each test, which also
// undoes the switch to language 1 made by the durations test.
class window_content_test : public ::testing::Test {
protected:
    window_content_test() { endfall::localization::set_language(0); }
};

TEST_F(window_content_test, durations_are_whole_years_and_months_and_leave_the_last_days_out)
{
    struct row {
        int days;
        const char* english;
    };
    // The rows fit months of 30 days with at most 11 shown: 725 is 365 + 360, which would be 12
    // months but reads 1 yr 11 mo.
    const row rows[] = {
        {400, "1 yr 1 mo"},  {20, ""},       {0, ""},      {730, "2 yr "}, {365, "1 yr "},       {364, "11 mo"},
        {725, "1 yr 11 mo"}, {359, "11 mo"}, {30, "1 mo"}, {29, ""},       {3600, "9 yr 10 mo"},
    };
    for (const row& r : rows) EXPECT_EQ(endfall::duration_text(r.days), r.english) << r.days;
    endfall::localization::set_language(1);
    EXPECT_EQ(endfall::duration_text(400), "1 г. 1 мес.");
}

TEST_F(window_content_test, a_table_text_is_a_format_only_when_its_one_placeholder_is_all_it_has_of_braces)
{
    struct row {
        const char* format;
        const char* result;
    };
    // Each {0} is replaced, even when it occurs twice. If any other brace is left over, the whole
    // text comes back unchanged, including its valid {0}.
    const row rows[] = {
        {"Completed: {0}%", "Completed: 38%"},
        {"{0}{0}", "3838"},
        {"No placeholder", "No placeholder"},
        {"Wrong {1} index", "Wrong {1} index"},
        {"{0} and a stray {", "{0} and a stray {"},
        {"}{0}", "}{0}"},
        {"{0", "{0"},
        {"", ""},
    };
    for (const row& r : rows) EXPECT_EQ(endfall::format_one(r.format, "38"), r.result) << r.format;
}

TEST_F(window_content_test, the_completion_share_rounds_halves_to_even_and_is_zero_without_achievements)
{
    struct row {
        std::size_t reached, all;
        int percent;
    };
    // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
    // 38. A total of zero gives 0, even with 4 reached.
    const row rows[] = {{3, 8, 38}, {1, 8, 12},  {5, 8, 62}, {7, 8, 88}, {0, 0, 0},
                        {4, 0, 0},  {8, 8, 100}, {1, 3, 33}, {0, 5, 0}};
    for (const row& r : rows)
        EXPECT_EQ(endfall::completion_percent(r.reached, r.all), r.percent) << r.reached << "/" << r.all;
}

TEST_F(window_content_test, an_achievement_names_its_node_by_dropping_prefixes_only)
{
    struct row {
        const char* id;
        const char* node;
    };
    const row rows[] = {
        {"ACHIEVEMENT_MYSTIC_T2B1_CURSE", "T2B1_CURSE"},       {"ACHIEVEMENT_T1B1_SUPERBUG", "T1B1_SUPERBUG"},
        {"ACHIEVEMENT_T3_PAST_GLORY", "T3_PAST_GLORY"},        // a scenario word inside the key stays
        {"ACHIEVEMENT_NOWADAYS_FUTURE_SHOCK", "FUTURE_SHOCK"}, // one scenario prefix only
        {"ACHIEVEMENT_T4_ACHIEVEMENT_X", "T4_ACHIEVEMENT_X"},
    };
    for (const row& r : rows) EXPECT_EQ(endfall::achievement_node_id(r.id), r.node) << r.id;
}

} // namespace

// The report window over a played game: the verdict worded in both languages, the chart's lines
// and marks taken from the report, and people counted short.
#include "results_fixture.hpp"

#include "model/play_report.hpp"
#include "ui/results/report_chart.hpp"
#include "ui/results/report_ui.hpp"

namespace results_test {
namespace {

class report_ui_test : public results_fixture {};

TEST_F(report_ui_test, the_window_words_the_verdict_and_charts_every_sample_and_purchase)
{
    auto g = won_game(true);
    // won_game adds its disasters directly, which records no purchase. This activation gives the
    // report its single one, and it must come before the window is built.
    g->set_node_state("T1B1_PANDEMIC", endfall::state::activated);
    const endfall::play_report& report = *g->get_game_data().m_report;
    ASSERT_GT(report.m_samples.size(), 10u);
    // The last argument is the kill-speed bound, which the verdict words as "100 M a second".
    endfall::report_ui window(*g, true, 100'000'000);
    EXPECT_TRUE(window.is_visible());
    const std::string verdict = text_of(window.find_child("Window/Verdict"));
    EXPECT_TRUE(verdict.starts_with("Humanity escaped on day ")) << verdict;
    EXPECT_NE(verdict.find("100 M a second"), std::string::npos) << verdict;

    const auto* chart = window.find_child("Window/Chart").get_component<endfall::report_chart>();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->m_series.size(), 4u);
    for (const auto& series : chart->m_series) {
        // Each line has one point per sample, so a given index means the same moment in all four.
        ASSERT_EQ(series.points.size(), report.m_samples.size());
        // Points are fractions of the chart's area, so values as far apart as a population and a
        // timer have to be scaled into 0 to 1 before they get here.
        for (const glm::vec2 p : series.points) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 1.0f);
        }
    }
    // The first sample is taken after a tick has already passed, so the start is compared with a
    // tolerance; the end is exact because the winning tick is sampled at zero.
    EXPECT_NEAR(chart->m_series[0].points.front().y, 1.0f, 0.01f) << "the population starts whole";
    EXPECT_FLOAT_EQ(chart->m_series[0].points.back().y, 0.0f) << "and ends at nothing";
    EXPECT_FLOAT_EQ(chart->m_series[2].points.back().y, 1.0f) << "the escape timer ran out";
    EXPECT_EQ(chart->m_marks.size(), report.m_purchases.size());
    EXPECT_EQ(text_of(window.find_child("Window/Legend/Bought/Text")), "Bought: 1");
    EXPECT_TRUE(text_of(window.find_child("Window/DayEnd")).starts_with("Day "))
        << text_of(window.find_child("Window/DayEnd"));

    click(window.find_child("Window/Header/Close"));
    // The close is given half a second of frames before the flag is read. The window variable
    // itself lives to the end of the test, so asking it is still valid.
    run(0.5f);
    EXPECT_TRUE(window.destroyed());
}

TEST_F(report_ui_test, each_outcome_has_its_line_in_both_languages)
{
    using kind = endfall::play_verdict::kind;
    struct row {
        kind outcome;
        float escape_day, bound_day;
        const char* english;
        const char* russian;
    };
    // The wording depends on the order of the two days as well as on the outcome. A bound passed
    // on 3420, before the escape on 3600, reads "although"; one passed on 3700 reads "only on";
    // and -1 reads "never passed". Rows that stop short of a full stop check only the beginning of
    // the text.
    const row rows[] = {
        {kind::clean_win, -1, 3000,
         "The world ended on day 3 500, before humanity could escape: your kill speed passed 100 M a second on day 3 "
         "000.",
         "Мир кончился на 3 500-й день"},
        {kind::clean_win, -1, -1,
         "The world ended on day 3 500, before humanity could escape, though your kill speed never passed 100 M a "
         "second.",
         "так и не превысила 100 млн"},
        {kind::escaped, 3600, 3420,
         "Humanity escaped on day 3 600, although your kill speed passed 100 M a second on day 3 420",
         "Человечество сбежало на 3 600-й день"},
        {kind::win_after_escape, 3600, 3700,
         "Humanity escaped on day 3 600: your kill speed passed 100 M a second only on day 3 700.",
         "лишь на 3 700-й день"},
        {kind::escaped, 3600, -1, "Humanity escaped on day 3 600: your kill speed never passed 100 M a second.",
         "так и не превысила"},
    };
    for (const row& r : rows) {
        endfall::play_verdict v;
        v.outcome = r.outcome;
        // The end day is the same for every row, and only the clean wins mention it, so it doesn't
        // matter that it lies before the escape days.
        v.end_day = 3500;
        v.escape_day = r.escape_day;
        v.bound_day = r.bound_day;
        v.kill_speed_bound = 100'000'000;
        // The language is a global setting, 0 for English and 1 for Russian. The fixture sets it
        // back to 0 when the next test is built.
        endfall::localization::set_language(0);
        const std::string english = endfall::verdict_text(v);
        EXPECT_TRUE(english.starts_with(r.english)) << english;
        // A brace left in the text would mean a placeholder that was never filled in.
        EXPECT_EQ(english.find('{'), std::string::npos) << english;
        endfall::localization::set_language(1);
        const std::string russian = endfall::verdict_text(v);
        EXPECT_NE(russian.find(r.russian), std::string::npos) << russian;
        EXPECT_EQ(russian.find('{'), std::string::npos) << russian;
    }
}

TEST_F(report_ui_test, people_are_counted_short)
{
    struct row {
        std::int64_t people;
        const char* english;
        const char* russian;
    };
    // Counts are cut, not rounded: 7 591 987 856 gives 7.5 and not 7.6, and 12 345 gives 12. A
    // zero fraction is left out, numbers under a thousand stay whole, and a negative count shows
    // as 0.
    const row rows[] = {
        {7'591'987'856, "7.5 B", "7.5 млрд"},
        {150'000'000, "150 M", "150 млн"},
        {1'000'000, "1 M", "1 млн"},
        {12'345, "12 K", "12 тыс."},
        {950, "950", "950"},
        {0, "0", "0"},
        {-20, "0", "0"},
    };
    for (const row& r : rows) {
        // Both languages are checked for each row because the unit words and their spacing change
        // with the language, while the digits must not.
        endfall::localization::set_language(0);
        EXPECT_EQ(endfall::short_count(r.people), r.english) << r.people;
        endfall::localization::set_language(1);
        EXPECT_EQ(endfall::short_count(r.people), r.russian) << r.people;
    }
}

} // namespace
} // namespace results_test

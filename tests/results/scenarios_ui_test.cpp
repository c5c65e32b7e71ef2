// The scenario list over the real catalogue: best results at level 1 in years and months, the
// hidden completion share, an entry's description with Play, the ranks and achievements windows
// it opens, and the grid of its cards.
#include "results_fixture.hpp"

#include "app/achievements.hpp"
#include "ui/results/ranks_ui.hpp"
#include "ui/scenarios/scenario_windows.hpp"
#include "ui/scenarios/scenarios_ui.hpp"
#include "ui/window_content.hpp"

namespace results_test {
namespace {

// These tests build the scenario list over the real catalogue and check its cards, the windows it
// opens and the layout of the cards. A click on a card or button makes the list create a window,
// which it keeps in opened() until that window has closed. Starting a game is left to a callback
// that receives the scenario's index. The card layout is a plain function of area and count, so it
// is tested alone first and then against the rectangles the list really sets.
class scenarios_ui_test : public results_fixture {
protected:
    scenarios_ui_test()
    {
        for (const char* name : {"scenarios", "selected_scenario", "locked_scenario"})
            scene::load_template(w, std::string("ui/") + name, root).set_active(false);
    }
    // Builds the path of a scenario's card from the list's root. A child's name can be appended,
    // as in entry("past") + "/BestTime".
    static std::string entry(const std::string& scenario) { return "Adaptive/ScrollView/Viewport/Content/" + scenario; }
};

TEST_F(scenarios_ui_test, an_entry_shows_the_best_result_at_level_one_in_years_and_months)
{
    // Only the level 1 records count. 400.7 becomes 400 days, which is 365 + 35, so 1 yr 1 mo. 20
    // days is less than a month and leaves the bare label, while 730 days gives 2 yr with a
    // trailing space. The scenario "past" has no level 1 record, so even the label is missing.
    app->m_state.records = {
        {400.7f, 1, "nowadays"}, {20.0f, 1, "mystic"}, {730.9f, 1, "future"}, {5.0f, 0, "past"}, {9.0f, 2, "past"},
    };
    endfall::scenarios_ui list(*app, {}, {}, {});
    list.show();
    EXPECT_EQ(text_of(list.find_child(entry("nowadays") + "/BestTime")), "Best result: 1 yr 1 mo");
    EXPECT_EQ(text_of(list.find_child(entry("mystic") + "/BestTime")), "Best result: ");
    EXPECT_EQ(text_of(list.find_child(entry("future") + "/BestTime")), "Best result: 2 yr ");
    EXPECT_EQ(text_of(list.find_child(entry("past") + "/BestTime")), "") << "levels 0 and 2 never show here";
    EXPECT_EQ(list.find_child("Adaptive/ScrollView/Viewport/Content").find("Entry"), nullptr)
        << "only the copies remain";
}

TEST_F(scenarios_ui_test, the_completion_share_is_filled_and_hidden_and_emptied_on_refresh)
{
    const auto ids = endfall::achievements::get_achievements();
    ASSERT_GE(ids.size(), 8u);
    // Opened nodes are stored without the ACHIEVEMENT_ prefix, so it is cut from the first three
    // ids to make them count as reached.
    for (std::size_t i : {0u, 1u, 2u})
        app->m_state.win_opened_nodes.push_back(ids[i].substr(std::string("ACHIEVEMENT_").size()));
    endfall::scenarios_ui list(*app, {}, {}, {});
    ASSERT_EQ(list.m_scenario_completions.size(), endfall::scenarios::load().m_scenarios.size());
    // The percentage is computed from the current number of achievements, so adding one does not
    // break the test. With eight it would be 38%.
    const std::string expected = "Completed: " + std::to_string(endfall::completion_percent(3, ids.size())) + "%";
    for (const auto& completion : list.m_scenario_completions) {
        ASSERT_TRUE(completion);
        EXPECT_EQ(completion->value, expected);
        EXPECT_FALSE(completion->owner().active_self());
    }
    // The three nodes are still in the state, yet the refresh leaves every text empty rather than
    // filling it again.
    list.refresh_completions(*app);
    for (const auto& completion : list.m_scenario_completions) EXPECT_EQ(completion->value, "");
}

TEST_F(scenarios_ui_test, an_entry_opens_its_description_whose_play_starts_that_scenario)
{
    std::vector<int> started;
    endfall::scenarios_ui list(*app, [&](int index) { started.push_back(index); }, {}, {});
    list.show();
    click(list.find_child(entry("future")));
    ASSERT_FALSE(list.opened().empty());
    // The list owns this window and drops it some time after it closes, so the reference must not
    // be used once frames have run after the Play click.
    endfall::base_ui& description = *list.opened().back();
    EXPECT_TRUE(description.is_visible());
    EXPECT_EQ(text_of(description.find_child("Window/ScenarioName")), "Future");
    EXPECT_TRUE(started.empty()) << "the entry only describes";
    run(0.3f);
    click(description.find_child("Window/Play"));
    // The answer is the scenario's place in the catalogue, counted from zero: "future" comes
    // third, so 2.
    EXPECT_EQ(started, std::vector<int>{2});
    EXPECT_TRUE(list.find_child(entry("nowadays") + "/LockPanel").active_self() == false)
        << "every scenario can be played";
}

TEST_F(scenarios_ui_test, ranks_and_achievements_open_over_the_list)
{
    endfall::scenarios_ui list(*app, {}, {}, {});
    list.show();
    click(list.find_child("Adaptive/Ranks"));
    ASSERT_EQ(list.opened().size(), 1u);
    // opened() holds windows by their base type, so the cast proves which window the button
    // created.
    auto* ranks = dynamic_cast<endfall::ranks_ui*>(list.opened().back().get());
    ASSERT_NE(ranks, nullptr);
    EXPECT_TRUE(ranks->find_child("Window/Ok").active_self()) << "nothing to add: Ok at once";
    EXPECT_FALSE(ranks->find_child("Window/star_plus").active_self());
    run(0.3f);
    click(ranks->find_child("Window/Ok"));
    run(0.5f);
    click(list.find_child("Adaptive/Achievements"));
    // The count is 1 and not 2 because the ranks window, closed by Ok, had time to finish and was
    // removed.
    ASSERT_EQ(list.opened().size(), 1u) << "the closed ranks window has left";
    EXPECT_TRUE(list.opened().back()->is_visible());
    EXPECT_TRUE(text_of(list.opened().back()->find_child("Window/Header/Title")).starts_with("ACHIEVEMENTS ("));
}

TEST(card_grid, the_cards_use_the_area_in_rows_that_are_full_and_never_overlap)
{
    struct case_ {
        const char* screen;
        glm::vec2 area;
        std::size_t count, columns;
        bool scrolls;
    };
    // Four cards get 4, 2 or 1 columns, so no row is left partly filled. Five cards in two columns
    // need a third row, which no longer fits 1380 and makes the list scroll.
    const case_ cases[] = {
        {"phone", {1000, 1380}, 4, 2, false},      {"tall phone", {1000, 1660}, 4, 2, false},
        {"landscape", {3333, 1380}, 4, 4, false},  {"narrow window", {600, 1380}, 4, 1, true},
        {"short window", {1000, 700}, 4, 2, true}, {"five scenarios", {1000, 1380}, 5, 2, true},
    };
    for (const case_& c : cases) {
        const endfall::card_grid grid = endfall::lay_out_card_grid(c.area, c.count);
        EXPECT_EQ(grid.columns, c.columns) << c.screen;
        ASSERT_EQ(grid.centres.size(), c.count) << c.screen;
        EXPECT_GE(grid.height, c.area.y) << c.screen;
        // The height is that of the whole content. It is at least the area's height, and greater
        // exactly when the list has to scroll.
        EXPECT_EQ(grid.height > c.area.y, c.scrolls) << c.screen;
        EXPECT_GE(grid.card.y, grid.card.x) << c.screen << ": a card stands upright";
        for (std::size_t i = 0; i < c.count; ++i) {
            const glm::vec2 half = grid.card / 2.0f, p = grid.centres[i];
            EXPECT_GE(p.x - half.x, 0) << c.screen << " card " << i;
            EXPECT_LE(p.x + half.x, c.area.x) << c.screen << " card " << i;
            EXPECT_GE(p.y - half.y, 0) << c.screen << " card " << i;
            EXPECT_LE(p.y + half.y, grid.height) << c.screen << " card " << i;
            for (std::size_t j = i + 1; j < c.count; ++j) {
                const glm::vec2 d = glm::abs(grid.centres[j] - p);
                // Two cards of equal size are apart when their centres differ by at least a full
                // card on one axis. Touching edges are allowed.
                EXPECT_TRUE(d.x >= grid.card.x || d.y >= grid.card.y) << c.screen << ": cards " << i << ", " << j;
            }
        }
    }
    // With no cards or no area the result has no centres, so a caller can loop over them without a
    // special case.
    EXPECT_TRUE(endfall::lay_out_card_grid({1000, 1380}, 0).centres.empty());
    EXPECT_TRUE(endfall::lay_out_card_grid({0, 0}, 4).centres.empty()) << "a window not laid out yet";
}

TEST_F(scenarios_ui_test, the_cards_are_laid_out_in_the_viewport_in_catalogue_order)
{
    endfall::scenarios_ui list(*app, {}, {}, {});
    list.show();
    // The viewport's size is read only after some frames, so that the layout has taken place.
    run(0.1f);
    const glm::vec2 area =
        list.find_child("Adaptive/ScrollView/Viewport").get_component<engine::ui::rect_transform>()->size();
    const endfall::card_grid grid = endfall::lay_out_card_grid(area, 4);
    const char* names[] = {"nowadays", "mystic", "future", "past"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* rect = list.find_child(entry(names[i])).get_component<engine::ui::rect_transform>();
        // The grid measures y downwards from the top, while anchored positions grow upwards, hence
        // the minus sign.
        EXPECT_EQ(rect->anchored_position, glm::vec2(grid.centres[i].x, -grid.centres[i].y)) << names[i];
        EXPECT_EQ(rect->size(), grid.card) << names[i];
    }
    // A desktop window turned wide lays the cards out again, all in one row.
    ui::set_screen_size({1920, 1080});
    run(0.1f);
    const auto* first = list.find_child(entry("nowadays")).get_component<engine::ui::rect_transform>();
    const auto* last = list.find_child(entry("past")).get_component<engine::ui::rect_transform>();
    EXPECT_EQ(first->anchored_position.y, last->anchored_position.y);
    // More than three card widths between the first and the last card leaves room for the two
    // others and the gaps between them.
    EXPECT_GT(last->anchored_position.x, first->anchored_position.x + 3 * first->size().x);
    // The screen size is set by a free function and outlives the list, so a portrait size is put
    // back for the tests that follow.
    ui::set_screen_size({1080, 1920});
}

} // namespace
} // namespace results_test

// The end of a game: the completed window's texts and stars, "Cool" into the ranks window, stars
// added one a second across rank boundaries and at the top, the early-close and quit mends, and
// the rank items' looks.
#include "results_fixture.hpp"

#include "app/ranks.hpp"
#include "core/helpers.hpp"
#include "ui/widget_behaviours.hpp"
#include "ui/window_content.hpp"
#include "ui/results/completed_ui.hpp"
#include "ui/results/rank_effects.hpp"
#include "ui/results/ranks_ui.hpp"
#include "ui/results/report_ui.hpp"
#include "ui/scenarios/opened_scenario_ui.hpp"

#include <vector>

namespace results_test {
namespace {

using endfall::completed_ui;
using endfall::rank_helper;
using endfall::ranks_ui;

// Helpers shared by the tests of the completed and ranks windows. The fixture has already built
// the world and the application, so a test sets the rank state, opens a window and moves time on
// with run.
class completed_test : public results_fixture {
protected:
    // Stars shown so far: the copies directly under `parent` (the results window, or the UI root
    // where none may be).
    static int visible_star_copies(const engine::scene::object& parent)
    {
        // A destroyed star can still be among the children, and an inactive one isn't on screen,
        // so neither is counted. Deeper descendants aren't searched.
        int n = 0;
        for (const auto& child : parent.children())
            if (!child->destroyed() && child->active_self() &&
                (child->name().starts_with("KillStar") || child->name().starts_with("DaysStar")))
                ++n;
        return n;
    }
    // The pointers belong to the scene under the window, so they are good only while that window
    // exists.
    std::vector<rank_helper*> items(const ranks_ui& r) const
    {
        return r.m_ui->get_components_in_children<rank_helper>(true);
    }
};

TEST_F(completed_test, the_texts_tell_a_clean_win_and_a_win_after_humanity_escaped)
{
    auto clean = won_game();
    // After the scenario to announce and the confirmation callback come the kill-speed stars, the
    // day stars and the kill-speed bound.
    completed_ui a(*app, *clean, std::nullopt, {}, 3, 2, 100'000'000);
    EXPECT_FALSE(a.is_visible());
    EXPECT_TRUE(a.find_child("success_title").active_self());
    EXPECT_FALSE(a.find_child("fail_title").active_self());
    const std::string speed = text_of(a.find_child("death_count"));
    EXPECT_TRUE(speed.ends_with(" people per second")) << speed;
    // With grouped digits the first space lies inside the number. "1 234 people per second" has it
    // at 1, while the suffix begins at 5; an ungrouped number would have both at the same place.
    EXPECT_NE(speed.find(' '), speed.size() - std::string(" people per second").size())
        << "digits are grouped: " << speed;
    // The cast drops the part of the day not yet finished, so the text counts whole days only.
    const int days = static_cast<int>(clean->get_game_data().m_days);
    EXPECT_EQ(text_of(a.find_child("time_count")), endfall::duration_text(days));

    auto escaped = won_game(true);
    // The 200 ticks after the escape at 13 people each make about 2600, enough for the number
    // below to need a group separator.
    ASSERT_GT(escaped->get_game_data().m_population_escaped, 1000);
    completed_ui b(*app, *escaped, std::nullopt, {}, 1, 0, 100'000'000);
    EXPECT_TRUE(b.find_child("fail_title").active_self());
    EXPECT_FALSE(b.find_child("success_title").active_self());
    const std::string saved = text_of(b.find_child("fail_title/desk_1"));
    EXPECT_TRUE(saved.starts_with("Humanity escaped: ")) << saved;
    EXPECT_NE(saved.find(endfall::helpers::add_spaces(std::to_string(escaped->get_game_data().m_population_escaped))),
              std::string::npos)
        << saved;
}

TEST_F(completed_test, report_opens_the_play_throughs_report_above_the_results_and_their_stars)
{
    auto g = won_game();
    completed_ui c(*app, *g, std::nullopt, {}, 3, 2, 100'000'000);
    c.show(false);
    run(0.5f);
    click(c.find_child("Report"));
    ASSERT_NE(c.report(), nullptr);
    EXPECT_TRUE(c.report()->is_visible());
    // A later sibling is drawn over an earlier one, which is what puts the report on top.
    EXPECT_GT(c.report()->sibling_index(), c.sibling_index());
    EXPECT_TRUE(text_of(c.report()->find_child("Window/Verdict")).starts_with("The world ended on day "));
    // The stars that come while the report is open belong to the results window, under the report.
    run(6.0f);
    // The wait ends about 6.5 s after the show, past the last star at 5 s, so all 3 + 2 should be
    // there. Counting under both parents tells a star in the right place from one floating over
    // the report.
    EXPECT_EQ(visible_star_copies(*c.m_ui), 5);
    EXPECT_EQ(visible_star_copies(*root), 0) << "no star above the windows";
}

TEST_F(completed_test, stars_appear_from_one_and_a_half_seconds_then_every_half_second)
{
    auto g = won_game();
    completed_ui c(*app, *g, std::nullopt, {}, 3, 2, 100'000'000);
    c.show(false);
    // 3 kill-speed stars at 1.5, 2 and 2.5 s; the set then rests 1 s and waits 0.5 s more, so the
    // day stars come at 4.5 and 5 s.
    struct row {
        float at;
        int stars;
    };
    // Each check after an appearance sits 0.05 s late, one frame, so that rounding in the summed
    // time can't hide a star that is due. The checks at 1.4 and 4.4 s prove that none comes early,
    // and the one at 8 s that none follows the fifth.
    const row rows[] = {{1.4f, 0}, {1.55f, 1}, {2.05f, 2}, {2.55f, 3}, {4.4f, 3}, {4.55f, 4}, {5.05f, 5}, {8.0f, 5}};
    float now = 0;
    for (const row& r : rows) {
        // Each row runs only the time since the row before, as the window keeps its clock through
        // the whole table.
        run(r.at - now, 0.05f);
        now = r.at;
        EXPECT_EQ(visible_star_copies(*c.m_ui), r.stars) << "at " << r.at << " s";
    }
    // The confirmation waits 2 s.
    EXPECT_TRUE(c.find_child("Cool").active_self());
}

TEST_F(completed_test, more_stars_than_places_show_only_the_places_and_the_confirmation_comes_after_two_seconds)
{
    auto g = won_game();
    // Each kind has 3 places, so 7 and 9 stars show as 3 + 3.
    completed_ui c(*app, *g, std::nullopt, {}, 7, 9, 100'000'000);
    c.show(false);
    run(1.9f);
    EXPECT_FALSE(c.find_child("Cool").active_self());
    run(8.0f);
    EXPECT_TRUE(c.find_child("Cool").active_self());
    EXPECT_EQ(visible_star_copies(*c.m_ui), 6);
}

TEST_F(completed_test, cool_hands_the_stars_to_the_ranks_window_which_adds_one_a_second_and_saves_once)
{
    app->m_state.rank_index = 0;
    app->m_state.rank_progress = 0;
    auto g = won_game();
    int confirmed = 0;
    // The ranks window gets both kinds as one sum, here 2 + 1 = 3.
    completed_ui c(
        *app, *g, std::nullopt, [&] { ++confirmed; }, 2, 1, 100'000'000);
    c.show(false);
    // Six seconds bring out all the stars and the button, which isn't active before 2 s.
    run(6.0f);
    click(c.find_child("Cool"));
    ASSERT_NE(c.ranks(), nullptr);
    EXPECT_TRUE(c.destroyed()) << "the completed window goes in the same frame";
    EXPECT_EQ(visible_star_copies(*root), 0);
    ranks_ui& r = *c.ranks();
    // The test never calls start here: pressing the button has to both show the ranks window and
    // set it adding.
    EXPECT_TRUE(r.m_started);
    EXPECT_TRUE(r.is_visible());
    // The window can't be confirmed while stars are still being added; Ok returns with the last
    // one.
    EXPECT_FALSE(r.find_child("Window/Ok").active_self());
    EXPECT_TRUE(r.find_child("Window/star_plus").active_self());

    run(1.0f);
    EXPECT_EQ(app->m_state.rank_progress, 0) << "the first star comes a little over a second after the start";
    run(0.1f);
    EXPECT_EQ(app->m_state.rank_progress, 1);
    EXPECT_EQ(saved_progress().rank_progress, 0) << "nothing saved before the last star";
    // The three stars land at about 1.1, 2.2 and 3.3 s. The second fills the first rank and sets
    // the progress back to 0, and the third leaves 1 in the next rank.
    run(2.2f);
    EXPECT_EQ(app->m_state.rank_index, 1) << "2 stars earn the first rank";
    EXPECT_EQ(app->m_state.rank_progress, 1);
    EXPECT_TRUE(r.find_child("Window/Ok").active_self());
    EXPECT_EQ(saved_progress().rank_index, 1);
    EXPECT_EQ(saved_progress().rank_progress, 1);

    run(3.0f); // the unlock steps of rank 1 open its window
    // The callback given to the completed window has been passed on, and runs only when the ranks
    // are confirmed.
    click(r.find_child("Window/Ok"));
    EXPECT_EQ(confirmed, 1);
}

TEST_F(completed_test, rank_progress_crosses_a_boundary_and_stops_at_the_top)
{
    // after_each holds the expected state after each single star, so its length must equal stars.
    struct row {
        int rank_index, rank_progress, stars;
        std::vector<std::pair<int, int>> after_each; // rank_index, rank_progress
    };
    const row rows[] = {
        {1, 5, 3, {{2, 0}, {2, 1}, {2, 2}}}, // price 6: unlock with 0 left, then into the next
        {10, 17, 2, {{12, 0}, {12, 1}}},     // the last rank (18) makes it 12, never 11
        {12, 4, 1, {{12, 5}}},               // all earned: only the count grows
    };
    for (const row& r : rows) {
        // The application is shared by the rows, so each one overwrites the state left by the
        // last.
        app->m_state.rank_index = r.rank_index;
        app->m_state.rank_progress = r.rank_progress;
        ranks_ui window(*app, {}, r.stars);
        window.show(false);
        window.start();
        for (const auto& [index, progress] : r.after_each) {
            // A star takes slightly over a second, so 1.1 s covers exactly one.
            run(1.1f);
            EXPECT_EQ(app->m_state.rank_index, index) << "from " << r.rank_index << "/" << r.rank_progress;
            EXPECT_EQ(app->m_state.rank_progress, progress) << "from " << r.rank_index << "/" << r.rank_progress;
        }
        // m_num_add counts the stars still to be added.
        EXPECT_EQ(window.m_num_add, 0);
        run(8.0f); // the unlock steps run to their end
    }
}

TEST_F(completed_test, a_ranks_window_closed_early_or_a_quit_before_cool_keeps_every_star)
{
    app->m_state.rank_index = 0;
    app->m_state.rank_progress = 0;
    {
        // The inner scope matters: leaving it destroys the window, and the destructor has to add
        // and save what is left.
        ranks_ui window(*app, {}, 5);
        window.show(false);
        window.start();
        run(1.1f);
        ASSERT_EQ(app->m_state.rank_progress, 1);
    } // closed with 4 stars to go
    // Of the 5 stars one was added on screen. The next fills the first rank, whose price is 2, and
    // the last three become progress in the second.
    EXPECT_EQ(app->m_state.rank_index, 1);
    EXPECT_EQ(app->m_state.rank_progress, 3);
    EXPECT_EQ(saved_progress().rank_index, 1);
    EXPECT_EQ(saved_progress().rank_progress, 3);

    auto g = won_game();
    {
        // This window closes before its 2 + 2 stars reach any ranks window, so it has to add them
        // itself. Its destructor runs after both calls and must not count them again.
        completed_ui c(*app, *g, std::nullopt, {}, 2, 2, 100'000'000);
        c.show(false);
        run(1.0f);
        c.add_remaining_stars(); // the game quits while the stars still appear
        c.add_remaining_stars(); // and a second call adds nothing
    }
    EXPECT_EQ(saved_progress().rank_index, 2) << "4 more stars: 3 + 4 = 7 ≥ 6";
    EXPECT_EQ(saved_progress().rank_progress, 1);
}

TEST_F(completed_test, with_every_rank_earned_cool_skips_the_ranks_to_the_opened_scenario_or_the_menu)
{
    // With all_earned as the rank index there is nothing left to unlock, so the ranks window is
    // passed over.
    app->m_state.rank_index = endfall::ranks::all_earned;
    auto g = won_game();
    int confirmed = 0;
    completed_ui plain(
        *app, *g, std::nullopt, [&] { ++confirmed; }, 3, 3, 100'000'000);
    plain.show(false);
    // The button comes after 2 s, so 2.5 s is enough to press it.
    run(2.5f);
    click(plain.find_child("Cool"));
    EXPECT_EQ(plain.ranks(), nullptr);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(plain.destroyed());

    // at throws if the catalogue has fewer than two scenarios, which fails the test instead of
    // reading past the end.
    const auto next = endfall::scenarios::load().m_scenarios.at(1);
    completed_ui opening(
        *app, *g, next, [&] { ++confirmed; }, 3, 3, 100'000'000);
    opening.show(false);
    run(2.5f);
    click(opening.find_child("Cool"));
    ASSERT_NE(opening.opened(), nullptr);
    // With a scenario to announce, the callback waits until that window is closed; calling it from
    // both places would count 3 in the end.
    EXPECT_EQ(confirmed, 1) << "the opened scenario is announced first";
    EXPECT_TRUE(opening.opened()->is_visible());
    click(opening.opened()->find_child("Window/Close"));
    EXPECT_EQ(confirmed, 2);
}

TEST_F(completed_test, ranks_opened_from_the_list_only_show_and_close_at_once)
{
    int closed = 0;
    // Zero stars and no call to start is how the window is opened just for looking, so Ok is there
    // at once.
    ranks_ui window(
        *app, [&] { ++closed; }, 0);
    window.show(false);
    EXPECT_FALSE(window.find_child("Window/star_plus").active_self());
    EXPECT_TRUE(window.find_child("Window/Ok").active_self());
    EXPECT_EQ(items(window).size(), 11u);
    run(0.5f);
    click(window.find_child("Window/Ok"));
    // The callback must run once however often the button is pressed, since the window stays
    // around while it closes.
    click(window.find_child("Window/Ok")); // a second tap while it shrinks answers nothing
    EXPECT_EQ(closed, 1);
}

TEST_F(completed_test, rank_items_show_locked_current_and_earned_and_bounce_their_progress)
{
    app->m_state.rank_index = 3;
    app->m_state.rank_progress = 5;
    ranks_ui window(*app, {}, 4);
    window.show(false);
    run(0.2f);
    // Items are found by their rank and not by their place in the list; a missing one gives null,
    // which the assert below catches.
    auto find_item = [&](int index) {
        for (rank_helper* item : items(window))
            if (item->m_index == index) return item;
        return static_cast<rank_helper*>(nullptr);
    };
    rank_helper* earned = find_item(3);
    // The current item is the one after the earned rank, 3 + 1 = 4, and it alone shows the saved
    // progress. Later items show 0 against their own price.
    rank_helper* current = find_item(4);
    rank_helper* later = find_item(9);
    ASSERT_TRUE(earned && current && later);
    EXPECT_FALSE(earned->m_locked);
    EXPECT_TRUE(earned->m_star->owner().active_self());
    EXPECT_EQ(earned->m_image->color, endfall::k_white);
    EXPECT_TRUE(current->m_locked && current->m_current);
    EXPECT_EQ(current->m_progress->value, "5/8");
    EXPECT_EQ(later->m_progress->value, "0/14");
    EXPECT_FLOAT_EQ(later->m_image->color.a, 0.05f);
    EXPECT_FALSE(later->m_star->owner().active_self());

    window.start();
    run(1.1f);
    EXPECT_EQ(current->m_progress->value, "6/8");
    // The swelling is short, so it is measured within a tenth of a second of the star and again
    // after it has settled.
    run(0.1f);
    EXPECT_GT(current->m_progress->owner().local_scale().x, 1.2f) << "the changed text swells";
    run(0.5f);
    EXPECT_NEAR(current->m_progress->owner().local_scale().x, 1.0f, 1e-3) << "and settles";

    // This brings the time since start to 4.0 s, between the third star at about 3.3 s and the
    // fourth at 4.4 s. Progress has gone from 5 to 8, the price of rank 4, and the last star
    // hasn't landed yet.
    run(2.3f); // 8/8: rank 4 unlocks
    EXPECT_EQ(app->m_state.rank_index, 4);
    EXPECT_FALSE(current->m_locked);
    EXPECT_TRUE(endfall::rank_unlocked::instance && endfall::rank_unlocked::instance->owner().active_self());
    // The unlock goes in steps: the effect first, then the item's background and the rank's
    // window.
    run(2.0f);
    EXPECT_TRUE(current->m_unlocked_background->owner().active_self());
    ASSERT_NE(current->info_window(), nullptr) << "the rank's window opens after its effect";
    EXPECT_TRUE(current->info_window()->is_visible());
    EXPECT_EQ(text_of(current->info_window()->find_child("Window/RankName")), "Calamity");
    EXPECT_EQ(text_of(current->info_window()->find_child("Window/Description")), "The news is all about you.");
    // Unlocking moves the current mark on to the next item.
    EXPECT_TRUE(find_item(5)->m_current);
}

TEST_F(completed_test, a_rank_index_outside_the_ladder_shows_the_nearest_price)
{
    // The item is in no scene, so price has to work from m_index alone.
    rank_helper item;
    struct row {
        int index, price;
    };
    // Everything below 1 takes the first price, 2, and everything above 11 the last, 18. That
    // includes 12, the index used once all ranks are earned.
    for (const row r : {row{0, 2}, row{-4, 2}, row{1, 2}, row{11, 18}, row{12, 18}, row{400, 18}}) {
        item.m_index = r.index;
        EXPECT_EQ(item.price(), r.price) << r.index;
    }
}

TEST_F(completed_test, the_last_rank_ends_with_its_window_then_the_all_ranks_sequence)
{
    // One star short of the last price: 17 + 1 = 18 sends the index from 10 straight to
    // all_earned.
    app->m_state.rank_index = 10;
    app->m_state.rank_progress = 17;
    ranks_ui window(*app, {}, 1);
    window.show(false);
    window.start();
    run(3.0f);
    EXPECT_EQ(app->m_state.rank_index, endfall::ranks::all_earned);
    rank_helper* last = nullptr;
    for (rank_helper* item : items(window))
        if (item->m_index == 11) last = item;
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->info_window(), nullptr);
    // The fixture loads this effect once under the UI root, and it is reached through its static
    // instance, not through the ranks window.
    auto* sequence = endfall::all_ranks_unlocked::instance;
    ASSERT_NE(sequence, nullptr);
    // Three idle seconds show that the sequence waits for the close itself and not for a timer.
    run(3.0f);
    EXPECT_FALSE(sequence->owner().active_self()) << "waits for the rank's window to close";
    click(last->info_window()->find_child("Window/Header/Close"));
    run(0.6f);
    EXPECT_TRUE(sequence->owner().active_self());
    // The sequence holds its button back for about a second, and pressing it is what ends the
    // sequence.
    EXPECT_FALSE(sequence->ok->owner().active_self());
    run(1.1f);
    EXPECT_TRUE(sequence->ok->owner().active_self());
    click(sequence->ok->owner());
    EXPECT_FALSE(sequence->owner().active_self());
}

} // namespace
} // namespace results_test

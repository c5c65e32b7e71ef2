// The controller's per-frame duties: the autosave, the windows that pause the game (counted), the
// once-only windows, the victory, and the game views' drawing order.
#include "flow_fixture.hpp"

#include "app/game_types.hpp"

#include "ui/menus/dialogs.hpp"

namespace flow_test {
namespace {

// A pausing window for the makers: a message window whose closing reports back.
endfall::window_maker message_maker(int* made)
{
    // The counter is captured as a pointer, so the int must stay alive for as long as the maker
    // can be called.
    return [made](endfall::endfall_application&, endfall::game&, std::function<void()> on_closed) {
        ++*made;
        return std::unique_ptr<endfall::base_ui>(
            std::make_unique<endfall::message_ui>(std::move(on_closed), "event", "body"));
    };
}

// Both accessors dereference the application's current game without a check. They may be used only
// after a scenario has started and before the game is ended, for example by confirming the
// results.
class supervision : public flow_fixture {
protected:
    endfall::game& running() { return *m_app->m_game; }
    endfall::game_data& state() { return m_app->m_game->get_game_data(); }
};

TEST_F(supervision, the_autosave_fires_on_the_first_frame_past_two_seconds)
{
    start();
    start_first_scenario();
    // With any earlier save gone, a file that turns up later must have been written during the
    // frames below.
    std::filesystem::remove(saved_game());
    // Frames already run while starting would otherwise count towards the two seconds.
    m_app->m_save_timer = 0;
    // 0.5 is exact in binary, so four steps add up to exactly 2 and show that the comparison is
    // strict. The fifth step reaches 2.5 and saves.
    frames(4, 0.5f); // exactly 2 s: not yet
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
    frames(1, 0.5f);
    EXPECT_TRUE(std::filesystem::exists(saved_game()));
    // The timer goes back to zero and does not carry over the extra half second.
    EXPECT_EQ(m_app->m_save_timer, 0.0f);
}

TEST_F(supervision, windows_opened_in_one_frame_keep_the_game_paused_until_the_last_one_closes)
{
    int made = 0;
    endfall::game_screens().start_escape = message_maker(&made);
    endfall::game_screens().pray = message_maker(&made);
    start();
    start_first_scenario();
    // Humanity escapes and prays at once.
    state().m_escape_time = running().escape_start_time() + 1;
    // A quarter of the initial population is low enough to set off the prayer in the same frame as
    // the escape.
    state().m_population = state().m_initial_population / 4;
    frames(1);
    ASSERT_EQ(made, 2);
    // Pausing is a count and not a flag. With a flag, closing the first of the two windows would
    // already let the game run on.
    EXPECT_EQ(m_app->pausing_windows(), 2);
    EXPECT_TRUE(state().m_dialog_showen && state().m_people_pray_dialog_showen);

    press("message/Window/Header/Close"); // the top one
    frames(1);
    EXPECT_TRUE(m_app->m_paused);
    EXPECT_TRUE(running().is_paused());
    // The time is noted while one window is still open. It must not move during 30 frames and must
    // move again once the second window is closed.
    const float time = state().m_time;
    frames(30);
    EXPECT_EQ(state().m_time, time);

    press("message/Window/Header/Close");
    frames(2);
    EXPECT_FALSE(m_app->m_paused);
    EXPECT_FALSE(running().is_paused());
    EXPECT_GT(state().m_time, time);
    // Shown once per play-through: nothing opens again.
    frames(10);
    // The test undoes neither trigger, so it is the flags set on the first showing that keep the
    // windows from opening again.
    EXPECT_EQ(made, 2);
}

TEST_F(supervision, the_tree_and_a_dialog_release_the_game_only_when_both_are_gone)
{
    start();
    start_first_scenario();
    // The tree and the dialog each hold the game, so two releases are needed before it runs.
    m_app->on_go_evolving(0);
    m_app->show_dialog("title", "text");
    m_app->on_close_dialog();
    EXPECT_TRUE(running().is_paused()); // the tree still holds it
    m_app->on_go_gathering();
    m_app->on_go_gathering(); // a second call releases nothing more
    EXPECT_FALSE(running().is_paused());
    // The count must end at 0 and not below. At -1, the next window to open would bring it only to
    // 0 and the game would not pause.
    EXPECT_EQ(m_app->pausing_windows(), 0);
}

TEST_F(supervision, without_event_windows_the_flags_are_still_set_and_the_game_runs_on)
{
    start();
    start_first_scenario();
    // A time past the winning duration also lies past the start of the escape, so one frame sets
    // both flags.
    state().m_escape_time = running().m_winning_game_duration_sec + 1;
    frames(1);
    EXPECT_TRUE(state().m_dialog_showen);
    EXPECT_TRUE(state().m_people_saved_dialog_showen);
    EXPECT_FALSE(m_app->m_paused);
    // A flag that is set without a window must not add to the count, since there would be nothing
    // to close and release it.
    EXPECT_EQ(m_app->pausing_windows(), 0);
}

class victory : public supervision {
protected:
    // Wins the running game in the next frame.
    void win(float days)
    {
        // Both values have to be in place before the frame, because the win is noticed and graded
        // within it. Zero population is what wins; the days decide the record and the stars.
        state().m_days = days;
        state().m_population = 0;
        frames(1);
    }
    int results_made = 0;
    // -1 is no star count, so a window that was never made cannot be mistaken for one that gave 0
    // stars.
    int kill_speed_stars = -1;
    int days_stars = -1;
    std::optional<std::string> opened;
    std::function<void()> confirm;

    void with_results_window()
    {
        // The maker captures the fixture and writes to its fields, so it must not be called after
        // the fixture is gone.
        endfall::game_screens().completed = [this](endfall::endfall_application&,
                                                   const std::optional<endfall::scenario>& newly_opened,
                                                   std::function<void()> on_ok, int k, int d) {
            ++results_made;
            kill_speed_stars = k;
            days_stars = d;
            // A scenario's name is itself optional, so no new scenario and a scenario without a
            // name both end up as an empty value here.
            opened = newly_opened ? newly_opened->name : std::nullopt;
            // The callback is kept here and the window gets a null one, so the game does not end
            // until the test calls confirm().
            confirm = std::move(on_ok);
            return std::unique_ptr<endfall::base_ui>(std::make_unique<endfall::message_ui>(nullptr, "won", "won"));
        };
    }
};

TEST_F(victory, records_the_days_opens_the_next_scenario_and_deletes_the_save)
{
    with_results_window();
    start();
    start_first_scenario();
    frames(200);
    // Makes sure the autosave has written a file, otherwise its absence after the win would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(saved_game()));
    win(3000);
    EXPECT_EQ(results_made, 1);
    EXPECT_TRUE(m_app->m_paused);
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
    ASSERT_NE(m_app->m_state.find_record("nowadays", 1), nullptr);
    EXPECT_FLOAT_EQ(m_app->m_state.find_record("nowadays", 1)->days, 3000);
    EXPECT_EQ(opened, "mystic");
    // 3000 days lie below the 3420 that still earn three stars in this scenario.
    EXPECT_EQ(days_stars, 3);
    EXPECT_EQ(m_app->m_state.unlocked_scenarios, (std::vector<std::string>{"nowadays", "mystic"}));
    // The progress is already on disk while the results are showing, before the player has
    // confirmed anything.
    ASSERT_NE(endfall::user_files::load_progress(progress_file()), std::nullopt);

    // Confirming is what drops the game, returns to the start menu and counts the game as played.
    confirm();
    EXPECT_EQ(m_app->m_game, nullptr);
    EXPECT_TRUE(shown("start/New"));
    EXPECT_EQ(m_app->m_num_played_games, 1);
}

TEST_F(victory, a_won_game_is_never_saved_again_so_it_cannot_be_won_twice)
{
    with_results_window();
    start();
    start_first_scenario();
    win(3000);
    // The player quits while the results are on screen.
    frames(200);
    // Quitting is a second way to reach a save, besides the autosave timer that the 200 frames run
    // through.
    m_app->on_app_quit();
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
    // The old application is destroyed before the new one is made, so the new one can know only
    // what was written to disk.
    m_app.reset();
    m_app = std::make_unique<endfall::endfall_application>(nullptr);
    m_app->start();
    frames(1);
    EXPECT_FALSE(ui("start/Continue")->get_component<engine::ui::button>()->interactable);
    // One record shows that the win itself was kept although the game was not.
    EXPECT_EQ(m_app->m_state.records.size(), 1u);
}

TEST_F(victory, after_humanity_escaped_a_win_keeps_the_record_but_opens_nothing_and_gives_one_star)
{
    with_results_window();
    start();
    start_first_scenario();
    // With both flags already set, the escape windows do not open and pause the game before the
    // win is noticed.
    state().m_people_saved_dialog_showen = state().m_dialog_showen = true;
    state().m_escape_time = running().m_winning_game_duration_sec + 10;
    win(2000);
    EXPECT_EQ(kill_speed_stars, 1);
    // 2000 days would earn three stars without the escape.
    EXPECT_EQ(days_stars, 0);
    EXPECT_EQ(opened, std::nullopt);
    EXPECT_EQ(m_app->m_state.unlocked_scenarios, std::vector<std::string>{"nowadays"});
    ASSERT_NE(m_app->m_state.find_record("nowadays", 1), nullptr);
}

TEST_F(victory, a_slower_win_keeps_the_faster_record_and_an_opened_successor_opens_nothing_new)
{
    with_results_window();
    endfall::application_data progress = endfall::application_data::fresh("nowadays", "en");
    progress.unlocked_scenarios.push_back("mystic");
    progress.records.push_back({1500, 1, "nowadays"});
    // The progress file has to be written before start(), which loads it.
    endfall::user_files::save_progress(progress_file(), progress);
    start();
    start_first_scenario();
    win(3000);
    // The lower number of days is the better record, so 1500 stays and 3000 is dropped.
    EXPECT_FLOAT_EQ(m_app->m_state.find_record("nowadays", 1)->days, 1500);
    EXPECT_EQ(opened, std::nullopt);
}

TEST_F(victory, the_results_show_over_the_world_without_the_planet_screens_bars_and_buttons)
{
    endfall::register_game_screens(); // the real planet screen, whose bars would show through
    start();
    start_first_scenario();
    // The button has to be visible first, or its absence after the win would say nothing.
    ASSERT_TRUE(shown("gathering/GoEvolving1"));
    state().m_people_pray_dialog_showen = true; // an empty world would pray first
    win(3000);
    EXPECT_TRUE(shown("completed"));
    EXPECT_FALSE(shown("gathering/GoEvolving1"));
    EXPECT_FALSE(shown("gathering"));
}

TEST_F(victory, without_a_results_window_the_player_is_back_on_the_start_menu)
{
    start();
    endfall::game_screens().completed = nullptr; // the game's own was registered with its types
    start_first_scenario();
    win(3000);
    // With no window to confirm, the win itself must end the game, or it would stay paused with
    // nothing to close.
    EXPECT_EQ(m_app->m_game, nullptr);
    EXPECT_TRUE(shown("start/New"));
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
}

} // namespace
} // namespace flow_test

// The controller's flow between the start menu, the scenario list and a running game: starting,
// continuing, the warning over a saved game, leaving, erasing, and damaged saves.
#include "flow_fixture.hpp"

#include "engine/device/files.hpp"

namespace flow_test {
namespace {

class flow : public flow_fixture {};

TEST_F(flow, a_new_game_runs_at_level_one_after_its_intro)
{
    start();
    EXPECT_TRUE(shown("start/New"));
    start_first_scenario();
    ASSERT_NE(m_app->m_game, nullptr);
    EXPECT_EQ(m_app->m_game->get_game_data().m_scenario_name, "nowadays");
    EXPECT_EQ(m_app->m_game->get_game_data().m_difficulty_level, 1);
    // The controller and the game each have a pause flag. The intro sets both, so leaving it has
    // to clear both; checking one would miss a game that stands still behind a running controller.
    EXPECT_FALSE(m_app->m_paused);
    EXPECT_FALSE(m_app->m_game->is_paused());
    EXPECT_FALSE(shown("start"));
    EXPECT_FALSE(shown("scenarios"));
    EXPECT_FALSE(shown("new_game_intro"));
}

TEST_F(flow, the_intro_keeps_the_game_paused_until_it_is_left)
{
    start();
    press("start/New");
    choose_scenario("nowadays");
    // 30 frames of 0.0166 s are about half a second, so the intro is still up and its Continue is
    // not yet offered. The game's clock must not have moved in that time.
    frames(30);
    ASSERT_NE(m_app->m_game, nullptr);
    EXPECT_TRUE(m_app->m_paused);
    EXPECT_TRUE(m_app->m_game->is_paused());
    EXPECT_EQ(m_app->m_game->get_game_data().m_time, 0.0f);
    EXPECT_TRUE(text("new_game_intro/Adaptive/Lable").starts_with("Humanity is busy"));
}

TEST_F(flow, a_new_game_over_a_saved_one_asks_and_no_keeps_the_saved_game)
{
    start();
    start_first_scenario();
    frames(200); // past the first autosave
    m_app->on_game_session_exit(true);
    const std::string saved = read(saved_game());
    // read() returns an empty string for a missing file, so without this check the comparison
    // below could pass with no save at all.
    ASSERT_FALSE(saved.empty());

    press("start/New");
    choose_scenario("mystic");
    ASSERT_TRUE(shown("new_game_warning/Window/No"));
    // Choosing a scenario must not create the game before the question is answered.
    EXPECT_EQ(m_app->m_game, nullptr);
    press("new_game_warning/Window/No");
    frames(30);
    EXPECT_EQ(m_app->m_game, nullptr);
    EXPECT_TRUE(shown("scenarios"));
    // Compared byte for byte, so even rewriting the save with other contents would show.
    EXPECT_EQ(read(saved_game()), saved);

    // The backdrop answers no as well; yes starts the new game.
    choose_scenario("mystic");
    release_on_backdrop("new_game_warning");
    EXPECT_EQ(m_app->m_game, nullptr);
    frames(30);
    choose_scenario("mystic");
    press("new_game_warning/Window/Yes");
    ASSERT_NE(m_app->m_game, nullptr);
    EXPECT_EQ(m_app->m_game->get_game_data().m_scenario_name, "mystic");
}

TEST_F(flow, leaving_through_the_menu_saves_and_continue_brings_the_game_back)
{
    start();
    // The fixture empties the data directory before each test, so there is no saved game to
    // continue.
    EXPECT_FALSE(ui("start/Continue")->get_component<engine::ui::button>()->interactable);
    start_first_scenario();
    frames(100);
    // Taken before the menu opens. The game is paused from then on, so the frames run in the menu
    // and the warning must not add to the time that is saved.
    const float played = m_app->m_game->get_game_data().m_time;
    m_app->on_game_menu(true);
    EXPECT_TRUE(m_app->m_game->is_paused());
    frames(20);
    press("menu/Window/Exit");
    frames(20);
    press("go_to_main_menu_warning/Window/Yes");
    EXPECT_EQ(m_app->m_game, nullptr);
    EXPECT_TRUE(m_app->m_paused);
    EXPECT_TRUE(shown("start/New"));
    ASSERT_NE(endfall::sounds::music(), nullptr);
    EXPECT_EQ(endfall::sounds::ambient_volume(), 1.0f);

    // press() requires an interactable button, so this also shows that Continue was enabled by the
    // save.
    press("start/Continue");
    ASSERT_NE(m_app->m_game, nullptr);
    // No frame runs between loading and this check, so the time has to be the saved one.
    EXPECT_FLOAT_EQ(m_app->m_game->get_game_data().m_time, played);
}

TEST_F(flow, continue_with_a_save_damaged_after_the_start_menu_moves_it_aside_and_says_so)
{
    start();
    start_first_scenario();
    frames(200);
    m_app->on_game_session_exit(true);
    ASSERT_TRUE(ui("start/Continue")->get_component<engine::ui::button>()->interactable);
    // The start menu has already enabled Continue for the good save, so the damage can only be
    // noticed when the game is loaded.
    write(saved_game(), "<game_data><m_population>not a number");

    press("start/Continue");
    EXPECT_EQ(m_app->m_game, nullptr);
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
    bool moved = false;
    // The test fixes only the beginning of the new name, so it searches the directory for the
    // prefix.
    for (const auto& entry : std::filesystem::directory_iterator(m_data))
        moved = moved || entry.path().filename().string().starts_with("game_data.xml.damaged-");
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shown("message/Window/Body"));
    EXPECT_NE(text("message/Window/Body").find("game_data.xml.damaged-"), std::string::npos);
    // With the save moved aside there is nothing left to continue, and the button has to follow
    // without a restart.
    EXPECT_FALSE(ui("start/Continue")->get_component<engine::ui::button>()->interactable);
}

TEST_F(flow, a_damaged_progress_is_told_once_on_the_start_menu)
{
    // Has to be written before start(), where the controller reads the record; the folder already
    // exists from the fixture's constructor.
    write(progress_file(), "<application_data><rank_index>");
    start();
    EXPECT_TRUE(shown("message/Window/Body"));
    EXPECT_NE(text("message/Window/Body").find("application_data.xml.damaged-"), std::string::npos);
    press("message/Window/Header/Close");
    m_app->on_scenarios_back(); // the start menu again
    frames(2);
    EXPECT_FALSE(shown("message"));
}

TEST_F(flow, an_empty_list_of_opened_scenarios_gets_the_first_one_back)
{
    endfall::application_data progress = endfall::application_data::fresh("nowadays", "en");
    progress.unlocked_scenarios.clear();
    // A rank other than the fresh one shows that the repair fills in the list and leaves the rest
    // of the record alone.
    progress.rank_index = 2;
    endfall::user_files::save_progress(progress_file(), progress);
    start();
    EXPECT_EQ(m_app->m_state.unlocked_scenarios, std::vector<std::string>{"nowadays"});
    EXPECT_EQ(m_app->m_state.rank_index, 2);
}

TEST_F(flow, erase_resets_the_whole_record_but_keeps_the_players_settings)
{
    start();
    start_first_scenario();
    frames(200);
    m_app->on_game_session_exit(true);
    // Each part that erasing must reset first gets a value a fresh record would not have;
    // otherwise the checks below would prove nothing. Sounds and language are changed as well,
    // because those must survive.
    m_app->m_state.rank_index = 4;
    m_app->m_state.rank_progress = 3;
    m_app->m_state.records.push_back({2000, 1, "nowadays"});
    m_app->m_state.unlocked_scenarios.push_back("mystic");
    m_app->m_state.sounds = false;
    m_app->m_state.language = 1;
    m_app->save_state();

    m_app->on_erase();
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
    EXPECT_FALSE(std::filesystem::exists(progress_file()));
    // The next save writes the erased record, not the old one.
    m_app->save_state();
    // Read back from disk, since the files are gone after the erase and only this save can have
    // written one.
    const auto stored = endfall::user_files::load_progress(progress_file());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rank_index, 0);
    EXPECT_EQ(stored->rank_progress, 0);
    EXPECT_TRUE(stored->records.empty());
    EXPECT_EQ(stored->unlocked_scenarios, std::vector<std::string>{"nowadays"});
    EXPECT_FALSE(stored->sounds);
    EXPECT_TRUE(stored->music);
    EXPECT_EQ(stored->language, 1);
    EXPECT_TRUE(shown("start/New"));
}

TEST_F(flow, the_practice_game_never_replaces_the_saved_play_through)
{
    start();
    start_first_scenario();
    frames(200);
    m_app->on_game_session_exit(true);
    const std::string saved = read(saved_game());

    m_app->on_how_to_play();
    ASSERT_NE(m_app->m_game, nullptr);
    // Level 0 marks the practice game; a new scenario starts at level 1.
    EXPECT_EQ(m_app->m_game->get_game_data().m_difficulty_level, 0);
    m_app->m_game->resume();
    // About five seconds of play, more than the 200 frames that take a normal game past its first
    // autosave, so an autosave of the practice game would have happened by now.
    frames(300);
    // Both ways out are tried, quitting the program and leaving the session, since each of them
    // saves an ordinary game.
    m_app->on_app_quit();
    m_app->on_game_session_exit(true);
    EXPECT_EQ(read(saved_game()), saved);
}

TEST_F(flow, quitting_saves_a_running_game_and_nothing_from_the_start_menu)
{
    start();
    // With no game running, quitting must write neither the save nor the progress record.
    m_app->on_app_quit();
    EXPECT_FALSE(std::filesystem::exists(saved_game()));
    EXPECT_FALSE(std::filesystem::exists(progress_file()));
    start_first_scenario();
    frames(10);
    m_app->on_app_quit();
    EXPECT_TRUE(std::filesystem::exists(saved_game()));
}

TEST_F(flow, a_cached_game_config_that_was_destroyed_reports_absent)
{
    start();
    endfall::game_config* config = endfall::endfall_application::get_game_config();
    ASSERT_NE(config, nullptr);
    // Destroys the object that owns the component, after which config dangles and must not be
    // used. The next call has to notice this and return null instead of the old pointer.
    m_host->world().destroy(config->owner());
    EXPECT_EQ(endfall::endfall_application::get_game_config(), nullptr);
}

} // namespace
} // namespace flow_test

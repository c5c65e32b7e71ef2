// The menus and dialogs: settings saved at once, the language re-reading every text on screen, the
// intro's fade, the game menu's music and exit warning, and Escape.
#include "flow_fixture.hpp"

#include "ui/widget_behaviours.hpp"

namespace flow_test {
namespace {

class menus : public flow_fixture {};

TEST_F(menus, toggling_music_twice_leaves_the_progress_as_it_was_saved_each_time)
{
    start();
    press("start/Settings");
    frames(20);
    const bool music = m_app->m_state.music;
    press("settings/Window/Music");
    EXPECT_EQ(m_app->m_state.music, !music);
    ASSERT_TRUE(endfall::user_files::load_progress(progress_file()));
    EXPECT_EQ(endfall::user_files::load_progress(progress_file())->music, !music);
    EXPECT_EQ(ui("settings/Window/Music")->get_component<endfall::toggle_button_helper>()->m_enabled, !music);
    press("settings/Window/Music");
    EXPECT_EQ(endfall::user_files::load_progress(progress_file())->music, music);

    press("settings/Window/Sounds");
    EXPECT_FALSE(m_app->use_sounds());
    EXPECT_FALSE(endfall::user_files::load_progress(progress_file())->sounds);
}

TEST_F(menus, choosing_a_language_rereads_every_text_on_screen_and_is_saved)
{
    start();
    press("start/New");
    frames(2);
    EXPECT_EQ(text("scenarios/Adaptive/ScrollView/Viewport/Content/nowadays/ScenarioName"), "Nowadays");
    m_app->on_settings();
    frames(20);
    press("settings/Window/Language");
    frames(20);
    press("language/Window/Russian");
    frames(1);
    EXPECT_EQ(text("scenarios/Adaptive/ScrollView/Viewport/Content/nowadays/ScenarioName"), "Наши дни");
    EXPECT_EQ(text("scenarios/Adaptive/Title"), endfall::localization::localize("CHOOSE_STORYLINE"));
    EXPECT_EQ(endfall::user_files::load_progress(progress_file())->language, 1);

    // Closing the language window without a choice changes nothing.
    press("settings/Window/Language");
    frames(20);
    press("language/Window/Header/Close");
    frames(20);
    EXPECT_EQ(endfall::localization::language(), endfall::localization::language_name::russian);
}

TEST_F(menus, the_intro_fades_in_over_three_seconds_and_offers_continue_after_one)
{
    start();
    press("start/New");
    choose_scenario("nowadays");
    auto alpha = [&] { return ui("new_game_intro/Adaptive/Lable")->get_component<engine::ui::text>()->color.a; };
    frames(1, 0.5f);
    EXPECT_NEAR(alpha(), 0.5f / 3, 0.01f);
    EXPECT_FALSE(shown("new_game_intro/Adaptive/Continue"));
    frames(1, 0.5f);
    EXPECT_TRUE(shown("new_game_intro/Adaptive/Continue"));
    frames(4, 0.5f);
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(menus, no_in_the_exit_warning_keeps_the_menu_and_its_quieter_music)
{
    start();
    start_first_scenario();
    m_app->on_game_menu(true);
    EXPECT_FLOAT_EQ(endfall::sounds::ambient_volume(), 0.3f);
    frames(20);
    press("menu/Window/Exit");
    frames(20);
    press("go_to_main_menu_warning/Window/No");
    frames(20);
    EXPECT_TRUE(shown("menu/Window/Exit"));
    EXPECT_FALSE(shown("go_to_main_menu_warning"));
    EXPECT_FLOAT_EQ(endfall::sounds::ambient_volume(), 0.3f);
    EXPECT_NE(m_app->m_game, nullptr);

    press("menu/Window/Header/Close");
    EXPECT_FLOAT_EQ(endfall::sounds::ambient_volume(), 1.0f);
    EXPECT_FALSE(m_app->m_paused);
    EXPECT_FALSE(m_app->m_game->is_paused());
}

TEST_F(menus, the_menu_of_the_tree_screen_neither_pauses_nor_resumes)
{
    start();
    start_first_scenario();
    m_app->on_go_evolving(1);
    m_app->on_game_menu(false);
    frames(20);
    press("menu/Window/Header/Close");
    EXPECT_TRUE(m_app->m_game->is_paused()); // the tree still holds the game
    EXPECT_FALSE(m_app->m_paused);
}

TEST_F(menus, escape_closes_the_top_window_opens_the_game_menu_or_asks_before_quitting)
{
    start();
    m_app->on_escape();
    ASSERT_TRUE(shown("go_to_main_menu_warning/Window/Yes"));
    EXPECT_EQ(text("go_to_main_menu_warning/Window/Header/Title"), endfall::localization::localize("QUIT_TITLE"));
    frames(20);
    m_app->on_escape(); // the question itself is closed: no quit
    frames(20);
    EXPECT_FALSE(shown("go_to_main_menu_warning"));
    EXPECT_FALSE(engine::host::quit_requested());

    press("start/Settings");
    frames(20);
    m_app->on_escape();
    frames(20);
    EXPECT_FALSE(shown("settings"));
    EXPECT_TRUE(shown("start/New"));

    start_first_scenario();
    m_app->on_escape();
    EXPECT_TRUE(shown("menu/Window/Exit"));
    EXPECT_TRUE(m_app->m_game->is_paused());
    frames(20);
    m_app->on_escape();
    frames(20);
    EXPECT_FALSE(shown("menu"));
    EXPECT_FALSE(m_app->m_game->is_paused());
}

TEST_F(menus, escape_on_the_intro_does_nothing)
{
    start();
    press("start/New");
    choose_scenario("nowadays");
    m_app->on_escape();
    EXPECT_FALSE(shown("menu"));
    EXPECT_TRUE(shown("new_game_intro"));
}

} // namespace
} // namespace flow_test

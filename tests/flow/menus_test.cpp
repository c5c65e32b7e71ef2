// The menus and dialogs: settings saved at once, the language re-reading every text on screen, the
// intro's fade, the game menu's music and exit warning, Escape, and panels as tall as what they
// show.
#include "flow_fixture.hpp"

#include "engine/ui/rect_transform.hpp"
#include "ui/widget_behaviours.hpp"

#include <vector>

namespace flow_test {
namespace {

class menus : public flow_fixture {};

TEST_F(menus, toggling_music_twice_leaves_the_progress_as_it_was_saved_each_time)
{
    start();
    press("start/Settings");
    frames(20);
    // The starting value is read, not assumed, so the test holds whichever way the default is set.
    const bool music = m_app->m_state.music;
    press("settings/Window/Music");
    EXPECT_EQ(m_app->m_state.music, !music);
    // A fatal check, because the lines after it dereference the loaded record.
    ASSERT_TRUE(endfall::user_files::load_progress(progress_file()));
    // Loaded from disk right after the press, with no save_state() in between: the toggle itself
    // has to save.
    EXPECT_EQ(endfall::user_files::load_progress(progress_file())->music, !music);
    // The button keeps its own on/off state, which must agree with the setting.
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
    // The settings open over the scenario list, so the list's texts already exist in English when
    // the language changes and have to be read again.
    m_app->on_settings();
    frames(20);
    press("settings/Window/Language");
    frames(20);
    press("language/Window/Russian");
    frames(1);
    EXPECT_EQ(text("scenarios/Adaptive/ScrollView/Viewport/Content/nowadays/ScenarioName"), "Наши дни");
    EXPECT_EQ(text("scenarios/Adaptive/Title"), "Как закончится мир?");
    // 1 is the number the record stores for Russian.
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
    // Looks the text up on each call, so it gives the current alpha and not a remembered one.
    auto alpha = [&] { return ui("new_game_intro/Adaptive/Lable")->get_component<engine::ui::text>()->color.a; };
    // Half-second steps are exact in floating point, so the intro's time goes 0.5, 1.0, then 3.0
    // without rounding. After the first step alpha is 0.5 / 3, about 0.17, and Continue is still
    // hidden; the second step reaches its one-second mark.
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
    // Opening the menu turns the ambient volume down to 0.3. The No answer must leave it there,
    // since the menu is still open; only closing the menu brings back 1.0.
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
    // Opening the tree pauses the game but leaves the controller's own flag clear. A menu opened
    // with false must not touch either, so closing it may not resume the game behind the tree.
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
    // One window serves both questions, leaving a game and quitting the program, so only the title
    // tells which is being asked.
    EXPECT_EQ(text("go_to_main_menu_warning/Window/Header/Title"), endfall::localization::localize("QUIT_TITLE"));
    frames(20);
    m_app->on_escape(); // the question itself is closed: no quit
    frames(20);
    EXPECT_FALSE(shown("go_to_main_menu_warning"));
    // Closing the question with Escape counts as no; a second Escape must not be taken for a yes.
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
    // The same key closes the menu it opened, and the game resumes just as with the Close button.
    m_app->on_escape();
    frames(20);
    EXPECT_FALSE(shown("menu"));
    EXPECT_FALSE(m_app->m_game->is_paused());
}

TEST_F(menus, escape_closes_the_scenario_lists_windows_before_the_list)
{
    start();
    press("start/New");
    frames(2);
    const std::string list = "scenarios/Adaptive/";
    // Each pair is a button in the list and the window it opens.
    const std::pair<const char*, const char*> windows[] = {
        {"ScrollView/Viewport/Content/mystic", "selected_scenario"},
        {"Achievements", "achievements"},
    };
    for (const auto& [button, window] : windows) {
        press(list + button);
        frames(20);
        ASSERT_TRUE(shown(window)) << window;
        m_app->on_escape();
        frames(20);
        EXPECT_FALSE(shown(window)) << window;
        // The Back button belongs to the list itself, so seeing it shows that Escape closed only
        // the window above.
        EXPECT_TRUE(shown(list + "Back")) << window << ": the list stays";
    }
    m_app->on_escape();
    frames(2);
    EXPECT_TRUE(shown("start/New")) << "with no window over it, the list goes back";
}

TEST_F(menus, escape_on_the_intro_does_nothing)
{
    start();
    press("start/New");
    choose_scenario("nowadays");
    m_app->on_escape();
    // Escape must neither open the game menu over the intro nor skip the intro, although a game
    // already exists behind it.
    EXPECT_FALSE(shown("menu"));
    EXPECT_TRUE(shown("new_game_intro"));
}

// The panel's shown children on screen: inside it, none over another, and as much room under the
// last as over the first (under its header or title). A hidden button that kept its place, or a
// panel of a fixed height around less content, leaves a strip at the bottom.
void expect_fitting(engine::scene::object* panel, const std::string& name)
{
    // A fatal check here leaves only this helper; the calling test goes on with its next step.
    ASSERT_NE(panel, nullptr) << name;
    // Applies the layout before reading the rectangle, so that the measured box reflects the
    // current contents.
    const auto box = [](const engine::scene::object& o) {
        const auto* rect = o.get_component<engine::ui::rect_transform>();
        rect->apply_layout();
        return rect->world_rect();
    };
    const engine::ui::rect2 outer = box(*panel);
    // Starts at the panel's top edge, so a panel without a header measures the upper room from
    // there.
    float header_bottom = outer.max().y; // the world's y grows upwards, as the anchors' do
    std::vector<engine::ui::rect2> shown;
    for (const auto& child : panel->children()) {
        const auto* rect = child->get_component<engine::ui::rect_transform>();
        // Hidden children are skipped because they must take no room. Children without a
        // rect_transform are skipped too, since box() would dereference null for them.
        if (!child->active_self() || !rect) continue;
        const engine::ui::rect2 r = box(*child);
        // A child anchored and pivoted at the top counts as header or title. The lowest bottom
        // edge among these is where the content area begins.
        if (rect->anchor_min.y == 1 && rect->pivot.y == 1)
            header_bottom = std::min(header_bottom, r.min.y);
        else
            shown.push_back(r);
    }
    // With no children to measure, top and bottom would keep their starting values and the checks
    // below would mean nothing.
    ASSERT_FALSE(shown.empty()) << name;
    // Each starts at the opposite edge, so the first child inside the panel replaces both.
    float top = outer.min.y, bottom = outer.max().y;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const engine::ui::rect2& r = shown[i];
        EXPECT_GE(r.min.x, outer.min.x - 1) << name;
        EXPECT_LE(r.max().x, outer.max().x + 1) << name;
        top = std::max(top, r.max().y);
        bottom = std::min(bottom, r.min.y);
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const engine::ui::rect2& o = shown[j];
            // Two boxes are apart when they are separated along at least one axis. The 1 unit of
            // slack lets touching neighbours pass: an edge at 100 against one starting at 100
            // gives 100 <= 101.
            const bool apart = r.max().x <= o.min.x + 1 || o.max().x <= r.min.x + 1 || r.max().y <= o.min.y + 1 ||
                               o.max().y <= r.min.y + 1;
            EXPECT_TRUE(apart) << name << ": children " << i << " and " << j << " overlap";
        }
    }
    EXPECT_LE(top, header_bottom + 1) << name;
    EXPECT_GT(bottom - outer.min.y, 0) << name;
    // For a panel from 0 to 500 with its header ending at 400 and children between 40 and 360,
    // both rooms are 40. A hidden button that kept 100 units of space would make the lower room
    // 140, and the check fails. A difference of 2 is allowed for rounding.
    EXPECT_NEAR(bottom - outer.min.y, header_bottom - top, 2)
        << name << ": the room under the last is not the room over the first";
}

TEST_F(menus, panels_are_as_tall_as_what_they_show)
{
    start();
    // The next checks rely on this, as the DevMode button is expected to be hidden only for a
    // player.
    ASSERT_FALSE(m_app->debug()) << "developer mode is hidden for a player";
    press("start/Settings");
    frames(20);
    EXPECT_FALSE(shown("settings/Window/DevMode"));
    expect_fitting(ui("settings/Window"), "settings");
    press("settings/Window/Language");
    frames(20);
    expect_fitting(ui("language/Window"), "language");
    press("language/Window/Header/Close");
    press("settings/Window/Header/Close");
    frames(20);
    press("start/About");
    frames(20);
    EXPECT_FALSE(shown("about_developers/Panel/RateTheApp"));
    expect_fitting(ui("about_developers/Panel"), "about");
    press("about_developers/Panel/Back");
    frames(20);

    // A message grows with its text, up to the screen.
    m_app->show_message("Short", "One line.");
    frames(20);
    const float one_line = ui("message/Window")->get_component<engine::ui::rect_transform>()->size().y;
    expect_fitting(ui("message/Window"), "a short message");
    release_on_backdrop("message");
    frames(20);
    std::string long_body;
    // Twelve copies of a 54-character sentence, 648 characters, enough to wrap over many lines.
    for (int i = 0; i < 12; ++i) long_body += "The saved game could not be read and was moved aside. ";
    m_app->show_message("Long", long_body);
    frames(20);
    const float many_lines = ui("message/Window")->get_component<engine::ui::rect_transform>()->size().y;
    expect_fitting(ui("message/Window"), "a long message");
    // The margin of 300 makes sure that the window really grew with the text and did not just
    // shift by a rounding step.
    EXPECT_GT(many_lines, one_line + 300);
    EXPECT_LE(many_lines, 1920);
    release_on_backdrop("message");
    frames(20);

    // A dialog is as tall as its text until the text needs scrolling.
    const auto panel_height = [&] {
        return ui("dialog/BackgroundPanel/Panel")->get_component<engine::ui::rect_transform>()->size().y;
    };
    m_app->show_dialog("Short", "One line.");
    frames(1);
    const float short_dialog = panel_height();
    // Shown without closing the short dialog first, so the same panel has to be measured again for
    // the new text.
    m_app->show_dialog("Long", long_body + long_body + long_body);
    frames(1);
    EXPECT_LT(short_dialog, 700);
    // At its limit the panel stays at 1400 while the content inside is taller, which is what
    // leaves something to scroll.
    EXPECT_EQ(panel_height(), 1400) << "the longest panel, whose text scrolls";
    EXPECT_GT(ui("dialog/BackgroundPanel/Panel/ScrollView/Viewport/Content")
                  ->get_component<engine::ui::rect_transform>()
                  ->size()
                  .y,
              1400);
    // Closes the dialog before the start menu is used again to begin a game.
    m_app->on_escape();
    frames(20);

    start_first_scenario();
    m_app->on_game_menu(true);
    frames(20);
    // The game menu and the exit question are measured in a running game, where they normally
    // appear.
    expect_fitting(ui("menu/Window"), "game menu");
    press("menu/Window/Exit");
    frames(20);
    expect_fitting(ui("go_to_main_menu_warning/Window"), "exit question");
}

} // namespace
} // namespace flow_test

// The windows around the scenario list: the selected scenario with Play, the locked notice, the
// records per level with their edge values, the difficulty choice and the scenario button's look.
#include "results_fixture.hpp"

#include "ui/scenarios/scenario_button_helper.hpp"
#include "ui/scenarios/scenario_windows.hpp"
#include "ui/widget_behaviours.hpp"

namespace results_test {
namespace {

// These tests open scenario windows over templates loaded into a scene, click their controls by
// path, and read back texts, flags and answers. Most steps depend on time passing: a window gets
// some frames before it is clicked, and more before it is checked as destroyed. Callbacks write
// into locals of the test, so the number and order of answers can be compared. The last test needs
// no window: it builds a button by hand and checks how its helper repaints it when availability
// changes.
class scenario_windows_test : public results_fixture {
protected:
    scenario_windows_test()
    {
        // The templates go in before a test builds its window. They are switched off but stay
        // reachable by path, which the records test uses to read a template's own text.
        for (const char* name : {"selected_scenario", "locked_scenario", "records", "difficulty_level"})
            scene::load_template(w, std::string("ui/") + name, root).set_active(false);
    }
    endfall::scenario first() const { return endfall::scenarios::load().m_scenarios.front(); }
};

TEST_F(scenario_windows_test, play_closes_the_description_before_the_game_is_asked_to_start)
{
    int asked = 0;
    // Declared before it is assigned because the callback captures the variable by reference and
    // reads it at click time, when it already holds the window.
    std::unique_ptr<endfall::selected_scenario_ui> window;
    window = std::make_unique<endfall::selected_scenario_ui>(
        *app,
        [&] {
            ++asked;
            EXPECT_TRUE(window->m_destroy_requested) << "already on its way out";
        },
        first(), 0);
    window->show(false);
    EXPECT_EQ(text_of(window->find_child("Window/ScenarioName")), "Nowadays");
    EXPECT_EQ(text_of(window->find_child("Window/ScenarioDescription")),
              endfall::localization::localize("SCENARIO_DESC_NOWADAYS"));
    run(0.3f);
    click(window->find_child("Window/Play"));
    click(window->find_child("Window/Play")); // a second tap while it shrinks asks nothing more
    EXPECT_EQ(asked, 1);
    // Closing takes time: the destroy request is already set when the callback runs, but
    // destroyed() is checked only after these frames.
    run(0.5f);
    EXPECT_TRUE(window->destroyed());
}

TEST_F(scenario_windows_test, records_show_whole_days_per_level_and_a_dash_without_one)
{
    // The second value is the level: 0 goes to Easy, 1 to Normal, 2 to Hard. The fraction is cut,
    // not rounded, so 400.9 days must show as 400 and not 401.
    app->m_state.records = {{400.9f, 0, "nowadays"}, {20.0f, 2, "nowadays"}, {99.0f, 1, "mystic"}};
    struct row {
        int index;
        const char *easy, *normal, *hard, *name;
    };
    // Indexes -1 and 99 lie outside the catalogue on either side. Such a window must still open,
    // with three dashes, and a null name here selects the comparison with the template's text.
    const row rows[] = {
        {0, "400", "-", "20", "Nowadays"},
        {1, "-", "99", "-", "Mystic"},
        {-1, "-", "-", "-", nullptr},
        {99, "-", "-", "-", nullptr},
    };
    const std::string template_name = text_of(*w.find_path("UI/records/Window/ScenarioName"));
    for (const row& r : rows) {
        endfall::records_ui window(*app, r.index);
        EXPECT_EQ(text_of(window.find_child("Window/EasyTime")), r.easy) << r.index;
        EXPECT_EQ(text_of(window.find_child("Window/NormalTime")), r.normal) << r.index;
        EXPECT_EQ(text_of(window.find_child("Window/HardTime")), r.hard) << r.index;
        const std::string name = text_of(window.find_child("Window/ScenarioName"));
        if (r.name)
            EXPECT_EQ(name, r.name);
        else
            EXPECT_EQ(name, template_name) << "outside the catalogue the template's name stays";
    }
}

TEST_F(scenario_windows_test, the_difficulty_window_shows_itself_and_answers_its_level_once)
{
    std::vector<int> answers;
    // There is no show() call, so the constructor itself must make the window visible. Answers
    // count from zero: Level2 gives 1, and the later click on Level3 must add nothing.
    endfall::difficulty_level_ui choice([&](int level) { answers.push_back(level); }, 0);
    EXPECT_TRUE(choice.is_visible());
    run(0.3f);
    click(choice.find_child("Window/Level2"));
    click(choice.find_child("Window/Level3"));
    EXPECT_EQ(answers, std::vector<int>{1});

    // This window appends to the same vector, so a size still at 1 proves that closing gives no
    // answer.
    endfall::difficulty_level_ui closed([&](int level) { answers.push_back(level); }, 7);
    run(0.3f);
    click(closed.find_child("Window/Header/Close"));
    run(0.5f);
    EXPECT_TRUE(closed.destroyed());
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(scenario_windows_test, the_locked_notice_names_the_scenario_and_closes_by_its_backdrop)
{
    endfall::locked_scenario_ui notice(*app, endfall::scenarios::load().m_scenarios.at(2));
    notice.show(false);
    // The expected name goes through the text table, so the check holds in whichever language is
    // set.
    EXPECT_EQ(text_of(notice.find_child("Window/ScenarioName")), endfall::localization::localize("FUTURE"));
    run(0.3f);
    click(notice.find_child("Window/Header/Close"));
    run(0.5f);
    EXPECT_TRUE(notice.destroyed());
}

TEST_F(scenario_windows_test, a_scenario_button_looks_available_or_greyed_with_its_lock)
{
    scene::object& b = w.create("Scenario", root);
    b.add_component<ui::rect_transform>();
    b.add_component<ui::image>();
    auto& button = b.add_component<ui::button>();
    scene::object& lock = w.create("Lock", &b);
    lock.add_component<ui::image>();
    scene::object& text = w.create("Text", &b);
    text.add_component<ui::text>();
    scene::object& picture = w.create("Image", &b);
    picture.add_component<ui::image>();
    scene::object& records = w.create("Records", &b);
    records.add_component<ui::button>();
    // The helper is handed two sprites and a flag but no reference to the lock, text, picture or
    // records objects, so it has to reach them through the hierarchy built above.
    auto& helper = b.add_component<endfall::scenario_button_helper>();
    helper.available_sprite = gfx::load_sprite("sprites/ui/button_teal");
    helper.not_available_sprite = gfx::load_sprite("sprites/ui/button");
    // Without this stop, two sprites that failed to load would compare equal below, and the sprite
    // check would pass whatever the helper did.
    ASSERT_TRUE(helper.available_sprite && helper.not_available_sprite);

    // The second false matters: it shows that a button which has been available goes back to grey,
    // with its lock shown and its records button hidden again. The flag is a plain field, so a
    // frame has to run before the new look is checked.
    for (bool available : {false, true, false}) {
        helper.m_available = available;
        frame(0.016f);
        EXPECT_EQ(b.get_component<ui::image>()->sprite,
                  available ? helper.available_sprite : helper.not_available_sprite);
        EXPECT_EQ(button.normal_color, available ? endfall::k_white : endfall::k_grey);
        EXPECT_EQ(button.pressed_color, available ? endfall::k_white : endfall::k_grey);
        EXPECT_EQ(lock.active_self(), !available);
        EXPECT_EQ(records.active_self(), available);
        EXPECT_FLOAT_EQ(text.get_component<ui::text>()->color.a, available ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(picture.get_component<ui::image>()->color.a, available ? 1.0f : 0.5f);
    }
}

} // namespace
} // namespace results_test

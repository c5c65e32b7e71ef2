// The kill-speed window: its text, its opening and closing scale, the class-wide close event and
// close button, and the backdrop that closes it only once the tutorial is over.
#include "app/endfall_application.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "tree_host.hpp"

namespace {

using endfall::kill_speed_ui;

class kill_speed_window : public tree_host::host {
protected:
    // The dying speed is replaced on every difficulty level, so the texts do not depend on which
    // level the game was opened with.
    kill_speed_window()
    {
        make_scene();
        open("nowadays");
        // One unit of kill speed kills a million people per second, so values read plainly.
        for (auto& level : m_game->m_scenario.difficulty) level.humanity.dying_speed = 1'000'000;
    }

    // The caller owns the window, so a test can still ask it destroyed() after it has closed.
    std::unique_ptr<kill_speed_ui> shown(float kill_speed)
    {
        auto window = std::make_unique<kill_speed_ui>(*m_game, kill_speed);
        window->show(false);
        return window;
    }

    std::string value_of(const kill_speed_ui& w) const
    {
        return w.find_child("Window/Value").get_component<engine::ui::text>()->value;
    }
};

TEST_F(kill_speed_window, shows_the_people_per_second_grouped)
{
    struct row {
        float kill_speed;
        const char* text;
    };
    // The value is kill speed times 1 000 000, cut to a whole number and grouped in threes: 0.001
    // gives 1 000, while 1e-7 gives 0.1 and so 0.
    const row rows[] = {
        {2.5f, "+ 2 500 000 people per second"},
        {0.5f, "+ 500 000 people per second"},
        {0.001f, "+ 1 000 people per second"},
        {1e-7f, "+ 0 people per second"}, // opened for any kill speed above 1e-4; truncated here
    };
    for (const row& r : rows) {
        auto w = std::make_unique<kill_speed_ui>(*m_game, r.kill_speed);
        EXPECT_FALSE(w->is_visible()) << "built hidden";
        EXPECT_EQ(value_of(*w), r.text);
    }
}

TEST_F(kill_speed_window, scales_in_closes_once_and_forgets_its_button)
{
    int closed = 0;
    // The event is shared by all windows of the class and outlives the test. The listener refers
    // to the local counter, so it has to be removed before that counter is gone.
    const auto id = kill_speed_ui::m_on_closed_event.add([&] { ++closed; });
    auto w = shown(1);
    ASSERT_TRUE(kill_speed_ui::m_current_close_button.get());
    EXPECT_LT(kill_speed_ui::m_window_scale, 0.999f);
    frames(3);
    EXPECT_LT(kill_speed_ui::m_window_scale, 0.999f) << "still growing";
    frames(10);
    EXPECT_FLOAT_EQ(kill_speed_ui::m_window_scale, 1);

    auto* close = kill_speed_ui::m_current_close_button->get_component<engine::ui::button>();
    // Two presses and a direct close() all ask for the same thing; only the first may raise the
    // event.
    close->press();
    close->press();
    w->close();
    EXPECT_EQ(closed, 1) << "once per window";
    frame();
    EXPECT_LT(kill_speed_ui::m_window_scale, 1) << "shrinking";
    frames(10);
    EXPECT_TRUE(w->destroyed());
    // The shared handle empties itself when its button goes, so nobody is left holding a dead
    // object.
    EXPECT_EQ(kill_speed_ui::m_current_close_button.get(), nullptr) << "absent once its window is gone";
    kill_speed_ui::m_on_closed_event.remove(id);
    // A second window closes after the listener was removed, so the count must stay at 1.
    auto again = shown(1);
    again->close();
    EXPECT_EQ(closed, 1) << "a removed listener hears nothing";
}

TEST_F(kill_speed_window, a_release_on_the_backdrop_closes_it)
{
    int closed = 0;
    const auto id = kill_speed_ui::m_on_closed_event.add([&] { ++closed; });
    auto w = shown(1);
    // Lets the window finish growing, so the tap meets it at full size.
    frames(12);
    const glm::vec2 corner{10, 10};
    tap(corner);
    EXPECT_EQ(closed, 1);
    tap(corner);
    EXPECT_EQ(closed, 1) << "a second tap while it shrinks";
    kill_speed_ui::m_on_closed_event.remove(id);
}

TEST_F(kill_speed_window, the_tutorial_keeps_it_open_until_its_button)
{
    endfall::endfall_application app(nullptr);
    app.m_state.tutorial = true;
    // The tutorial flag reaches the window through the game's application pointer.
    m_game->m_application = &app;
    int closed = 0;
    const auto id = kill_speed_ui::m_on_closed_event.add([&] { ++closed; });
    auto w = shown(1);
    frames(12);
    // The same tap on the backdrop closes the window in the test above; here it must do nothing.
    tap({10, 10});
    frames(12);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(w->destroyed());
    // The close button still works during the tutorial.
    tap(engine::ui::rect_transform_center(*kill_speed_ui::m_current_close_button));
    EXPECT_EQ(closed, 1);
    kill_speed_ui::m_on_closed_event.remove(id);
    // The application is a local of this test while the game belongs to the fixture, so the
    // pointer is cleared before the application goes.
    m_game->m_application = nullptr;
}

} // namespace

// The window base: template copies, the pop-in / pop-out and the window pass, hit tests against
// windows, the click filter and the backdrop's pointer callbacks.
#include "ui_fixture.hpp"

#include "engine/ui/event_system.hpp"
#include "ui/base_ui.hpp"
#include "ui/click_filter_ui.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/ui_components.hpp"

#include <algorithm>

namespace ui_test {
namespace {

using endfall::base_ui;

// Stands in for the sound subsystem's button sound when that is not registered in this binary.
class fake_button_sound : public scene::behaviour {};

class windows_test : public ui_fixture {
protected:
    windows_test()
    {
        endfall::register_ui_components(scene::registry());
        if (!scene::registry().find("ui_sound_helper")) scene::registry().add<fake_button_sound>("ui_sound_helper");
        w.make_current();
        // Template "dialog": a full-screen backdrop that closes on release, a panel with a title
        // and a close button.
        scene::object& t = rect("dialog", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        t.add_component<ui::image>().color = glm::vec4(0, 0, 0, 1);
        scene::object& panel = box("Window", &t, {0, 0}, {600, 400});
        auto& handler = t.add_component<endfall::pointer_handler_helper>();
        handler.exclude_object = panel;
        scene::object& title = rect("Title", &panel, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80});
        title.add_component<ui::text>().value = "Title";
        box("Close", &panel, {250, 150}, {80, 80}).add_component<ui::button>();
        t.set_active(false);

        scene::object& f = rect("click_filter", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        f.add_component<ui::image>().color = glm::vec4(0);
        f.add_component<endfall::click_filter_helper>();
        f.set_active(false);
        w.tick(0.016f);
    }
    ~windows_test() override { EXPECT_TRUE(base_ui::destroying_uis.empty()); }

    static bool listed(const base_ui& window)
    {
        return std::find(base_ui::tickable_uis.begin(), base_ui::tickable_uis.end(), &window) !=
               base_ui::tickable_uis.end();
    }
};

// A window as the game's windows build themselves.
class dialog_ui : public base_ui {
public:
    dialog_ui() : base_ui("dialog")
    {
        m_scaling_rect = find_child("Window");
        hide();
    }
};

class plain_ui : public base_ui {
public:
    plain_ui() : base_ui("dialog") { hide(); }
};

TEST_F(windows_test, a_new_window_is_a_hidden_copy_above_the_others_with_fonts_and_sounds_fixed)
{
    dialog_ui first;
    dialog_ui second;
    ASSERT_FALSE(first.destroyed());
    EXPECT_FALSE(first.is_visible());
    EXPECT_TRUE(listed(first) && listed(second));
    EXPECT_EQ(first.m_ui->parent(), root);
    EXPECT_GT(second.sibling_index(), first.sibling_index());
    EXPECT_FALSE(w.find_path("UI/dialog")->active_self()); // the template stays inactive

    const auto* title = first.find_child("Window/Title").get_component<ui::text>();
    ASSERT_TRUE(title->face);
    EXPECT_EQ(title->face->name(), "fonts/PTSans/PTC75F");
    const scene::type_info* sound = scene::registry().find("ui_sound_helper");
    const scene::object& close = first.find_child("Window/Close");
    EXPECT_TRUE(std::any_of(close.components().begin(), close.components().end(),
                            [&](const auto& c) { return &c->type() == sound; }));

    // Made again by hand, a window keeps its one place in the list.
    const std::size_t listed_before = base_ui::tickable_uis.size();
    second.create();
    EXPECT_EQ(base_ui::tickable_uis.size(), listed_before);
    second.set_sibling_index(first.sibling_index());
    EXPECT_LT(second.sibling_index(), first.sibling_index());
    EXPECT_THROW(first.find_child("Window/Nothing"), endfall::ui_error);
}

TEST_F(windows_test, a_missing_template_is_an_error_and_lists_nothing)
{
    const std::size_t before = base_ui::tickable_uis.size();
    EXPECT_THROW(base_ui("no_such_window"), endfall::ui_error);
    EXPECT_EQ(base_ui::tickable_uis.size(), before);
    // A name that is only found away from a UI root is no template either.
    w.create("stray");
    EXPECT_THROW(base_ui("stray"), endfall::ui_error);
}

TEST_F(windows_test, show_pops_in_over_a_tenth_of_a_second_and_the_backdrop_follows)
{
    dialog_ui d;
    d.show(false);
    EXPECT_TRUE(d.is_visible());
    const scene::object& panel = *d.m_scaling_rect;
    const auto& backdrop = *d.m_ui->get_component<ui::image>();
    EXPECT_NEAR(panel.local_scale().x, 0.001f, 1e-6);
    for (int i = 0; i < 3; ++i) base_ui::tick_windows(0.04f);
    // show took one tiny step (0.001 + 10 x 0.0001); each step shows the scale from before it
    EXPECT_NEAR(panel.local_scale().x, 0.802f, 1e-4);
    EXPECT_NEAR(d.m_scale, 1.0f, 1e-6);
    base_ui::tick_windows(0.04f);
    EXPECT_NEAR(panel.local_scale().x, 1.0f, 1e-6);
    EXPECT_NEAR(backdrop.color.a, 200.0f / 255.0f, 1e-5);
    EXPECT_EQ(glm::vec3(backdrop.color), glm::vec3(0.0f));
}

TEST_F(windows_test, a_destroyed_window_pops_out_and_leaves_the_list_at_the_end_of_its_pass)
{
    // Looks at the lists from inside a pass, after the dialog's step.
    struct observer : base_ui {
        const base_ui* watched = nullptr;
        bool saw_finished = false;
        void tick_animations(float dt) override
        {
            base_ui::tick_animations(dt);
            if (std::find(destroying_uis.begin(), destroying_uis.end(), watched) != destroying_uis.end())
                saw_finished = listed(*watched);
        }
    };
    dialog_ui d;
    observer o; // a window without an object of its own, listed after the dialog
    base_ui::tickable_uis.push_back(&o);
    o.watched = &d;
    d.show(false);
    base_ui::tick_windows(0.2f);
    base_ui::tick_windows(0.2f);
    d.destroy();
    EXPECT_FALSE(d.destroyed());
    base_ui::tick_windows(0.05f);
    EXPECT_TRUE(d.is_visible());
    EXPECT_NEAR(d.m_scale, 0.5f, 1e-5);
    base_ui::tick_windows(0.05f); // scale 0 now, below the minimum: gone in this pass
    EXPECT_TRUE(d.destroyed());
    EXPECT_TRUE(o.saw_finished);
    EXPECT_FALSE(listed(d));
    EXPECT_TRUE(listed(o));
    d.destroy(); // again: harmless
    EXPECT_FALSE(listed(d));
}

TEST_F(windows_test, a_window_popping_out_takes_no_more_touches)
{
    dialog_ui d;
    int answers = 0, backdrop = 0;
    d.find_child("Window/Close").get_component<ui::button>()->add_listener([&] {
        ++answers;
        d.destroy();
    });
    d.m_ui->get_component<endfall::pointer_handler_helper>()->m_OnPointerUp = [&](ui::pointer_event&) { ++backdrop; };
    d.show(false);
    base_ui::tick_windows(1.0f);
    base_ui::tick_windows(1.0f);
    ui::event_system events(w);
    const glm::vec2 on_close = ui::rect_transform_center(d.find_child("Window/Close"));
    auto tap = [&](glm::vec2 p) {
        events.pointer_down(0, p);
        events.pointer_up(0, p);
    };
    tap(on_close);
    EXPECT_EQ(answers, 1);
    // A quick second tap, in the same frame and while the panel shrinks, answers nothing more.
    tap(on_close);
    base_ui::tick_windows(0.03f);
    EXPECT_TRUE(d.is_visible());
    tap(ui::rect_transform_center(d.find_child("Window/Close")));
    tap({50, 50});
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(backdrop, 0);
    base_ui::tick_windows(1.0f);
    EXPECT_TRUE(d.destroyed());
    w.end_frame();
}

TEST_F(windows_test, a_window_whose_panel_goes_away_while_it_pops_out_finishes_in_the_next_pass)
{
    dialog_ui e;
    e.show(false);
    base_ui::tick_windows(1.0f);
    e.destroy();
    w.destroy(*e.m_scaling_rect);
    base_ui::tick_windows(0.001f);
    EXPECT_TRUE(e.destroyed());
    EXPECT_FALSE(listed(e));
    w.end_frame();
}

TEST_F(windows_test, a_window_without_a_scaling_rect_goes_at_once)
{
    plain_ui p;
    p.show(false);
    EXPECT_TRUE(p.is_visible());
    p.destroy();
    EXPECT_TRUE(p.destroyed());
    EXPECT_FALSE(listed(p));
    w.end_frame();
}

TEST_F(windows_test, hit_tests_count_graphics_and_children)
{
    dialog_ui d;
    d.show(false);
    base_ui::tick_windows(1.0f);
    base_ui::tick_windows(1.0f);
    const scene::object& close = d.find_child("Window/Close");
    const glm::vec2 on_close = ui::rect_transform_center(close);
    // Backdrop, panel and close button overlap there: more than two graphics.
    EXPECT_FALSE(d.is_over_ui(on_close, &close));
    const glm::vec2 on_panel{540, 900};
    EXPECT_TRUE(d.is_over_ui(on_panel, d.m_scaling_rect.get()));
    EXPECT_FALSE(d.is_over_ui(on_panel, &close));
    EXPECT_TRUE(d.is_over_ui_area(on_panel));
    EXPECT_FALSE(d.is_over_ui_area({10, 10})); // only the root's own backdrop is there
}

TEST_F(windows_test, the_backdrop_closes_on_release_but_not_over_the_panel)
{
    dialog_ui d;
    int closes = 0;
    d.m_ui->get_component<endfall::pointer_handler_helper>()->m_OnPointerUp = [&](ui::pointer_event&) {
        ++closes;
        d.destroy();
    };
    d.show(false);
    base_ui::tick_windows(1.0f);
    base_ui::tick_windows(1.0f);
    ui::event_system events(w);
    events.pointer_down(0, {540, 900});
    events.pointer_up(0, {540, 900});
    EXPECT_EQ(closes, 0);
    events.pointer_down(0, {50, 50});
    events.pointer_up(0, {50, 50});
    EXPECT_EQ(closes, 1);
    base_ui::tick_windows(1.0f);
    EXPECT_TRUE(d.destroyed());
}

TEST_F(windows_test, the_click_filter_lets_through_only_its_one_object)
{
    dialog_ui d;
    d.show(false);
    base_ui::tick_windows(1.0f);
    base_ui::tick_windows(1.0f);
    scene::object& close = d.find_child("Window/Close");
    int clicks = 0, passed = 0;
    close.get_component<ui::button>()->add_listener([&] { ++clicks; });
    // The title's text is a graphic too; give the panel a clickable sibling.
    scene::object& other = box("Other", d.m_scaling_rect.get(), {-250, -150}, {80, 80});
    int other_clicks = 0;
    other.add_component<ui::button>().add_listener([&] { ++other_clicks; });

    endfall::click_filter_ui filter(&close, [&] { ++passed; });
    filter.show(false);
    ui::event_system events(w);
    auto tap = [&](glm::vec2 p) {
        events.pointer_down(0, p);
        events.pointer_up(0, p);
    };
    tap(ui::rect_transform_center(other));
    tap({50, 50});
    EXPECT_EQ(other_clicks, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(passed, 0);
    tap(ui::rect_transform_center(close));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(passed, 1);

    // Unfiltered: every click goes to the object, and the callback is not called.
    auto& helper = *filter.m_ui->get_component<endfall::click_filter_helper>();
    helper.m_do_filtering = false;
    tap({50, 50});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(passed, 1);
    // Without an object every click is dropped.
    helper.m_do_filtering = true;
    helper.m_acceptable_object.reset();
    tap(ui::rect_transform_center(close));
    EXPECT_EQ(clicks, 2);

    filter.request_remove();
    EXPECT_TRUE(filter.destroyed());
    tap(ui::rect_transform_center(other));
    EXPECT_EQ(other_clicks, 1);
    w.end_frame();
}

} // namespace
} // namespace ui_test

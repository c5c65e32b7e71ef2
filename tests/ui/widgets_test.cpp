// Widget behaviours: toggle colours, colours that follow a button, texts sized to their lines,
// the safe area, delayed objects and full-screen pictures.
#include "ui_fixture.hpp"

#include "core/localization.hpp"
#include "engine/ui/event_system.hpp"
#include "ui/ui_components.hpp"
#include "ui/widget_behaviours.hpp"

namespace ui_test {
namespace {

// Puts one behaviour at a time next to the ui components it drives and reads the result from those
// components. Some behaviours act as soon as they are added, such as the adaptive rectangle;
// others need a tick of the world, and the pointer ones act within the event. Pointer events are
// sent straight to an event_system in screen units, where {540, 960} is the middle of the default
// screen and so of a box placed at {0, 0}.
class widgets_test : public ui_fixture {
protected:
    // Runs after the base constructor, which has already put the engine's own ui components into
    // the same registry.
    widgets_test() { endfall::register_ui_components(scene::registry()); }
};

TEST_F(widgets_test, a_toggle_is_red_in_every_state_until_enabled_then_green_next_frame)
{
    scene::object& o = box("Music", nullptr, {0, 0}, {200, 100});
    auto& b = o.add_component<ui::button>();
    // Without a fade the tint reaches its target at once, so it can be compared exactly after a
    // tick.
    b.fade_duration = 0;
    auto& toggle = o.add_component<endfall::toggle_button_helper>();
    EXPECT_EQ(b.normal_color, endfall::k_red); // set when created
    ui::event_system events(w);
    events.pointer_down(0, {540, 960});
    w.tick(0.016f);
    EXPECT_EQ(b.current_state(), ui::button::state::pressed);
    // The button is pressed, yet its picture keeps the same red, since the toggle sets the pressed
    // colour as well as the normal one.
    EXPECT_EQ(o.get_component<ui::image>()->m_tint, endfall::k_red);
    events.pointer_up(0, {540, 960});

    toggle.m_enabled = true;
    // Setting the field changes nothing by itself; the colours are updated in a tick.
    EXPECT_EQ(b.normal_color, endfall::k_red);
    // Two ticks leave room for both steps: the toggle recolours the button, and the button passes
    // its colour on to the image.
    w.tick(0.016f);
    w.tick(0.016f);
    EXPECT_EQ(b.normal_color, endfall::k_green);
    EXPECT_EQ(b.pressed_color, endfall::k_green);
    EXPECT_EQ(b.disabled_color, endfall::k_green);
    EXPECT_EQ(o.get_component<ui::image>()->m_tint, endfall::k_green);
}

TEST_F(widgets_test, an_on_off_button_shows_the_text_and_sprite_of_its_state)
{
    // Replaces the global table with two rows, so the expected words do not depend on the game's
    // own texts. The reset at the end undoes it.
    endfall::localization::apply_rows(
        {{{"id", "ENABLED"}, {"english", "On"}}, {{"id", "DISABLED"}, {"english", "Off"}}}, "english");
    // Empty sprites are enough, because the checks compare which object is set and not what it
    // shows.
    auto on = std::make_shared<gfx::sprite>();
    auto off = std::make_shared<gfx::sprite>();
    scene::object& o = box("Sounds", nullptr, {0, 0}, {200, 100});
    o.add_component<ui::button>();
    // The name matters: the helper looks for a child called "Text", and the bare button below goes
    // without one.
    scene::object& label = rect("Text", &o, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto& t = label.add_component<ui::text>();
    auto& helper = o.add_component<endfall::on_off_button_helper>();
    helper.m_enabled_sprite = on;
    helper.m_disabled_sprite = off;
    w.tick(0.016f);
    // m_enabled was never set here, so this also fixes its default as off.
    EXPECT_EQ(t.value, "Off");
    EXPECT_EQ(o.get_component<ui::image>()->sprite, off);
    helper.m_enabled = true;
    w.tick(0.016f);
    EXPECT_EQ(t.value, "On");
    EXPECT_EQ(o.get_component<ui::image>()->sprite, on);

    // Without its "Text" child it leaves everything as it is.
    scene::object& bare = box("Bare", nullptr, {0, 0}, {200, 100});
    bare.add_component<ui::button>();
    // Set beforehand so that a change would show: this helper has no sprites of its own, and
    // acting anyway would take the picture away.
    bare.get_component<ui::image>()->sprite = on;
    bare.add_component<endfall::on_off_button_helper>();
    w.tick(0.016f);
    EXPECT_EQ(bare.get_component<ui::image>()->sprite, on);
    endfall::localization::reset();
}

TEST_F(widgets_test, pointer_presses_and_appearing_fire_animation_triggers)
{
    // Builds an animator with two short clips of the same motion, told apart by name. The trigger
    // names "down" and "up" are what the helpers fire; the table maps them to the clips.
    auto make_animator = [](scene::object& o) -> scene::animator& {
        auto& a = o.add_component<scene::animator>();
        for (const char* clip : {"press", "release"})
            a.clips.push_back(
                {clip, 0.1f, false, "", {{"", "scale", {{0.0f, {1, 1, 1}}, {0.1f, {0.9f, 0.9f, 0.9f}}}}}});
        a.triggers = {{"down", "press"}, {"up", "release"}};
        return a;
    };
    scene::object& o = box("Play", nullptr, {0, 0}, {200, 100});
    auto& a = make_animator(o);
    o.add_component<endfall::button_animation_helper>();
    w.tick(0.016f);
    ui::event_system events(w);
    events.pointer_down(0, {540, 960});
    // Checked without a tick in between: the trigger fires within the pointer event. The assertion
    // comes first because the next line dereferences the clip.
    ASSERT_NE(a.current_clip(), nullptr);
    EXPECT_EQ(a.current_clip()->name, "press");
    events.pointer_up(0, {540, 960});
    EXPECT_EQ(a.current_clip()->name, "release");

    // Without a controller presses do nothing.
    scene::object& plain = box("Plain", nullptr, {0, 300}, {200, 100});
    plain.add_component<endfall::button_animation_helper>();
    w.tick(0.016f);
    // The box sits 300 above the centre, and y grows upwards, so its middle is at 960 + 300 =
    // 1260. Nothing is checked afterwards; getting through both events is the test.
    events.pointer_down(0, {540, 1260});
    events.pointer_up(0, {540, 1260});

    scene::object& shown = box("Shown", nullptr, {0, -300}, {200, 100});
    auto& b = make_animator(shown);
    shown.add_component<endfall::appearing_animation_helper>();
    // Adding the helper starts nothing yet. The first tick fires "up", which this animator maps to
    // the release clip.
    EXPECT_EQ(b.current_clip(), nullptr);
    w.tick(0.016f);
    ASSERT_NE(b.current_clip(), nullptr);
    EXPECT_EQ(b.current_clip()->name, "release");
}

TEST_F(widgets_test, children_of_a_button_grey_out_with_it)
{
    scene::object& o = box("Play", nullptr, {0, 0}, {200, 100});
    auto& b = o.add_component<ui::button>();
    scene::object& label = rect("Text", &o, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto& t = label.add_component<ui::text>();
    // The helper sits on the label and follows the button on the object above it, so it must be
    // added under that button.
    label.add_component<endfall::button_children_helper>();
    w.tick(0.016f);
    EXPECT_EQ(t.color, endfall::k_white);
    b.interactable = false;
    w.tick(0.016f);
    EXPECT_EQ(t.color, endfall::k_grey);
}

TEST_F(widgets_test, button_text_follows_pointer_states_only_while_interactable)
{
    scene::object& o = box("Play", nullptr, {0, 0}, {200, 100});
    auto& b = o.add_component<ui::button>();
    scene::object& label = rect("Text", &o, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto& t = label.add_component<ui::text>();
    // The label fills the whole button, so it is taken out of hit tests and the button stays the
    // target.
    t.raycast_target = false;
    auto& helper = o.add_component<endfall::button_text_color_helper>();
    // Given a colour unlike the other states, so that highlighting cannot be mistaken for them.
    helper.highlighted_color = glm::vec4(0, 0, 1, 1);
    w.tick(0.016f);
    EXPECT_EQ(t.color, endfall::k_black);
    ui::event_system events(w);
    events.pointer_move(ui::mouse_pointer, {540, 960});
    EXPECT_EQ(t.color, glm::vec4(0, 0, 1, 1));
    events.pointer_down(ui::mouse_pointer, {540, 960});
    EXPECT_EQ(t.color, endfall::k_grey);
    events.pointer_up(ui::mouse_pointer, {540, 960});
    // After the release the text returns to the normal colour, not the highlighted one, though the
    // pointer has not left the button.
    EXPECT_EQ(t.color, endfall::k_black);

    // Pressing would turn the text grey as above, and leaving could recolour it too; while the
    // button is not interactable, neither may touch it.
    b.interactable = false;
    events.pointer_down(ui::mouse_pointer, {540, 960});
    events.pointer_move(ui::mouse_pointer, {10, 10});
    EXPECT_EQ(t.color, endfall::k_black);
}

TEST_F(widgets_test, a_text_rectangle_grows_and_shrinks_with_its_lines)
{
    // Both anchors lie on the same point, so the size given is the rectangle's real size: 400
    // wide, and 10 high, too low for a line of text.
    scene::object& o = rect("Body", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 10});
    auto& t = o.add_component<ui::text>();
    t.value = "one";
    o.add_component<endfall::preferred_size_text_helper>();
    w.tick(0.016f);
    auto& r = *o.get_component<ui::rect_transform>();
    const float one_line = r.size().y;
    EXPECT_NEAR(one_line, t.preferred_height(), 1e-3);
    EXPECT_GT(one_line, 10);
    t.value = "a much longer text that cannot fit on one line of four hundred units";
    w.tick(0.016f);
    EXPECT_GT(r.size().y, one_line * 1.5f);
    // Only the height follows the text; the width is what the lines are wrapped to and has to
    // stay.
    EXPECT_EQ(r.size().x, 400);
    t.value = "";
    w.tick(0.016f);
    // An empty text takes no room at all, not the height of one blank line.
    EXPECT_EQ(r.size().y, 0);
}

TEST_F(widgets_test, adaptive_rect_anchors_to_the_safe_area_of_a_notched_phone)
{
    ui::set_screen_size({1080, 2280});
    // Starts at 80 and is 2120 high, so it ends at 2200 and leaves 80 units free at both ends of
    // the 2280. It is set before the component is added, because the anchors are read back without
    // a tick.
    ui::set_safe_area({0, 80, 1080, 2120});
    scene::object& o = rect("Adaptive", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    o.add_component<endfall::adaptive_rect>();
    auto& r = *o.get_component<ui::rect_transform>();
    // Anchors are fractions of the screen: 80 / 2280 is about 0.035, and 2200 / 2280 about 0.965.
    EXPECT_NEAR(r.anchor_min.y, 80.0f / 2280.0f, 1e-7);
    EXPECT_NEAR(r.anchor_max.y, 2200.0f / 2280.0f, 1e-7);
    EXPECT_EQ(r.anchor_min.x, 0);
    EXPECT_EQ(r.anchor_max.x, 1);
    const auto corners = r.world_corners();
    // With no offsets the corners fall exactly on the anchors, which turns the fractions back into
    // 80 and 2200.
    EXPECT_NEAR(corners[0].y, 80, 1e-3);
    EXPECT_NEAR(corners[2].y, 2200, 1e-3);
}

TEST_F(widgets_test, a_delayed_object_shows_once_after_its_time)
{
    scene::object& holder = w.create("Holder", root);
    scene::object& later = box("Later", root, {0, 0}, {10, 10});
    auto& d = holder.add_component<endfall::delayed_helper>();
    d.m_delayed = later;
    // Ticks of 0.2 s add up to 0.2, 0.4 and 0.6, so the object stays hidden for two of them and
    // appears in the third.
    d.m_seconds = 0.5f;
    w.tick(0.2f);
    // The box was created active, so it is the helper that hid it in its first tick.
    EXPECT_FALSE(later.active_self());
    w.tick(0.2f);
    EXPECT_FALSE(later.active_self());
    w.tick(0.2f);
    EXPECT_TRUE(later.active_self());
    // Hidden again by someone else, it stays hidden.
    later.set_active(false);
    // The time is long past, so a helper that compared it anew in every tick would show the object
    // again here.
    w.tick(0.2f);
    EXPECT_FALSE(later.active_self());

    scene::object& now = box("Now", root, {0, 0}, {10, 10});
    auto& z = w.create("Holder2", root).add_component<endfall::delayed_helper>();
    z.m_delayed = now;
    // With no delay the object is showing after the very first tick.
    z.m_seconds = 0;
    w.tick(0.016f);
    EXPECT_TRUE(now.active_self());
}

TEST_F(widgets_test, a_full_screen_picture_is_stretched_by_the_screen_aspect_and_still_hit)
{
    ui::set_screen_size({1080, 2160});
    scene::object& o = box("Background", nullptr, {0, 0}, {1080, 1080});
    o.add_component<endfall::full_screen_sprite_helper>();
    // The factor is the height over the width, 2160 / 1080 = 2, applied to x alone. The z scale of
    // 0 flattens the object, so its full 3D matrix has no inverse.
    EXPECT_EQ(o.local_scale(), glm::vec3(2, 1, 0));
    // A flat depth scale does not stop hit tests.
    EXPECT_EQ(ui::raycast_all(w, {540, 1080}).size(), 1u);
}

} // namespace
} // namespace ui_test

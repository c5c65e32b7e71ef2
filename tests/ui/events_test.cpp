// Hit testing (order, masks, groups, inactive objects) and pointer delivery (enter/exit, down/up,
// click on release over the pressed object, drags that cancel the click, the wheel).
#include "ui_fixture.hpp"

#include "engine/ui/draw_pass.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_system.hpp"

namespace ui_test {
namespace {

using ui::pointer_event;

// Records the events its object receives.
class recorder : public scene::behaviour,
                 public ui::pointer_enter_handler,
                 public ui::pointer_exit_handler,
                 public ui::pointer_down_handler,
                 public ui::pointer_up_handler,
                 public ui::pointer_click_handler {
public:
    // Handlers append to one string in the order they are called, so a single comparison checks
    // both which events arrived and their sequence. Every word ends in a space, which is why the
    // expected strings do too.
    std::string log;
    void on_pointer_enter(pointer_event&) override { log += "enter "; }
    void on_pointer_exit(pointer_event&) override { log += "exit "; }
    void on_pointer_down(pointer_event&) override { log += "down "; }
    void on_pointer_up(pointer_event&) override { log += "up "; }
    void on_pointer_click(pointer_event&) override { log += "click "; }
};

// Boxes hang off the canvas centre, which is (540, 960) on the 1080 x 1920 screen these tests
// assume. A box at offset (200, 0) and 300 wide therefore spans x 590..890.
class events_test : public ui_fixture {
protected:
    // Keeps the order of raycast_all, topmost hit first, so tests can compare whole stacks by
    // name. An empty result means that nothing takes the point.
    std::vector<std::string> names_at(glm::vec2 p)
    {
        std::vector<std::string> names;
        for (const ui::raycast_hit& h : ui::raycast_all(w, p)) names.push_back(h.object->name());
        return names;
    }
};

using names = std::vector<std::string>;

// The point (600, 960) lies in all four boxes: Button spans x 440..640, Panel 240..840 and Later
// 590..890. At (540, 1200) only Panel, up to y 1260, and Back remain.
TEST_F(events_test, hit_test_lists_every_graphic_topmost_first)
{
    scene::object& back = box("Back", nullptr, {0, 0}, {1080, 1920});
    scene::object& panel = box("Panel", nullptr, {0, 0}, {600, 600});
    box("Button", &panel, {0, 0}, {200, 100});
    box("Later", nullptr, {200, 0}, {300, 300});
    EXPECT_EQ(names_at({600, 960}), (names{"Later", "Button", "Panel", "Back"}));
    EXPECT_EQ(names_at({540, 1200}), (names{"Panel", "Back"}));
    EXPECT_EQ(names_at({10, 10}), (names{"Back"}));

    // Sibling order is draw order: moving the panel last puts it on top of "Later".
    panel.set_as_last_sibling();
    EXPECT_EQ(names_at({600, 960}), (names{"Button", "Panel", "Later", "Back"}));

    // Inactive objects, graphics that do not take hits and groups that let rays through are skipped.
    back.get_component<ui::image>()->raycast_target = false;
    // The group sits on the panel but also covers Button beneath it, so both names drop out of the
    // next result.
    panel.add_component<ui::canvas_group>().blocks_raycasts = false;
    EXPECT_EQ(names_at({600, 960}), (names{"Later"}));
    // With Later inactive, each of the four boxes is now excluded for its own reason, and the same
    // point hits nothing.
    w.find_path("UI/Later")->set_active(false);
    EXPECT_TRUE(names_at({600, 960}).empty());
}

// The mask's own object still takes hits inside its rectangle, y 760..1160. Its children are hit
// only where they overlap that rectangle.
TEST_F(events_test, masks_cut_hits_of_their_children_and_scaled_to_nothing_hits_nothing)
{
    scene::object& view = box("Viewport", nullptr, {0, 0}, {400, 400});
    view.add_component<ui::mask>();
    box("Inside", &view, {0, 0}, {100, 100});
    box("Poking out", &view, {0, 300}, {100, 300}); // spans y 1110..1410 on screen, mask ends at 1160
    EXPECT_EQ(names_at({540, 1140}), (names{"Poking out", "Viewport"}));
    EXPECT_EQ(names_at({540, 1300}), names{});
    scene::object& tiny = box("Tiny", nullptr, {0, 0}, {400, 400});
    // As the last sibling over the centre, Tiny would head the list if it were hit. A scale of
    // zero leaves it no area, so the boxes beneath are found as before.
    tiny.set_local_scale(glm::vec3(0.0f));
    EXPECT_EQ(names_at({540, 960}), (names{"Inside", "Viewport"}));
}

// A spans x 240..440 and B 640..840, so a move from 340 to 740 leaves one and enters the other
// with the pointer still down.
TEST_F(events_test, click_needs_release_over_the_pressed_object)
{
    scene::object& a = box("A", nullptr, {-200, 0}, {200, 200});
    scene::object& b = box("B", nullptr, {200, 0}, {200, 200});
    auto& ra = a.add_component<recorder>();
    auto& rb = b.add_component<recorder>();
    ui::event_system events(w);

    events.pointer_down(0, {340, 960});
    events.pointer_up(0, {340, 960});
    // Pointer 0 acts as a touch here: once it is released it hovers nothing, so an exit follows
    // the click.
    EXPECT_EQ(ra.log, "enter down up click exit ");

    ra.log.clear();
    events.pointer_down(0, {340, 960});
    events.pointer_move(0, {740, 960});
    events.pointer_up(0, {740, 960});
    // The release goes to the object that was pressed, even though the pointer has left it, so A
    // can end its pressed state. No click follows, because the release happened over B.
    EXPECT_EQ(ra.log, "enter down exit up ");
    // B sees the pointer come and go but gets no down, up or click, since the press did not begin
    // on it.
    EXPECT_EQ(rb.log, "enter exit ");
}

// Icon has no handlers, so events climb to the recorder on its parent. Unlike a touch, the mouse
// stays over the panel after release, so exit comes only with the move to (10, 10).
TEST_F(events_test, the_mouse_hovers_and_events_reach_the_nearest_handler_upwards)
{
    scene::object& panel = box("Panel", nullptr, {0, 0}, {600, 600});
    auto& rp = panel.add_component<recorder>();
    scene::object& icon = box("Icon", &panel, {0, 0}, {100, 100});
    ui::event_system events(w);
    events.pointer_move(ui::mouse_pointer, {540, 960});
    EXPECT_EQ(rp.log, "enter ");
    // The hovered object is the graphic that was hit, not the ancestor that handled the event.
    EXPECT_EQ(events.hovered(ui::mouse_pointer), &icon);
    events.pointer_down(ui::mouse_pointer, {540, 960});
    events.pointer_up(ui::mouse_pointer, {540, 960});
    EXPECT_EQ(rp.log, "enter down up click ");
    events.pointer_move(ui::mouse_pointer, {10, 10});
    EXPECT_EQ(rp.log, "enter down up click exit ");
}

// A touch screen has no mouse: its frames hit-test no mouse pointer at (0, 0) and hover nothing
// there, even after taps; a mouse hovers from its first move on, and also where it stays.
TEST_F(events_test, the_mouse_pointer_hovers_only_once_a_mouse_was_seen)
{
    // The box covers the whole screen, so a stray hover by the mouse pointer, wherever it was
    // placed, would show up as an extra enter in the log.
    auto& hovered = box("Back", nullptr, {0, 0}, {1080, 1920}).add_component<recorder>();
    engine::input::input_state in;
    in.set_screen({1080, 1920}, {1080, 1920});
    ui::ui_system pass(w);
    // Input fed in between two calls is delivered by the next one: begin_frame has to come before
    // process_input in each frame.
    auto frame = [&] {
        in.begin_frame();
        pass.process_input(in);
    };
    frame();
    in.touch_down(1, {540, 960});
    frame();
    in.touch_up(1, {540, 960});
    frame();
    frame();
    EXPECT_EQ(hovered.log, "enter down up click exit ") << "only the touch entered";
    EXPECT_FALSE(pass.events().hovered(ui::mouse_pointer));

    hovered.log.clear();
    in.mouse_move({10, 10});
    frame();
    // A frame in which the mouse does not move keeps the hover without sending a second enter.
    frame();
    EXPECT_EQ(hovered.log, "enter ");
    EXPECT_TRUE(pass.events().hovered(ui::mouse_pointer));
}

TEST_F(events_test, buttons_tint_and_click_only_while_interactable)
{
    scene::object& o = box("Ok", nullptr, {0, 0}, {300, 120});
    auto& b = o.add_component<ui::button>();
    // Without a fade the tint reaches its target within one tick, so the colours below can be
    // compared exactly.
    b.fade_duration = 0;
    int clicks = 0;
    b.add_listener([&] { ++clicks; });
    ui::event_system events(w);
    w.tick(0.016f);

    events.pointer_down(0, {540, 960});
    w.tick(0.016f);
    EXPECT_EQ(b.current_state(), ui::button::state::pressed);
    EXPECT_EQ(o.get_component<ui::image>()->m_tint, b.pressed_color);
    events.pointer_up(0, {540, 960});
    EXPECT_EQ(clicks, 1);

    // The change takes effect at the next tick, with no pointer event needed to refresh the tint.
    b.interactable = false;
    w.tick(0.016f);
    EXPECT_EQ(o.get_component<ui::image>()->m_tint, b.disabled_color);
    events.pointer_down(0, {540, 960});
    events.pointer_up(0, {540, 960});
    EXPECT_EQ(clicks, 1);

    // A group that is not interactable disables the buttons under it.
    b.interactable = true;
    // The button's own flag is true again; is_interactable also takes in the groups above it, here
    // one on the root.
    root->add_component<ui::canvas_group>().interactable = false;
    EXPECT_FALSE(b.is_interactable());
}

// The button spans x 390..690 and y 900..1020, so (540, 1300) is off it and (600, 970) is back on
// it, at another spot than the press.
TEST_F(events_test, a_press_dragged_off_a_button_shows_it_released_until_it_comes_back)
{
    scene::object& o = box("Ok", nullptr, {0, 0}, {300, 120});
    auto& b = o.add_component<ui::button>();
    int clicks = 0;
    b.add_listener([&] { ++clicks; });
    ui::event_system events(w);
    events.pointer_down(0, {540, 960});
    EXPECT_EQ(b.current_state(), ui::button::state::pressed);
    events.pointer_move(0, {540, 1300});
    EXPECT_EQ(b.current_state(), ui::button::state::normal);
    events.pointer_move(0, {600, 970});
    EXPECT_EQ(b.current_state(), ui::button::state::pressed);
    // Moving during the press does not by itself cancel the click. Nothing above this button takes
    // drags, unlike in the scroll view tests below.
    events.pointer_up(0, {600, 970});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.current_state(), ui::button::state::normal);
}

// The window is destroyed while its own button is still calling listeners and the event system is
// still finishing the release, so both must outlast the destroy call.
TEST_F(events_test, a_listener_may_destroy_its_own_window)
{
    scene::object& window = box("Window", nullptr, {0, 0}, {600, 600});
    scene::object& close = box("Close", &window, {0, 0}, {100, 100});
    auto& b = close.add_component<ui::button>();
    int later = 0;
    b.add_listener([&] { w.destroy(window); });
    b.add_listener([&] { ++later; });
    ui::event_system events(w);
    events.pointer_down(0, {540, 960});
    events.pointer_up(0, {540, 960});
    EXPECT_EQ(later, 1); // listeners already listed still run
    // A destroyed window stops taking hits at once, before end_frame has run.
    EXPECT_TRUE(names_at({540, 960}).empty());
    w.end_frame();
}

// A 600 x 800 view at the screen centre, x 240..840 and y 560..1360, over 2000 units of content.
// The content's anchored y is 0 at the top of the list and grows as the content moves up, to 2000
// - 800 = 1200 at the end.
class scroll_test : public ui_fixture {
protected:
    scroll_test()
    {
        scroll = &box("ScrollView", nullptr, {0, 0}, {600, 800});
        scene::object& viewport = rect("Viewport", scroll, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        viewport.add_component<ui::image>();
        viewport.add_component<ui::mask>();
        // 2000 units of content anchored to the top.
        content = &rect("Content", &viewport, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 2000});
        entry = &box("Entry", content, {0, 0}, {600, 200});
        // The helper made the entry centred. Moving its anchors and pivot to the top edge puts it
        // at y 1160..1360 while the list is unscrolled.
        entry->get_component<ui::rect_transform>()->anchor_min = {0.5f, 1};
        entry->get_component<ui::rect_transform>()->anchor_max = {0.5f, 1};
        entry->get_component<ui::rect_transform>()->pivot = {0.5f, 1};
        button = &entry->add_component<ui::button>();
        button->add_listener([this] { ++clicks; });
        view = &scroll->add_component<ui::scroll_view>();
        view->content = content->get_component<ui::rect_transform>();
        view->viewport = viewport.get_component<ui::rect_transform>();
        // Without inertia the content stays exactly where a drag leaves it, so positions can be
        // checked without waiting for it to settle.
        view->inertia = false;
        w.tick(0.016f);
    }
    float content_y() { return content->get_component<ui::rect_transform>()->anchored_position.y; }

    scene::object* scroll = nullptr;
    scene::object* content = nullptr;
    scene::object* entry = nullptr;
    ui::button* button = nullptr;
    ui::scroll_view* view = nullptr;
    int clicks = 0;
};

TEST_F(scroll_test, dragging_moves_the_content_within_its_limits_and_cancels_the_click)
{
    ui::event_system events(w);
    // The view spans y 560..1360; the entry sits at its top, 1360 down to 1160.
    events.pointer_down(0, {540, 1300});
    events.pointer_move(0, {540, 1400});
    events.pointer_move(0, {540, 1600});
    events.pointer_up(0, {540, 1600});
    // The content follows the whole distance from the press, 1600 - 1300 = 300, including the
    // first step of the drag.
    EXPECT_NEAR(content_y(), 300, 1e-3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->current_state(), ui::button::state::normal);

    // Down is clamped at the top, up at the bottom (2000 - 800 = 1200 units of travel).
    events.pointer_down(0, {540, 1000});
    // This drag goes down 900 units with only 300 left to the top, so the content stops at 0.
    events.pointer_move(0, {540, 100});
    events.pointer_up(0, {540, 100});
    EXPECT_NEAR(content_y(), 0, 1e-3);
    // In normalized positions y runs from 0 at the top of the list to 1 at its end.
    view->set_normalized_position({0, 1});
    EXPECT_NEAR(content_y(), 1200, 1e-3);
    // A negative wheel step goes towards the end, where the list already is, so nothing moves. A
    // positive one goes back by scroll_sensitivity units per step.
    events.scroll({540, 960}, {0, -3});
    EXPECT_NEAR(content_y(), 1200, 1e-3);
    events.scroll({540, 960}, {0, 2});
    EXPECT_NEAR(content_y(), 1200 - 2 * view->scroll_sensitivity, 1e-3);

    // A tap without movement still clicks; the entry scrolled off the view cannot be hit.
    view->set_normalized_position({0, 0});
    events.pointer_down(0, {540, 1300});
    events.pointer_up(0, {540, 1300});
    EXPECT_EQ(clicks, 1);
    // Scrolled by 1200, the entry lies at y 2360..2560, far outside the view, so the same tap
    // misses it.
    view->set_normalized_position({0, 1});
    events.pointer_down(0, {540, 1300});
    events.pointer_up(0, {540, 1300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(scroll_test, an_undrawn_viewport_still_takes_drags_in_the_empty_part_of_the_list)
{
    // As in every list of the game: the scroll view has no image, the viewport's image only shapes
    // the mask and takes touches.
    w.destroy(*scroll->get_component<ui::image>());
    content->parent()->get_component<ui::mask>()->show_mask_graphic = false;
    ui::draw_list drawn;
    ui::draw_ui(w, drawn);
    EXPECT_EQ(drawn.quad_count(), 1u); // the entry
    // Below the entry, inside the view.
    ui::event_system events(w);
    // The entry ends at y 1160, so this press lands on the viewport's image. The drag then climbs
    // from there to the scroll view on its parent.
    events.pointer_down(0, {540, 900});
    events.pointer_move(0, {540, 1000});
    events.pointer_move(0, {540, 1100});
    events.pointer_up(0, {540, 1100});
    EXPECT_NEAR(content_y(), 200, 1e-3);
}

TEST_F(scroll_test, a_flicked_list_glides_on_slows_down_and_stops_at_its_end)
{
    view->inertia = true;
    ui::event_system events(w);
    events.pointer_down(0, {540, 700});
    for (int i = 1; i <= 4; ++i) {
        w.tick(0.016f);
        // Moves of 40 units with a tick of 0.016 s before each give a steady 2500 units per second
        // at release. Without those ticks no time would pass between the moves.
        events.pointer_move(0, {540, 700.0f + 40.0f * static_cast<float>(i)});
    }
    events.pointer_up(0, {540, 860});
    const float released = content_y();
    EXPECT_NEAR(released, 160, 1e-3);
    w.tick(0.016f);
    // Only the shape of the glide is checked: each tick still moves the content onwards, but by
    // less than the one before.
    const float first = content_y() - released;
    EXPECT_GT(first, 0);
    w.tick(0.016f);
    const float second = content_y() - released - first;
    EXPECT_GT(second, 0);
    EXPECT_LT(second, first);
    // Some 9.6 seconds of ticks, enough for the glide to end. The velocity must then be exactly
    // zero, not merely small.
    for (int i = 0; i < 600; ++i) w.tick(0.016f);
    EXPECT_LE(content_y(), 1200 + 1e-3);
    EXPECT_EQ(view->velocity(), glm::vec2(0.0f));
}

} // namespace
} // namespace ui_test

// Touch phases across frames, SDL events turned into touches, keys, focus loss, scripted input.
#include "engine/input/scripted_input.hpp"
#include "engine/scene/world.hpp"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace engine::input;

namespace {

// Coordinates are in SDL's window units, counted from the top left. `which` is the mouse the event
// claims to come from; passing SDL_TOUCH_MOUSEID marks a press that SDL derived from a finger.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state in the event is left unset, so a drag can be recognised only from an earlier
// press that the input layer remembers.
SDL_Event mouse_motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards. The
// default device differs from SDL_MOUSE_TOUCHID, which marks touches derived from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Events wait until the next begin_frame, which gives each touch one phase for that frame. The
// caller's id 7 comes out as id 0.
TEST(touches, phases_follow_one_touch_through_its_frames)
{
    input_state in;
    in.touch_down(7, {10, 20});
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touches()[0].phase, touch_phase::began);
    EXPECT_EQ(in.touches()[0].id, 0);
    EXPECT_EQ(in.touches()[0].delta, glm::vec2(0));

    // A frame without events keeps a held touch in the list.
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].phase, touch_phase::stationary);

    in.touch_move(7, {15, 20});
    in.touch_move(7, {18, 24}); // two moves in one frame add up
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].phase, touch_phase::moved);
    // Measured from where the previous frame left the touch, (10, 20) to (18, 24), not from the
    // first of the two moves, which would give (3, 4).
    EXPECT_EQ(in.touches()[0].delta, glm::vec2(8, 4));
    EXPECT_EQ(in.touches()[0].start, glm::vec2(10, 20));

    in.touch_up(7, {18, 24});
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].phase, touch_phase::ended);
    // An ended touch stays listed for exactly one frame so that its end can be seen, then it is
    // dropped.
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0u);
}

// The release is held back by one frame. If both events were applied at once, code that waits for
// `began` would miss the tap.
TEST(touches, tap_within_one_frame_is_seen_as_began_then_ended)
{
    input_state in;
    in.touch_down(1, {5, 5});
    in.touch_up(1, {6, 5});
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touches()[0].phase, touch_phase::began);
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touches()[0].phase, touch_phase::ended);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(6, 5));
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0u);
}

TEST(touches, ids_are_the_lowest_free_and_reused_after_the_touch_is_gone)
{
    input_state in;
    in.touch_down(100, {0, 0});
    in.touch_down(200, {1, 1});
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].id, 0);
    EXPECT_EQ(in.touches()[1].id, 1);
    in.touch_up(100, {0, 0});
    in.begin_frame();
    // The first begin_frame shows touch 100 as ended, still holding id 0; this second one removes
    // it and frees the id for touch 300.
    in.begin_frame();
    in.touch_down(300, {2, 2});
    in.begin_frame();
    ASSERT_NE(in.find_touch(0), nullptr);
    EXPECT_EQ(in.find_touch(0)->position, glm::vec2(2, 2));
    EXPECT_EQ(in.find_touch(1)->position, glm::vec2(1, 1));
}

TEST(touches, mouse_left_button_is_one_touch_in_drawable_pixels_from_the_bottom)
{
    input_state in;
    // Window positions are scaled by 2 and y is turned over: (100, 0) becomes (200, 1920 - 0), and
    // (110, 10) becomes (220, 1920 - 20).
    in.set_screen({1080, 1920}, {540, 960}); // a high-DPI window: 2 pixels per window unit
    in.handle_event(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 0));
    in.handle_event(mouse_motion(110, 10)); // polled with the press: already a drag
    in.handle_event(mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    in.handle_event(mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)); // made up by SDL
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_TRUE(in.touches()[0].from_mouse);
    EXPECT_EQ(in.touches()[0].start, glm::vec2(200, 1920));
    EXPECT_EQ(in.touches()[0].position, glm::vec2(220, 1900));
    EXPECT_EQ(in.mouse_position(), glm::vec2(220, 1900));

    in.handle_event(mouse_button(SDL_MOUSEBUTTONUP, 110, 10));
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].phase, touch_phase::ended);
    // The bottom left corner of the window: y is 1920 - 2 * 960 = 0.
    in.handle_event(mouse_motion(0, 960)); // no button: only the mouse position moves
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0u);
    EXPECT_EQ(in.mouse_position(), glm::vec2(0, 0));
}

TEST(touches, sdl_fingers_and_wheel)
{
    input_state in;
    in.set_screen({1000, 2000}, {1000, 2000});
    in.handle_event(finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f));
    in.handle_event(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)); // made up from the mouse
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // A flipped wheel reports its amounts with the opposite sign, so the 2 above must arrive as
    // -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    in.handle_event(wheel);
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    // x is 0.25 * 1000 and y is 2000 - 0.25 * 2000, as fingers count from the top too.
    EXPECT_EQ(in.touches()[0].position, glm::vec2(250, 1500));
    EXPECT_EQ(in.scroll_delta(), glm::vec2(0, -2));
    in.handle_event(finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f));
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].delta, glm::vec2(250, 0));
    EXPECT_EQ(in.scroll_delta(), glm::vec2(0)); // the wheel counts for one frame
}

TEST(touches, sdl_fingers_with_pointer_sized_ids_stay_apart)
{
    // Some platforms name a finger by the address of their own touch record.
    input_state in;
    in.set_screen({1000, 2000}, {1000, 2000});
    // Both ids need more than 32 bits and lie close together, so they must be kept and compared
    // exactly.
    const SDL_FingerID first = 0x600003a41c80, second = 0x600003a41d40;
    in.handle_event(finger(SDL_FINGERDOWN, first, 0.25f, 0.25f, 0x7fff5fbff8a0));
    in.handle_event(finger(SDL_FINGERDOWN, second, 0.75f, 0.25f, 0x7fff5fbff8a0));
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 2u);
    // Lifting the second finger must end that touch alone; had the ids been mixed up, the first
    // one would end or both would.
    in.handle_event(finger(SDL_FINGERUP, second, 0.75f, 0.25f, 0x7fff5fbff8a0));
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].phase, touch_phase::stationary);
    EXPECT_EQ(in.touches()[1].phase, touch_phase::ended);
}

TEST(keys, down_once_held_then_up_and_repeats_ignored)
{
    input_state in;
    in.key_down(SDLK_ESCAPE);
    in.begin_frame();
    EXPECT_TRUE(in.key_went_down(SDLK_ESCAPE));
    EXPECT_TRUE(in.key_held(SDLK_ESCAPE));
    // The second argument marks an auto-repeat: the key stays held, but no new press is reported.
    in.key_down(SDLK_ESCAPE, true);
    in.begin_frame();
    EXPECT_FALSE(in.key_went_down(SDLK_ESCAPE));
    EXPECT_TRUE(in.key_held(SDLK_ESCAPE));
    in.key_up(SDLK_ESCAPE);
    in.begin_frame();
    EXPECT_TRUE(in.key_went_up(SDLK_ESCAPE));
    EXPECT_FALSE(in.key_held(SDLK_ESCAPE));
}

// Touches and keys must not stay down when their releases may never arrive, so losing focus ends
// them without any up event.
TEST(focus, losing_focus_cancels_touches_and_releases_keys)
{
    input_state in;
    in.touch_down(1, {1, 1});
    in.key_down(SDLK_SPACE);
    in.begin_frame();
    in.touch_down(2, {2, 2}); // pressed just before the focus went
    in.focus(false);
    in.begin_frame();
    EXPECT_TRUE(in.focus_lost_this_frame());
    EXPECT_FALSE(in.focused());
    EXPECT_TRUE(in.key_went_up(SDLK_SPACE));
    ASSERT_EQ(in.touch_count(), 2u);
    EXPECT_EQ(in.touches()[0].phase, touch_phase::canceled);
    // The second touch has not been shown yet, so it gets its `began` frame first and is cancelled
    // one frame later, just as a quick tap is spread over two frames.
    EXPECT_EQ(in.touches()[1].phase, touch_phase::began);
    in.begin_frame();
    // The first touch has had its one cancelled frame and is gone, so index 0 is now the second
    // touch.
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touches()[0].phase, touch_phase::canceled);
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0u);
    EXPECT_FALSE(in.focus_lost_this_frame());
}

// `in` must stay declared before `script`, which is built from it. The locator is set through a
// free function and outlives the fixture, so TearDown clears it; the first check in the test below
// counts on none being set.
struct scripted : testing::Test {
    engine::scene::world w;
    input_state in;
    scripted_input script{in};
    void TearDown() override { set_object_locator(nullptr); }
};

TEST_F(scripted, touches_land_on_named_objects_through_the_locator)
{
    auto& ui = w.create("ui");
    auto& ok = w.create("Ok", &ui);
    ok.set_local_position({300, 400, 0});
    EXPECT_THROW(script.locate("Ok"), script_error); // no locator yet
    set_object_locator(
        [](const engine::scene::object& o) -> std::optional<glm::vec2> { return glm::vec2(o.position()); });
    // An object can be named by its path or, as in the other calls, by its bare name. Its parent
    // sits at the origin, so the world position equals the local one.
    script.down_on("ui/Ok");
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(300, 400));
    script.move({310, 400});
    script.up(); // where the finger was last
    in.begin_frame();
    EXPECT_EQ(in.touches()[0].phase, touch_phase::ended);
    // The move and the release fall in one frame: `ended` wins over `moved`, yet the distance
    // moved is still reported.
    EXPECT_EQ(in.touches()[0].delta, glm::vec2(10, 0));
    EXPECT_EQ(in.touches()[0].position, glm::vec2(310, 400));

    // The locator would still give a position for this object, so the error has to come from its
    // being inactive.
    ok.set_active(false);
    EXPECT_THROW(script.locate("ui/Ok"), script_error);
    EXPECT_THROW(script.locate("Cancel"), script_error);
    set_object_locator([](const engine::scene::object&) { return std::optional<glm::vec2>(); });
    // Active again, so that the empty answer of the new locator is the one remaining reason to
    // fail.
    ok.set_active(true);
    EXPECT_THROW(script.locate("Ok"), script_error); // off screen
}

} // namespace

// A session fed into one input layer, recorded by its observer and fed into another by playback,
// must show the second one the same touches, keys and wheel in every frame.
TEST(recording, played_back_events_give_the_same_frames)
{
    input_state live;
    live.set_screen({540, 960}, {540, 960});
    std::vector<input_event> recorded;
    live.set_observer([&](const input_event& event) { recorded.push_back(event); });

    // Takes the input state as a parameter so that the same device events can be sent to both
    // layers. Frames 5 and 6 send nothing, which lets the last touch end and leave the list.
    const auto drive = [](input_state& in, int frame) {
        switch (frame) {
        case 1: in.handle_event(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200)); break;
        case 2: in.handle_event(mouse_motion(110, 190)); break;
        case 3:
            // The release is away from the last motion, and a finger lands in the same frame, so
            // an ended and a new touch are compared side by side.
            in.handle_event(mouse_button(SDL_MOUSEBUTTONUP, 120, 180));
            in.handle_event(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
            break;
        case 4: {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_ESCAPE;
            in.handle_event(key);
            in.handle_event(finger(SDL_FINGERUP, 7, 0.3f, 0.5f));
            break;
        }
        default: break;
        }
    };
    // A copy of what one frame showed, since the live state changes with the next begin_frame.
    // Floats are compared exactly: playback has to reproduce the values, not come near them.
    struct frame_view {
        std::vector<touch> touches;
        bool escape_down;
        glm::vec2 mouse;
        bool operator==(const frame_view& other) const
        {
            if (touches.size() != other.touches.size() || escape_down != other.escape_down || mouse != other.mouse)
                return false;
            for (size_t i = 0; i < touches.size(); ++i) {
                const touch &a = touches[i], &b = other.touches[i];
                if (a.id != b.id || a.phase != b.phase || a.position != b.position || a.delta != b.delta) return false;
            }
            return true;
        }
    };
    std::vector<frame_view> seen_live;
    for (int frame = 1; frame <= 6; ++frame) {
        drive(live, frame);
        live.begin_frame();
        seen_live.push_back({live.touches(), live.key_went_down(SDLK_ESCAPE), live.mouse_position()});
    }
    // The mouse moving with the button held is one event, not a move and a touch move.
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const input_event& e) { return e.what == input_event::kind::touch_move; }),
              0);
    ASSERT_FALSE(recorded.empty());
    // Events sent before the first begin_frame carry the number of the frame that will show them,
    // which is what playback goes by.
    EXPECT_EQ(recorded.front().frame, 1);

    input_state played;
    played.set_screen({540, 960}, {540, 960});
    // Drops what arrives through handle_event, while events given to `feed` still get through.
    played.ignore_devices(true);
    // Index of the next event to feed. It moves only forward, so the recording must be in frame
    // order.
    size_t next = 0;
    played.set_playback([&](input_state& target, std::int64_t frame) {
        while (next < recorded.size() && recorded[next].frame <= frame) target.feed(recorded[next++]);
    });
    for (int frame = 1; frame <= 6; ++frame) {
        drive(played, frame); // the real devices are ignored while playing back
        played.begin_frame();
        const frame_view view{played.touches(), played.key_went_down(SDLK_ESCAPE), played.mouse_position()};
        // Frames count from 1, the vector from 0.
        EXPECT_TRUE(view == seen_live[frame - 1]) << "frame " << frame;
    }
    // Nothing may be left over: an event stamped later than frame 6 would never have been fed.
    EXPECT_EQ(next, recorded.size());
}

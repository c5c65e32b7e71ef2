// Touches, the mouse, the wheel, keys and window focus, gathered from SDL events (or a script)
// and presented per frame: each touch has one phase per frame, its position and its movement
// since the last frame. Positions are pixels from the lower-left corner of the drawable.
//
// The host feeds every SDL event to handle_event() as it polls them and calls begin_frame() once
// per frame before the world's updates; game code reads input::state() during the frame.
// The left mouse button acts as one touch, the wheel as scrolling. Touches that SDL makes up from
// the mouse, and mouse events that it makes up from touches, are ignored (no double input).
// DOES NOT know the UI: hit tests are the UI event system's.
#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

union SDL_Event;

namespace engine::input {

enum class touch_phase { began, moved, stationary, ended, canceled };

struct touch {
    int id = 0; // small number, reused once the touch is over (0 for the first)
    touch_phase phase = touch_phase::began;
    glm::vec2 position{0.0f}; // pixels, lower-left origin
    glm::vec2 delta{0.0f};    // movement since the last frame
    glm::vec2 start{0.0f};    // where it began
    bool from_mouse = false;
};

// One input event as it entered the input layer, for recording and playing back a session.
// `frame` is the frame whose begin_frame applies it (1 for the first frame).
struct input_event {
    enum class kind { touch_down, touch_move, touch_up, mouse_move, scroll, key_down, key_up, focus };
    std::int64_t frame = 0;
    kind what = kind::touch_down;
    std::int64_t source = 0;  // touches
    glm::vec2 value{0.0f};    // position in pixels, or scroll steps
    std::int32_t keycode = 0; // keys
    bool flag = false;        // from_mouse (touch_down), repeat (key_down), gained (focus)
};

class input_state {
public:
    // The drawable in pixels and the window in SDL's window coordinates (they differ on high-DPI
    // screens); SDL positions are converted with them.
    void set_screen(glm::ivec2 drawable_pixels, glm::ivec2 window_size);
    glm::ivec2 screen_size() const { return m_drawable; }

    void handle_event(const SDL_Event& event);
    // Moves to the next frame: ended touches go, began/moved ones become stationary, and the
    // events that arrived since are applied (a touch that begins and ends between two frames is
    // seen as began in one frame and ended in the next, so no tap is lost).
    void begin_frame();

    const std::vector<touch>& touches() const { return m_touches; }
    std::size_t touch_count() const { return m_touches.size(); }
    const touch* find_touch(int id) const;

    glm::vec2 mouse_position() const { return m_mouse; }
    // Whether a mouse has told where it is (a move or a press): a touch screen has no mouse.
    bool mouse_seen() const { return m_mouse_seen; }
    glm::vec2 scroll_delta() const { return m_scroll; } // wheel steps this frame, y up is away

    // Keys by SDL keycode (SDLK_ESCAPE, SDLK_AC_BACK, ...).
    bool key_held(std::int32_t keycode) const;
    bool key_went_down(std::int32_t keycode) const; // this frame (key repeats do not count)
    bool key_went_up(std::int32_t keycode) const;

    bool focused() const { return m_focused; }
    bool focus_lost_this_frame() const { return m_focus_lost_now; }

    // ---- direct feeding (the scripted source and tests); positions in pixels, lower-left
    // origin. `source` tells fingers apart; the touch id is given out here.
    void touch_down(std::int64_t source, glm::vec2 position, bool from_mouse = false);
    void touch_move(std::int64_t source, glm::vec2 position);
    void touch_up(std::int64_t source, glm::vec2 position);
    void mouse_move(glm::vec2 position);
    void scroll(glm::vec2 steps);
    void key_down(std::int32_t keycode, bool repeat = false);
    void key_up(std::int32_t keycode);
    void focus(bool gained);

    static constexpr std::int64_t mouse_source = -1000;

    // ---- recording and playback. The observer sees every event fed from outside (devices,
    // scripts, playback), once, with the frame that will apply it. While the devices are ignored,
    // SDL events change nothing, so a played-back session is not disturbed by the real mouse.
    using event_observer = std::function<void(const input_event&)>;
    void set_observer(event_observer observer) { m_observer = std::move(observer); }
    void ignore_devices(bool ignore) { m_devices_ignored = ignore; }
    void feed(const input_event& event);
    // Called at the start of each begin_frame with the frame it begins, to feed that frame's
    // recorded events; empty for live input.
    using playback_source = std::function<void(input_state&, std::int64_t frame)>;
    void set_playback(playback_source source) { m_playback = std::move(source); }
    // Frames begun so far; the next begin_frame applies events tagged with this plus one.
    std::int64_t frames_begun() const { return m_frames_begun; }

private:
    enum class kind { down, move, up, cancel };
    struct pending {
        kind what;
        std::int64_t source;
        glm::vec2 position;
        bool from_mouse;
    };
    struct live {
        std::int64_t source;
        int id;
    };
    void apply(const pending& e, std::vector<std::int64_t>& held_back);
    // Tells the observer of an event fed from outside; nested feeding (the mouse moving a held
    // button's touch) is part of the outer event and is not told again.
    struct feeding {
        explicit feeding(input_state& owner) : m_owner(owner) { ++m_owner.m_feeding_depth; }
        ~feeding() { --m_owner.m_feeding_depth; }
        input_state& m_owner;
    };
    void observe(input_event::kind what, std::int64_t source, glm::vec2 value, std::int32_t keycode, bool flag);
    glm::vec2 from_window(float x, float y) const;
    glm::vec2 from_normalised(float x, float y) const;
    int free_id() const;

    std::deque<pending> m_events;
    std::deque<pending> m_applying;        // the events a frame step works through (kept, so
    std::vector<std::int64_t> m_held_back; // a steady frame allocates nothing)
    std::vector<touch> m_touches;
    std::vector<live> m_sources; // which source is which touch id
    glm::vec2 m_mouse{0.0f};
    glm::vec2 m_scroll{0.0f};
    glm::vec2 m_scroll_pending{0.0f};
    glm::ivec2 m_drawable{1080, 1920};
    glm::ivec2 m_window{1080, 1920};
    bool m_mouse_button = false;
    bool m_mouse_seen = false;
    struct key_event {
        std::int32_t keycode;
        bool down;
        bool repeat;
    };
    std::vector<key_event> m_key_events;
    std::vector<std::int32_t> m_held, m_down_now, m_up_now;
    bool m_focused = true;
    bool m_focus_lost_now = false;
    bool m_focus_lost_pending = false;
    event_observer m_observer;
    playback_source m_playback;
    bool m_devices_ignored = false;
    int m_feeding_depth = 0;
    std::int64_t m_frames_begun = 0;
};

// The input of the process, read by game code during the frame.
input_state& state();

} // namespace engine::input

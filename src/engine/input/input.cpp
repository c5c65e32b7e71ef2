// Input gathering: SDL events to queued touch, wheel, key and focus events, applied per frame.
#include "engine/input/input.hpp"

#include <SDL.h>
#include <glm/common.hpp>

#include <algorithm>

namespace engine::input {

namespace {
bool contains(const std::vector<std::int32_t>& list, std::int32_t key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}
void remove(std::vector<std::int32_t>& list, std::int32_t key)
{
    std::erase(list, key);
}
} // namespace

// Built on the first call, and the same object is handed to each caller, so events fed in one
// place are read in another.
input_state& state()
{
    static input_state s_state;
    return s_state;
}

// Both sizes are raised to at least 1 in each direction: from_window divides by the window size,
// and a size of 0 would break the scale.
void input_state::set_screen(glm::ivec2 drawable_pixels, glm::ivec2 window_size)
{
    m_drawable = glm::max(drawable_pixels, glm::ivec2(1));
    m_window = glm::max(window_size, glm::ivec2(1));
}

// Scales window coordinates to drawable pixels and turns y over, since SDL counts y down from the
// top. With a 1000x500 window and a 2000x1000 drawable, (100, 50) becomes (200, 900).
glm::vec2 input_state::from_window(float x, float y) const
{
    const glm::vec2 scale = glm::vec2(m_drawable) / glm::vec2(m_window);
    return {x * scale.x, (static_cast<float>(m_window.y) - y) * scale.y};
}

// SDL gives finger positions as fractions of the window from the upper-left corner. On a 1080x1920
// drawable, (0.25, 0.25) becomes (270, 1440).
glm::vec2 input_state::from_normalised(float x, float y) const
{
    return {x * static_cast<float>(m_drawable.x), (1.0f - y) * static_cast<float>(m_drawable.y)};
}

// Translates device events into calls of the feeding methods below. Touches, scrolling and keys
// are only queued here and show up after the next begin_frame, while the mouse position and the
// focus flag change at once.
void input_state::handle_event(const SDL_Event& event)
{
    if (m_devices_ignored) return;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        const glm::vec2 at = from_window(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        // Comes before the button changes. On a press the button is still up, so no drag is
        // queued; on a release it is still down, so the touch first moves to the release point and
        // then ends.
        mouse_move(at);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            touch_down(mouse_source, at, true);
        else
            touch_up(mouse_source, at);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_move(from_window(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports its steps with the opposite sign; multiplying by -1 brings both
        // directions to one convention.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        scroll({flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Finger ids may be addresses (iOS, macOS): mixed in unsigned arithmetic, which wraps.
        const auto mixed = static_cast<std::uint64_t>(event.tfinger.fingerId) * 1000003u +
                           static_cast<std::uint64_t>(event.tfinger.touchId);
        // Finger and device ids are mixed so that the same finger id on two touch devices gives
        // two sources. Finger 2 on device 5 gives 2 * 1000003 + 5 = 2000011.
        const auto source = static_cast<std::int64_t>(mixed);
        const glm::vec2 at = from_normalised(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN)
            touch_down(source, at);
        else if (event.type == SDL_FINGERMOTION)
            touch_move(source, at);
        else
            touch_up(source, at);
        break;
    }
    case SDL_KEYDOWN: key_down(event.key.keysym.sym, event.key.repeat != 0); break;
    case SDL_KEYUP: key_up(event.key.keysym.sym); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focus(false);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focus(true);
        break;
    default: break;
    }
}

void input_state::observe(input_event::kind what, std::int64_t source, glm::vec2 value, std::int32_t keycode, bool flag)
{
    // A depth above 1 means that another feeding method made this call, and its own event was
    // already told.
    if (!m_observer || m_feeding_depth > 1) return;
    input_event event;
    // Events fed now are applied by the next begin_frame: after 4 frames begun the tag is 5. This
    // holds during playback too, because begin_frame calls the playback source before it counts
    // the frame.
    event.frame = m_frames_begun + 1;
    event.what = what;
    event.source = source;
    event.value = value;
    event.keycode = keycode;
    event.flag = flag;
    m_observer(event);
}

// The mouse button's state is known at once, so motion polled with the press already drags.
void input_state::touch_down(std::int64_t source, glm::vec2 position, bool from_mouse)
{
    // Must stand before observe(), which reads the depth, and must live until the method returns,
    // so that feeding calls made from inside count as nested.
    const feeding outer(*this);
    observe(input_event::kind::touch_down, source, position, 0, from_mouse);
    if (source == mouse_source) m_mouse_button = m_mouse_seen = true;
    m_events.push_back({kind::down, source, position, from_mouse});
}
void input_state::touch_move(std::int64_t source, glm::vec2 position)
{
    const feeding outer(*this);
    observe(input_event::kind::touch_move, source, position, 0, false);
    m_events.push_back({kind::move, source, position, false});
}
void input_state::touch_up(std::int64_t source, glm::vec2 position)
{
    const feeding outer(*this);
    observe(input_event::kind::touch_up, source, position, 0, false);
    if (source == mouse_source) m_mouse_button = false;
    m_events.push_back({kind::up, source, position, false});
}
// While the button is held this also queues a move of the mouse's touch. The observer is told only
// of the mouse move; feeding that back later makes the touch move again.
void input_state::mouse_move(glm::vec2 position)
{
    const feeding outer(*this);
    observe(input_event::kind::mouse_move, 0, position, 0, false);
    m_mouse = position;
    m_mouse_seen = true;
    if (m_mouse_button) touch_move(mouse_source, position);
}
void input_state::scroll(glm::vec2 steps)
{
    const feeding outer(*this);
    observe(input_event::kind::scroll, 0, steps, 0, false);
    // Wheel events between two frames add up, so steps of 1, 1 and -1 reach the game as 1.
    m_scroll_pending += steps;
}
void input_state::key_down(std::int32_t keycode, bool repeat)
{
    const feeding outer(*this);
    observe(input_event::kind::key_down, 0, {}, keycode, repeat);
    m_key_events.push_back({keycode, true, repeat});
}
void input_state::key_up(std::int32_t keycode)
{
    const feeding outer(*this);
    observe(input_event::kind::key_up, 0, {}, keycode, false);
    m_key_events.push_back({keycode, false, false});
}

// Sends a recorded event through the same methods as live input, so button state and queues follow
// the same path. The event's frame is not looked at: the caller has to feed it before that frame's
// events are applied.
void input_state::feed(const input_event& event)
{
    switch (event.what) {
    case input_event::kind::touch_down: touch_down(event.source, event.value, event.flag); break;
    case input_event::kind::touch_move: touch_move(event.source, event.value); break;
    case input_event::kind::touch_up: touch_up(event.source, event.value); break;
    case input_event::kind::mouse_move: mouse_move(event.value); break;
    case input_event::kind::scroll: scroll(event.value); break;
    case input_event::kind::key_down: key_down(event.keycode, event.flag); break;
    case input_event::kind::key_up: key_up(event.keycode); break;
    case input_event::kind::focus: focus(event.flag); break;
    }
}

void input_state::focus(bool gained)
{
    const feeding outer(*this);
    observe(input_event::kind::focus, 0, {}, 0, gained);
    if (gained) {
        m_focused = true;
        return;
    }
    m_focused = false;
    // The flag waits for begin_frame, so focus_lost_this_frame() is true for one whole frame,
    // whenever the loss arrived.
    m_focus_lost_pending = true;
    // Without this, motion after the window is entered again would go on dragging with no button
    // pressed.
    m_mouse_button = false;
    // Whatever was held when the window lost focus will never see its release.
    for (const live& l : m_sources) m_events.push_back({kind::cancel, l.source, {}, false});
    // Presses still in the queue have no entry in m_sources yet, so they need cancels of their
    // own. They are collected first because appending to m_events while looping over it would
    // invalidate the iterators. A cancel that finds no touch is dropped by apply.
    std::vector<std::int64_t> pending_downs;
    for (const pending& e : m_events)
        if (e.what == kind::down) pending_downs.push_back(e.source);
    for (std::int64_t s : pending_downs) m_events.push_back({kind::cancel, s, {}, false});
    for (std::int32_t key : m_held) m_key_events.push_back({key, false, false});
}

// Gives the lowest id that no touch in m_touches has: with 0 and 2 taken it is 1. A touch that
// ended this frame is still in the list and keeps its id until the next frame.
int input_state::free_id() const
{
    for (int id = 0;; ++id) {
        const bool used = std::any_of(m_touches.begin(), m_touches.end(), [&](const touch& t) { return t.id == id; });
        if (!used) return id;
    }
}

// The pointer leads into m_touches, so it must not be kept past the next begin_frame, which
// removes and adds touches. Null when no touch has the id.
const touch* input_state::find_touch(int id) const
{
    for (const touch& t : m_touches)
        if (t.id == id) return &t;
    return nullptr;
}

// Finds the source's touch through m_sources, then changes its phase and position. A source
// without a live touch leaves t null: a press then makes a touch, and a move or an end is ignored.
void input_state::apply(const pending& e, std::vector<std::int64_t>& held_back)
{
    auto live_it =
        std::find_if(m_sources.begin(), m_sources.end(), [&](const live& l) { return l.source == e.source; });
    touch* t = nullptr;
    if (live_it != m_sources.end())
        for (touch& candidate : m_touches)
            if (candidate.id == live_it->id) t = &candidate;

    switch (e.what) {
    case kind::down: {
        if (t) { // a second press without a release: keep the touch, move it
            if (t->phase != touch_phase::began) t->phase = touch_phase::moved;
            t->delta += e.position - t->position;
            t->position = e.position;
            return;
        }
        touch made;
        made.id = free_id();
        made.position = made.start = e.position;
        made.from_mouse = e.from_mouse;
        m_touches.push_back(made);
        m_sources.push_back({e.source, made.id});
        return;
    }
    case kind::move:
        if (!t) return;
        // A touch that began this frame stays began, so the game does not miss its start; only its
        // position follows. For older touches the moves add up: x going from 10 to 14 to 19 gives
        // a delta of 9.
        if (t->phase != touch_phase::began) {
            t->phase = touch_phase::moved;
            t->delta += e.position - t->position;
        }
        t->position = e.position;
        return;
    case kind::up:
    case kind::cancel:
        // Happens when the real release arrives after a focus loss has already cancelled the
        // touch.
        if (!t) return;
        if (t->phase == touch_phase::began) {
            // Began in this very frame: the end waits for the next one.
            held_back.push_back(e.source);
            m_events.push_back(e);
            return;
        }
        // A cancel is queued without a real position, so the touch stays where it was last seen.
        if (e.what == kind::up) {
            t->delta += e.position - t->position;
            t->position = e.position;
        }
        t->phase = e.what == kind::up ? touch_phase::ended : touch_phase::canceled;
        // Only the link from the source goes now; the touch itself stays for this frame to show
        // its end. The same finger can therefore press again at once and gets a new touch with
        // another id.
        m_sources.erase(live_it);
        return;
    }
}

void input_state::begin_frame()
{
    // Runs before the queue is taken, so what the source feeds is applied in this very frame.
    if (m_playback) m_playback(*this, m_frames_begun + 1);
    ++m_frames_begun;
    // Finished touches have been visible for one frame. They go before new events are applied,
    // which frees their ids.
    std::erase_if(m_touches,
                  [](const touch& t) { return t.phase == touch_phase::ended || t.phase == touch_phase::canceled; });
    for (touch& t : m_touches) {
        t.phase = touch_phase::stationary;
        t.delta = glm::vec2(0.0f);
    }
    m_applying.clear();
    // Leaves m_events empty, so events put off to the next frame can be appended while this
    // frame's are being worked through.
    m_applying.swap(m_events);
    std::vector<std::int64_t>& held_back = m_held_back;
    held_back.clear();
    for (const pending& e : m_applying) {
        // For a finger's down, up, down between two frames, the first frame shows only the first
        // press. The up and the second down wait; in the next frame touch 0 ends and touch 1
        // begins.
        if (std::find(held_back.begin(), held_back.end(), e.source) != held_back.end()) {
            m_events.push_back(e); // keeps the order of that finger's events
            continue;
        }
        apply(e, held_back);
    }

    m_scroll = m_scroll_pending;
    m_scroll_pending = glm::vec2(0.0f);

    m_down_now.clear();
    m_up_now.clear();
    // Keys are replayed in order, and a key pressed and released between two frames is in both
    // m_down_now and m_up_now but not in m_held. Repeats, and releases of keys not held, change
    // nothing.
    for (const key_event& k : m_key_events) {
        if (k.down) {
            if (!k.repeat && !contains(m_held, k.keycode)) {
                m_held.push_back(k.keycode);
                m_down_now.push_back(k.keycode);
            }
        } else if (contains(m_held, k.keycode)) {
            remove(m_held, k.keycode);
            m_up_now.push_back(k.keycode);
        }
    }
    m_key_events.clear();

    m_focus_lost_now = m_focus_lost_pending;
    m_focus_lost_pending = false;
}

bool input_state::key_held(std::int32_t keycode) const
{
    return contains(m_held, keycode);
}
bool input_state::key_went_down(std::int32_t keycode) const
{
    return contains(m_down_now, keycode);
}
bool input_state::key_went_up(std::int32_t keycode) const
{
    return contains(m_up_now, keycode);
}

} // namespace engine::input

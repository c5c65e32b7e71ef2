// Reading scripts and playing their steps frame by frame.
#include "app/script_runner.hpp"

#include "core/helpers.hpp"
#include "screens/planet/gathering_ui.hpp"

#include "app/endfall_application.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/screen.hpp"
#include "tutorial/hand.hpp"
#include "ui/click_filter_ui.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace endfall {

namespace {

using engine::input::script_error;
using engine::scene::object;

// Describes one kind of step. The limits count the words after the verb, and the usage text is
// shown to the script's writer when the count is wrong.
struct verb_shape {
    std::string_view verb;
    std::size_t min_args;
    std::size_t max_args;
    std::string_view usage;
};

// parse_script accepts only these verbs, and run_step relies on the limits when it indexes its
// arguments. A verb added here needs its own branch in run_step, because whatever no branch
// handles ends up in the quit at its bottom. The high limit for expect-text is there because the
// wanted text arrives split into words.
constexpr verb_shape s_verbs[] = {
    {"tap", 1, 1, "tap PATH"},
    {"tap-at", 2, 2, "tap-at X Y"},
    {"tap-marker", 0, 1, "tap-marker [SECONDS]"},
    {"drag", 4, 4, "drag X1 Y1 X2 Y2"},
    {"key", 1, 1, "key NAME"},
    {"wait", 1, 1, "wait SECONDS"},
    {"wait-for", 1, 2, "wait-for PATH [SECONDS]"},
    {"expect", 1, 1, "expect PATH"},
    {"expect-not", 1, 1, "expect-not PATH"},
    {"tap-hand", 0, 1, "tap-hand [SECONDS]"},
    {"tap-hand-until", 1, 2, "tap-hand-until PATH [SECONDS]"},
    {"expect-text", 2, 1000, "expect-text PATH TEXT"},
    {"screenshot", 1, 1, "screenshot FILE.png"},
    {"quit", 0, 0, "quit"},
};

// The whole text must be a number: "5s" and an empty text are refused. The last comparison refuses
// NaN, which is the one value not equal to itself.
bool read_number(std::string_view text, float& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value == value;
}

// Any run of whitespace separates words, and quotes have no meaning, so a path with a space in it
// cannot be written as one argument.
std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> found;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) found.push_back(word);
    return found;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // The carriage return is dropped at the end only, which lets scripts with Windows line ends
    // parse like the others.
    return text;
}

// An object counts as being under itself, which the cover tests below rely on. A null object is
// under nothing.
bool is_under(const object* o, const object* ancestor)
{
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The key of a name SDL knows ("Escape", "F11", "Return"); 0 when unknown.
std::int32_t key_code(std::string_view name)
{
    return SDL_GetKeyFromName(std::string(name).c_str());
}

// Only a canvas on the object itself counts; the objects directly below such a root are what this
// code treats as windows.
bool is_ui_root(const object& o)
{
    return o.get_component<engine::ui::canvas>() != nullptr;
}

// The path of `o` below its UI root ("start/New"), or its full path outside one.
std::string ui_path(const object& o)
{
    std::string path = o.name();
    for (const object* p = o.parent(); p && !is_ui_root(*p); p = p->parent()) path = p->name() + "/" + path;
    return path;
}

} // namespace

// Checks verbs, argument counts, numbers and key names for the whole script before the first step
// is played, so a typing mistake near the end is reported at once and not after minutes of play.
script parse_script(std::string_view text, const std::filesystem::path& file)
{
    script parsed;
    parsed.file = file;
    int number = 0;
    std::size_t start = 0;
    // The comparison includes the size so that a last line without a newline is read. For "quit",
    // end becomes 4 and start 5, which ends the loop. A text that ends in a newline gives one more
    // empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++number;
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        if (line.empty()) continue;
        // A comment can carry settings for whoever starts the script: "# args: --seed 7" adds the
        // two words "--seed" and "7", while "# needs:" adds the rest of its line as one entry.
        // Other comments are ignored.
        if (line.front() == '#') {
            const std::string_view comment = trim(line.substr(1));
            if (comment.starts_with("args:"))
                for (std::string& word : words(comment.substr(5))) parsed.args.push_back(std::move(word));
            else if (comment.starts_with("needs:"))
                parsed.needs.emplace_back(trim(comment.substr(6)));
            continue;
        }
        std::vector<std::string> parts = words(line);
        script_step step;
        step.line = number;
        step.verb = parts.front();
        step.args.assign(parts.begin() + 1, parts.end());
        // The shape stays null when no row matches, which is how an unknown verb is noticed.
        const verb_shape* shape = nullptr;
        for (const verb_shape& v : s_verbs)
            if (v.verb == step.verb) shape = &v;
        if (!shape) throw script_error(where + "unknown step \"" + step.verb + "\"");
        if (step.args.size() < shape->min_args || step.args.size() > shape->max_args)
            throw script_error(where + "\"" + std::string(line) + "\" is not " + std::string(shape->usage));
        float number_value = 0;
        // These verbs take nothing but numbers, so each of their arguments is checked.
        const bool numbers = step.verb == "tap-at" || step.verb == "drag" || step.verb == "wait" ||
                             step.verb == "tap-marker" || step.verb == "tap-hand";
        // Here the first argument is a path and only the second is a number: in "wait-for
        // start/New 5" the loop skips index 0 and checks the 5.
        const bool timed = step.verb == "wait-for" || step.verb == "tap-hand-until";
        for (std::size_t i = 0; i < step.args.size(); ++i)
            if ((numbers || (timed && i == 1)) && (!read_number(step.args[i], number_value) || number_value < 0))
                throw script_error(where + "\"" + step.args[i] + "\" is not a number of 0 or more (" +
                                   std::string(shape->usage) + ")");
        if (step.verb == "key")
            for (std::string_view name : {std::string_view(step.args[0])}) {
                // Split at the last plus sign: "Alt+Return" gives the modifier "Alt" and the key
                // "Return", and "F11" has no modifier. Alt is the only modifier accepted, spelled
                // exactly so, because run_step presses left Alt whenever it finds a plus sign.
                const std::size_t plus = name.rfind('+');
                const std::string_view key = plus == std::string_view::npos ? name : name.substr(plus + 1);
                const std::string_view modifier = plus == std::string_view::npos ? "" : name.substr(0, plus);
                if (key_code(key) == SDLK_UNKNOWN || (!modifier.empty() && modifier != "Alt"))
                    throw script_error(where + "\"" + step.args[0] +
                                       "\" is not a key name (Escape, F11, Alt+Return, ...)");
            }
        if (step.verb == "screenshot" && !step.args[0].ends_with(".png"))
            throw script_error(where + "\"" + step.args[0] + "\" is not a file name ending in .png");
        parsed.steps.push_back(std::move(step));
    }
    return parsed;
}

// A file that cannot be read is reported as a script_error too, so a caller has one type to catch
// for every bad script.
script load_script(const std::filesystem::path& file)
{
    try {
        return parse_script(engine::device::read_file(file), file);
    } catch (const engine::device::file_error& error) {
        throw script_error(file.string() + ": " + error.what());
    }
}

// Searches the windows of each UI root from the last child back, so when two active windows share
// a name the later one is used. For "start/New" the window is "start" and "New" is looked up
// inside it. Once a window matches, its answer is final, even null; the search through the whole
// world runs only when no window has the first name.
object* find_ui_object(const engine::scene::world& w, std::string_view path)
{
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& root : w.roots()) {
        if (!is_ui_root(*root)) continue;
        const auto& windows = root->children();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            object& window = **it;
            if (window.destroyed() || !window.active_self() || window.name() != first) continue;
            return rest.empty() ? &window : window.find_path(rest);
        }
    }
    return w.find_path(path);
}

// The tutorial's click filter covers the whole screen but passes a tap on to the one object it
// lets through: for that object, and what lies on it, the filter is no cover.
bool passes_through_to(const object& hit, const object& target)
{
    // The nearest filter at or above the hit decides. A filter that lets nothing through covers
    // every target.
    for (const object* o = &hit; o; o = o->parent())
        if (const auto* filter = o->get_component<click_filter_helper>()) {
            const object* acceptable = filter->m_acceptable_object.get();
            return acceptable && is_under(&target, acceptable);
        }
    return false;
}

// Returns the first reason found, or an empty text when a tap would reach the target. The order
// matters: the plain state of the object is tested before its place on the screen, and the raycast
// needs that place. Callers also use the empty result as proof that the locator exists and finds
// the object.
std::string why_not_tappable(const engine::scene::world& w, const object& target)
{
    if (!target.active_in_hierarchy()) return "is not shown";
    // A window that is still popping in (or out) does not take taps where it will be.
    for (const object* p = target.parent(); p && !is_ui_root(*p); p = p->parent())
        if (p->local_scale().x < 0.999f || p->local_scale().y < 0.999f) return "is in a window that is still opening";
    if (const auto* b = target.get_component<engine::ui::button>(); b && !b->is_interactable())
        return "is shown but not interactable";
    const auto& locate = engine::input::current_object_locator();
    if (!locate) return "cannot be located (no UI)";
    const std::optional<glm::vec2> at = locate(target);
    if (!at) return "is off screen";
    // The ray is cast at the same point that the tap step will touch, so the check and the tap
    // agree on what lies there.
    const auto hits = engine::ui::raycast_all(w, *at);
    // Looks for the first hit that could really take the tap, passing over the parts of a click
    // filter that let this target through.
    const auto top = std::find_if(hits.begin(), hits.end(), [&](const engine::ui::raycast_hit& hit) {
        return !hit.object || !passes_through_to(*hit.object, target);
    });
    // Being related in either direction is no cover: the hit may be a label on the button, or the
    // target may be a part of the object hit.
    if (top != hits.end() && !is_under(top->object, &target) && !is_under(&target, top->object))
        return "is covered by " + ui_path(*top->object);
    return {};
}

// Gives a failure message its context. Every active window is listed, but tappable buttons are
// taken only from the last one found, and each is put through why_not_tappable, so the list names
// what a tap step would accept at that moment.
std::string describe_screen(const engine::scene::world& w)
{
    std::string windows;
    const object* top = nullptr;
    for (const auto& root : w.roots()) {
        if (!is_ui_root(*root) || !root->active_self()) continue;
        for (const auto& child : root->children())
            if (!child->destroyed() && child->active_self()) {
                windows += (windows.empty() ? "" : ", ") + child->name();
                top = child.get();
            }
    }
    std::string text = "on screen: " + (windows.empty() ? std::string("no window") : windows);
    if (!top) return text;
    std::string buttons;
    for (engine::ui::button* b : top->get_components_in_children<engine::ui::button>(false))
        if (b->is_interactable() && why_not_tappable(w, b->owner()).empty())
            buttons += (buttons.empty() ? "" : ", ") + ui_path(b->owner());
    return text + "\ntappable: " + (buttons.empty() ? std::string("nothing") : buttons);
}

// Plays as many steps as can finish in this frame. A step that returns false keeps its place and
// is called again in the next frame, and a script that runs out of steps asks the host to quit.
void script_runner::update(float dt)
{
    if (m_done) return;
    while (m_next < m_script.steps.size()) {
        if (!run_step(m_script.steps[m_next], dt)) return;
        ++m_next;
        // The phase and the elapsed time belong to the running step, so the next one must find
        // them at zero.
        m_phase = 0;
        m_elapsed = 0;
        m_started = false;
        // A quit step sets m_done and returns true, and this stops the steps after it from
        // running.
        if (m_done) return;
        // Without this, one long frame would be counted by several waits in a row.
        dt = 0; // the frame's time went to the step that just ended
    }
    engine::log::info("script " + m_script.file.string() + " done");
    engine::host::request_quit();
    m_done = true;
}

glm::vec2 script_runner::from_top_left(float x, float y) const
{
    // Scripts count y from the top, and the input layer here takes it from the bottom: on a screen
    // 1080 high, y 100 becomes 980.
    return {x, static_cast<float>(engine::input::state().screen_size().y) - y};
}

// Ends the script and asks the host to quit; update plays nothing more once m_done is set. It does
// return to its caller, so each branch of run_step must return false straight after it.
void script_runner::fail(const script_step& step, const std::string& reason)
{
    std::string line;
    for (const std::string& arg : step.args) line += " " + arg;
    const std::string message = m_script.file.string() + ":" + std::to_string(step.line) + ": " + step.verb + line +
                                ": " + reason + "\n" + describe_screen(owner().owner_world());
    engine::log::error("script " + message);
    s_failed = true;
    m_done = true;
    engine::host::request_quit();
}

// Called once a frame for the current step and returns true when the step is over. Work that spans
// frames is kept in m_phase, which counts frames, and m_elapsed, which counts time, because local
// variables do not survive between calls.
bool script_runner::run_step(const script_step& step, float dt)
{
    const engine::scene::world& w = owner().owner_world();
    const std::string& verb = step.verb;
    // The result of read_number can be ignored because parse_script has already checked these
    // arguments.
    auto number = [&](std::size_t i) {
        float value = 0;
        read_number(step.args[i], value);
        return value;
    };
    // Frames after a touch or a key for the game to see it end and answer it.
    constexpr int settle_frames = 2;

    if (verb == "tap" || verb == "tap-at") {
        if (m_phase == 0) {
            glm::vec2 at;
            if (verb == "tap") {
                object* target = find_ui_object(w, step.args[0]);
                if (!target) {
                    fail(step, "there is no " + step.args[0]);
                    return false;
                }
                if (std::string why = why_not_tappable(w, *target); !why.empty()) {
                    fail(step, step.args[0] + " " + why);
                    return false;
                }
                // Can be dereferenced without a test because why_not_tappable returned nothing,
                // which means the locator is set and gave a point for this target.
                at = *engine::input::current_object_locator()(*target);
            } else {
                at = from_top_left(number(0), number(1));
            }
            m_input.down(at);
            m_input.up(at);
        }
        // The phase becomes 1, 2 and then 3, so the step ends in the third frame: the one with the
        // tap and two for the game to answer.
        return ++m_phase > settle_frames;
    }
    if (verb == "tap-marker") {
        if (m_phase == 0) {
            // The planet screen's first live marker, once one is on the planet.
            auto* app = endfall_application::instance;
            // A missing application, another kind of screen, a hidden planet and a planet without
            // markers are all treated alike: there is no marker yet, and the step keeps waiting
            // until its time is up.
            const auto* planet = app ? dynamic_cast<const gathering_ui*>(app->m_gathering_ui.get()) : nullptr;
            const gathering_ui::point* marker = planet && planet->is_visible() ? planet->first_live_point() : nullptr;
            if (!marker) {
                const float timeout = step.args.empty() ? default_timeout : number(0);
                if (m_elapsed >= timeout) {
                    char waited[48];
                    std::snprintf(waited, sizeof waited, "no marker on the planet after %g s", timeout);
                    fail(step, waited);
                    return false;
                }
                m_elapsed += dt;
                return false;
            }
            // The marker's place is given in the camera's viewport, so it has to be converted to
            // screen coordinates before it can be touched.
            const glm::vec3 at =
                helpers::main_camera().viewport_to_screen_point(glm::vec3(marker->m_viewport_position, 1));
            m_input.down(glm::vec2(at));
            m_input.up(glm::vec2(at));
        }
        return ++m_phase > settle_frames;
    }
    // Phase 0 presses, phases 1 to 10 move, phase 11 releases and two more frames follow, 14 in
    // all. Dragging from x 100 to x 300 is at 200 in phase 5 and reaches 300 in phase 10, so the
    // release happens where the last move ended.
    if (verb == "drag") {
        constexpr int moves = 10;
        if (m_phase == 0) {
            m_from = from_top_left(number(0), number(1));
            m_to = from_top_left(number(2), number(3));
            m_input.down(m_from);
        } else if (m_phase <= moves) {
            m_input.move(m_from + (m_to - m_from) * (static_cast<float>(m_phase) / moves));
        } else if (m_phase == moves + 1) {
            m_input.up(m_to);
        }
        return ++m_phase > moves + 1 + settle_frames;
    }
    if (verb == "key") {
        if (m_phase == 0) {
            const std::string_view name = step.args[0];
            const std::size_t plus = name.rfind('+');
            // Kept in a member, like the key, because the release comes a frame later. Alt goes
            // down before the key and up after it, so the game sees Alt held for the whole press.
            m_with_alt = plus != std::string_view::npos;
            m_key = key_code(m_with_alt ? name.substr(plus + 1) : name);
            if (m_with_alt) m_input.key(SDLK_LALT, true);
            m_input.key(m_key, true);
        } else if (m_phase == 1) {
            m_input.key(m_key, false);
            if (m_with_alt) m_input.key(SDLK_LALT, false);
        }
        return ++m_phase > settle_frames;
    }
    if (verb == "wait") {
        // Frame time is multiplied by the simulation speed: at speed 4, "wait 2" is over after 0.5
        // seconds of dt. The timeouts of the other steps add plain dt.
        m_elapsed += dt * endfall_application::adjustment.common.simulation_speed;
        return m_elapsed >= number(0);
    }
    if (verb == "wait-for" || verb == "expect") {
        object* target = find_ui_object(w, step.args[0]);
        const std::string why = target ? why_not_tappable(w, *target) : "does not exist";
        if (why.empty()) return true;
        // expect is a wait-for without the waiting: it looks once and fails in the same frame. A
        // wait-for with no number uses the default timeout.
        const float timeout = verb == "expect" ? 0.0f : step.args.size() > 1 ? number(1) : default_timeout;
        if (m_elapsed >= timeout || verb == "expect") {
            char waited[32];
            std::snprintf(waited, sizeof waited, " after %g s", timeout);
            fail(step, step.args[0] + " " + why + (verb == "expect" ? "" : waited));
            return false;
        }
        m_elapsed += dt;
        return false;
    }
    // Passes for whatever reason the object cannot be tapped, whether it is missing, hidden,
    // covered or still opening.
    if (verb == "expect-not") {
        object* target = find_ui_object(w, step.args[0]);
        if (target && why_not_tappable(w, *target).empty()) {
            fail(step, step.args[0] + " could be tapped");
            return false;
        }
        return true;
    }
    // The tutorial's hand points at what a player must touch next: these taps go where it points.
    if (verb == "tap-hand" || verb == "tap-hand-until") {
        const bool until = verb == "tap-hand-until";
        if (until) {
            object* target = find_ui_object(w, step.args[0]);
            // The target is looked at only while no tap is settling. If it can be tapped already,
            // the step ends without a tap.
            if (m_phase == 0 && target && why_not_tappable(w, *target).empty()) return true;
        }
        if (m_phase > 0) {
            // The tap left the phase at 1, so the next frame returns here with 2 and the one after
            // goes on with 3. A plain tap-hand is then finished, while tap-hand-until goes back to
            // phase 0 for another round.
            if (++m_phase <= settle_frames) return false;
            if (!until) return true;
            m_phase = 0;
        }
        const std::optional<glm::vec2> at = hand::instance ? hand::instance->pointing_at() : std::nullopt;
        if (at) {
            m_input.down(*at);
            m_input.up(*at);
            m_phase = 1;
            return false;
        }
        // The time is the second argument when a path comes first, and the first one otherwise.
        const std::size_t time_arg = until ? 1 : 0;
        const float timeout = step.args.size() > time_arg ? number(time_arg) : default_timeout;
        if (m_elapsed >= timeout) {
            char waited[48];
            std::snprintf(waited, sizeof waited, " after %g s", timeout);
            fail(step, (until ? step.args[0] + " never came, and the hand points at nothing"
                              : std::string("the hand points at nothing")) +
                           waited);
            return false;
        }
        // Time is added only in frames where the hand points at nothing, so a tap-hand-until may
        // tap for longer than its timeout as long as the hand keeps pointing.
        m_elapsed += dt;
        return false;
    }
    if (verb == "expect-text") {
        // The words are joined again with single spaces, so "expect-text PATH Level 2 done" looks
        // for exactly "Level 2 done".
        std::string wanted = step.args[1];
        for (std::size_t i = 2; i < step.args.size(); ++i) wanted += " " + step.args[i];
        object* target = find_ui_object(w, step.args[0]);
        // The text has to be shown but not tappable, so a label under another window still counts.
        const auto* shown =
            target && target->active_in_hierarchy() ? target->get_component<engine::ui::text>() : nullptr;
        if (!shown) {
            fail(step, step.args[0] + (target ? " shows no text" : " does not exist"));
            return false;
        }
        if (shown->value != wanted) {
            fail(step, step.args[0] + " shows \"" + shown->value + "\"");
            return false;
        }
        return true;
    }
    if (verb == "screenshot") {
        if (m_phase == 0) {
            m_phase = 1;
            // A run without drawing passes the step, so the same script works in both kinds of
            // run.
            if (engine::host::is_headless()) {
                engine::log::info("screenshot " + step.args[0] + " skipped: a headless run draws nothing");
                return true;
            }
            engine::host::request_screenshot(step.args[0]);
            return false;
        }
        // The picture is asked for once, in phase 0, and then polled each frame: an empty result
        // means it is not ready, "ok" that it is done, and any other text is the reason for the
        // failure.
        const std::string& result = engine::host::screenshot_result();
        if (result.empty()) return false;
        if (result != "ok") {
            fail(step, result);
            return false;
        }
        return true;
    }
    // quit
    engine::log::info("script " + m_script.file.string() + ": quit at line " + std::to_string(step.line));
    // Returning true with m_done set makes update stop right after this step, so steps written
    // below a quit are not played.
    engine::host::request_quit();
    m_done = true;
    return true;
}

} // namespace endfall

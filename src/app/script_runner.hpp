// Scripted runs: a small text file of steps played against the real game, one step after another
// as frames pass (docs/scripts.md). A step that cannot run stops the run with the line, the
// reason and what was on screen, and the program exits with status 3.
#pragma once
#include "engine/input/scripted_input.hpp"
#include "engine/scene/component.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {
class object;
class world;
} // namespace engine::scene

namespace endfall {

struct script_step {
    int line = 0;
    std::string verb; // tap, tap-at, drag, key, wait, wait-for, expect, expect-text, screenshot, quit
    std::vector<std::string> args;
};

struct script {
    std::filesystem::path file;
    std::vector<std::string> args;  // from "# args:" lines, for the runner of the test scripts
    std::vector<std::string> needs; // from "# needs:" lines
    std::vector<script_step> steps;
};

// Reads the steps; throws engine::input::script_error naming the file and line of the first step
// that is unknown or has the wrong arguments. Blank lines and lines starting with '#' are skipped.
script parse_script(std::string_view text, const std::filesystem::path& file);
script load_script(const std::filesystem::path& file);

// The UI object at `path`: its first step names a window (the topmost shown copy of that template
// under a UI root) or a root object, the rest are children. Null when there is no such object.
engine::scene::object* find_ui_object(const engine::scene::world& w, std::string_view path);
// Why a tap on `target` would not reach it now (hidden, not interactable, off screen, covered by
// another window), or empty when it would.
std::string why_not_tappable(const engine::scene::world& w, const engine::scene::object& target);
// The windows on screen, topmost last, and the tappable buttons of the topmost: for failure reports.
std::string describe_screen(const engine::scene::world& w);

// The behaviour that plays a script, one step or more per frame.
class script_runner : public engine::scene::behaviour {
public:
    explicit script_runner(script steps) : m_script(std::move(steps)) {}
    script_runner() = default;

    void update(float dt) override;

    // Set once a step failed; the program exits with 3.
    static bool failed() { return s_failed; }
    static void reset() { s_failed = false; }
    static constexpr int failure_status = 3;
    // How long wait-for waits when the step gives no time, in seconds of frame time.
    static constexpr float default_timeout = 10.0f;

private:
    // Runs the current step; true when it is done and the next may follow in the same frame.
    bool run_step(const script_step& step, float dt);
    void fail(const script_step& step, const std::string& reason);
    glm::vec2 from_top_left(float x, float y) const;

    script m_script;
    std::size_t m_next = 0;
    engine::input::scripted_input m_input;
    // The state of a step that lasts several frames.
    int m_phase = 0;
    float m_elapsed = 0;
    bool m_started = false;
    bool m_done = false;
    glm::vec2 m_from{0}, m_to{0};
    std::int32_t m_key = 0;
    bool m_with_alt = false;
    static inline bool s_failed = false;
};

} // namespace endfall

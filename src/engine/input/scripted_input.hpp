// A scripted input source for tests: touch down, move and up at a pixel or on a named object,
// fed into an input_state as a finger would be. Between calls the test runs frames as it likes.
// Finding where an object is on screen needs the UI's rect transforms: the UI installs the
// locator with set_object_locator; without one, only pixels can be used.
#pragma once
#include "engine/input/input.hpp"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace engine::scene {
class object;
}

namespace engine::input {

// Where a tap on `target` lands, in pixels (lower-left origin); nothing when it is not on screen.
using object_locator = std::function<std::optional<glm::vec2>(const scene::object& target)>;
void set_object_locator(object_locator locator);
const object_locator& current_object_locator();

struct script_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class scripted_input {
public:
    explicit scripted_input(input_state& target = state()) : m_target(target) {}

    void down(glm::vec2 position, int finger = 0);
    void move(glm::vec2 position, int finger = 0);
    void up(glm::vec2 position, int finger = 0);
    void up(int finger = 0); // where the finger was last
    void scroll(glm::vec2 steps) { m_target.scroll(steps); }
    void key(std::int32_t keycode, bool down) { down ? m_target.key_down(keycode) : m_target.key_up(keycode); }

    // `name` is a path from a root of the current world ("Canvas/menu(copy)/Window/Ok") or the
    // name of an active object anywhere. Throws script_error when it is not found, is inactive,
    // is off screen, or no locator is installed.
    glm::vec2 locate(std::string_view name) const;
    glm::vec2 locate(const scene::object& target) const;
    void down_on(std::string_view name, int finger = 0) { down(locate(name), finger); }
    void move_on(std::string_view name, int finger = 0) { move(locate(name), finger); }
    void up_on(std::string_view name, int finger = 0) { up(locate(name), finger); }

private:
    static std::int64_t source(int finger) { return 1'000'000 + finger; }
    input_state& m_target;
    glm::vec2 m_last[10]{};
};

} // namespace engine::input

// The scripted input source and the object locator hook.
#include "engine/input/scripted_input.hpp"

#include "engine/scene/world.hpp"

#include <string>

namespace engine::input {

namespace {
// Built on first use and empty until a locator is set, which is what locate() tests for.
object_locator& locator_slot()
{
    static object_locator s_locator;
    return s_locator;
}
// Keeps the index inside the ten remembered positions: a negative finger uses 0, and 13 uses 3.
std::size_t slot(int finger)
{
    return static_cast<std::size_t>(finger < 0 ? 0 : finger % 10);
}
} // namespace

// Replaces the one locator of the process; an empty one removes it, and locate() then throws.
void set_object_locator(object_locator locator)
{
    locator_slot() = std::move(locator);
}
const object_locator& current_object_locator()
{
    return locator_slot();
}

void scripted_input::down(glm::vec2 position, int finger)
{
    m_last[slot(finger)] = position;
    m_target.touch_down(source(finger), position);
}

void scripted_input::move(glm::vec2 position, int finger)
{
    m_last[slot(finger)] = position;
    m_target.touch_move(source(finger), position);
}

void scripted_input::up(glm::vec2 position, int finger)
{
    m_last[slot(finger)] = position;
    m_target.touch_up(source(finger), position);
}

// Releases at the position of the last down, move or up call made through this object for the
// finger.
void scripted_input::up(int finger)
{
    m_target.touch_up(source(finger), m_last[slot(finger)]);
}

// Tries the name as a path first and as a plain object name second. A failed search throws, so a
// script stops there instead of touching a wrong place.
glm::vec2 scripted_input::locate(std::string_view name) const
{
    scene::world* w = scene::world::current();
    if (!w) throw script_error("scripted input: no world to find \"" + std::string(name) + "\" in");
    scene::object* target = w->find_path(name);
    if (!target) target = w->find(name);
    if (!target) throw script_error("scripted input: no object \"" + std::string(name) + "\"");
    return locate(*target);
}

glm::vec2 scripted_input::locate(const scene::object& target) const
{
    if (!target.active_in_hierarchy()) throw script_error("scripted input: \"" + target.path() + "\" is not shown");
    if (!locator_slot()) throw script_error("scripted input: no object locator installed (the UI installs it)");
    // The locator is asked on each call, so an object that has moved is found at its present
    // place.
    std::optional<glm::vec2> at = locator_slot()(target);
    if (!at) throw script_error("scripted input: \"" + target.path() + "\" is not on screen");
    return *at;
}

} // namespace engine::input

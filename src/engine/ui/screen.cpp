// The screen's size and safe area, and the canvas scaling rule described in screen.hpp.
#include "engine/ui/screen.hpp"

#include <glm/common.hpp>

#include <algorithm>

namespace engine::ui {

namespace {
screen_state& state()
{
    static screen_state s_state;
    return s_state;
}
} // namespace

void set_screen_size(glm::vec2 pixels)
{
    state().size = glm::max(pixels, glm::vec2(1.0f));
}
glm::vec2 screen_size()
{
    return state().size;
}

void set_safe_area(pixel_rect area)
{
    state().has_safe_area = true;
    state().safe_area = area;
}

void clear_safe_area()
{
    state().has_safe_area = false;
}

pixel_rect safe_area()
{
    const screen_state& s = state();
    if (!s.has_safe_area) return {0, 0, s.size.x, s.size.y};
    // A safe area reported larger than the screen (a rotated phone, a stale value) is cut to it.
    const float x0 = std::clamp(s.safe_area.x, 0.0f, s.size.x);
    const float y0 = std::clamp(s.safe_area.y, 0.0f, s.size.y);
    const float x1 = std::clamp(s.safe_area.x + s.safe_area.width, x0, s.size.x);
    const float y1 = std::clamp(s.safe_area.y + s.safe_area.height, y0, s.size.y);
    // Nothing left of it (an empty report): the whole screen, rather than a UI squeezed to nothing.
    if (x1 <= x0 || y1 <= y0) return {0, 0, s.size.x, s.size.y};
    return {x0, y0, x1 - x0, y1 - y0};
}

float canvas_scale(glm::vec2 screen)
{
    const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
    return std::min(s.x / reference_resolution.x, s.y / reference_resolution.y);
}

glm::vec2 canvas_size(glm::vec2 screen)
{
    return glm::max(screen, glm::vec2(1.0f)) / canvas_scale(screen);
}

} // namespace engine::ui

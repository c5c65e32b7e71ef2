// Small helpers of the whole game: error logging, random numbers from the shared generator, calendar
// arithmetic on day counts, the clock in milliseconds, locale-independent float parsing, camera
// conversions of screen positions and UI rectangles, and the digit grouping of large numbers.
// Conversions use the main camera of the current world unless a camera is passed in.
#pragma once
#include "core/math.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/ui/rect_transform.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace endfall::helpers {

void error(std::string_view message);

// Uniform in [inclusive_min, exclusive_max) from the shared generator (inclusive_min when empty).
int random(int inclusive_min, int exclusive_max);
// Uniform in [inclusive_min, inclusive_max], both ends included, from the shared generator.
float random(float inclusive_min, float inclusive_max);

template <class T>
T identity(T v)
{
    return v;
}

// days / 365 and (days mod 365) / 30, integer division: so rest_months is 0..12.
int full_years_in_days(int days);
int rest_months(int days);

// Milliseconds since local midnight.
std::int32_t get_time_in_ms();

// Blanks and sign, digits with '.' as decimal point and ',' as group separator, optional exponent,
// in every locale. Throws parse_error quoting the text when it is malformed.
float string_to_float(std::string_view value);

// The main camera of the current world (the active camera of lowest depth). Without one, the error is
// logged once and a default camera answers, so a scene without a camera cannot crash the game.
const engine::gfx::camera& main_camera();

// The camera's conversion of a screen pixel position (depth 0) into world space or viewport units.
glm::vec2 screen_to_world_2d(glm::vec2 position);
glm::vec2 screen_to_viewport_2d(glm::vec2 position);
glm::vec2 screen_to_world_2d(const engine::gfx::camera& camera, glm::vec2 position);
glm::vec2 screen_to_viewport_2d(const engine::gfx::camera& camera, glm::vec2 position);

// World box of a UI rectangle: each of its corners (as the UI reports them: screen pixels for the
// overlay UI) at depth 1, or at the camera's far distance, into world space.
math::bbox2d rect_transform_world_bound(const engine::ui::rect_transform& rect, bool far);
math::bbox2d rect_transform_world_bound(const engine::gfx::camera& camera, const std::array<glm::vec3, 4>& corners,
                                        bool far);
// Viewport box of a UI rectangle: each corner at depth 1 into viewport units.
math::bbox2d rect_transform_viewport_bound(const engine::ui::rect_transform& rect);
math::bbox2d rect_transform_viewport_bound(const engine::gfx::camera& camera, const std::array<glm::vec3, 4>& corners);
// The box of the corners as they are (screen pixels for the overlay UI).
math::bbox2d rect_transform_screen_bound(const engine::ui::rect_transform& rect);
math::bbox2d rect_transform_screen_bound(const std::array<glm::vec3, 4>& corners);

// Groups digits for display: "1000" -> "1 000", "1000000" -> "1 000 000"; at most three spaces.
std::string add_spaces(std::string value);

} // namespace endfall::helpers

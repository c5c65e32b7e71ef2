// The helpers; random numbers come from engine::device's shared generator (seeded by --seed).
#include "core/helpers.hpp"

#include "core/binding.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/scene/world.hpp"

#include <chrono>
#include <ctime>

namespace endfall::helpers {
namespace {

// Converts the corners one at a time and keeps only x and y of each result. The three bound
// helpers below differ only in the conversion they pass in.
template <class Convert>
math::bbox2d corner_bound(const std::array<glm::vec3, 4>& corners, Convert convert)
{
    const glm::vec3 first = convert(corners[0]);
    // Starting from a converted corner, not from a default box, keeps the origin out of the
    // result. Extending by every corner gives the right box even when the conversion rotates or
    // mirrors the rectangle.
    math::bbox2d box{glm::vec2(first), glm::vec2(first)};
    for (const glm::vec3& corner : corners) box.extend(glm::vec2(convert(corner)));
    return box;
}

} // namespace

void error(std::string_view message)
{
    engine::log::error(message);
}

// The argument types pick the overload: random(0, 1) can only give 0, while random(0.0f, 1.0f)
// gives fractions.
int random(int inclusive_min, int exclusive_max)
{
    return engine::device::shared_random().range(inclusive_min, exclusive_max);
}
float random(float inclusive_min, float inclusive_max)
{
    return engine::device::shared_random().range(inclusive_min, inclusive_max);
}

int full_years_in_days(int days)
{
    return days / 365;
}
// Works on what full_years_in_days leaves over: 400 days are 1 year and 35 / 30 = 1 month, while
// 364 days are 0 years and 12 months.
int rest_months(int days)
{
    return (days % 365) / 30;
}

std::int32_t get_time_in_ms()
{
    // One clock reading supplies both the seconds and the milliseconds, so the two parts belong to
    // the same instant.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millisecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // 01:02:03.004 gives 3600000 + 120000 + 3000 + 4 = 3723004. The value drops back to 0 at
    // midnight, so a difference taken across it is negative.
    return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 +
           static_cast<std::int32_t>(millisecond);
}

float string_to_float(std::string_view value)
{
    if (const auto parsed = data::parse_invariant_float(value)) return *parsed;
    std::string message = "bad number: \"";
    message += value;
    message += '"';
    throw parse_error(message);
}

const engine::gfx::camera& main_camera()
{
    const engine::scene::world* world = engine::scene::world::current();
    // A missing world and a world without a camera both end in the fallback below.
    if (engine::gfx::camera* camera = world ? engine::gfx::main_camera(*world) : nullptr) return *camera;
    static bool s_reported = false;
    if (!s_reported) engine::log::error("helpers: no main camera; using a default camera");
    s_reported = true;
    // Static, so the returned reference stays valid after the call.
    static const engine::gfx::camera s_default;
    return s_default;
}

glm::vec2 screen_to_world_2d(glm::vec2 position)
{
    return screen_to_world_2d(main_camera(), position);
}
glm::vec2 screen_to_viewport_2d(glm::vec2 position)
{
    return screen_to_viewport_2d(main_camera(), position);
}

math::bbox2d rect_transform_world_bound(const engine::ui::rect_transform& rect, bool far)
{
    return rect_transform_world_bound(main_camera(), rect.world_corners(), far);
}

math::bbox2d rect_transform_viewport_bound(const engine::ui::rect_transform& rect)
{
    return rect_transform_viewport_bound(main_camera(), rect.world_corners());
}

// Needs no camera, unlike the world and viewport bounds.
math::bbox2d rect_transform_screen_bound(const engine::ui::rect_transform& rect)
{
    return rect_transform_screen_bound(rect.world_corners());
}

glm::vec2 screen_to_world_2d(const engine::gfx::camera& camera, glm::vec2 position)
{
    return glm::vec2(camera.screen_to_world_point(glm::vec3(position, 0.0f)));
}

glm::vec2 screen_to_viewport_2d(const engine::gfx::camera& camera, glm::vec2 position)
{
    return glm::vec2(camera.screen_to_viewport_point(glm::vec3(position, 0.0f)));
}

math::bbox2d rect_transform_world_bound(const engine::gfx::camera& camera, const std::array<glm::vec3, 4>& corners,
                                        bool far)
{
    // Becomes the z of each corner, replacing the corner's own.
    const float depth = far ? camera.m_far : 1.0f;
    return corner_bound(corners, [&](const glm::vec3& c) { return camera.screen_to_world_point({c.x, c.y, depth}); });
}

math::bbox2d rect_transform_viewport_bound(const engine::gfx::camera& camera, const std::array<glm::vec3, 4>& corners)
{
    return corner_bound(corners, [&](const glm::vec3& c) { return camera.screen_to_viewport_point({c.x, c.y, 1.0f}); });
}

math::bbox2d rect_transform_screen_bound(const std::array<glm::vec3, 4>& corners)
{
    return corner_bound(corners, [](const glm::vec3& c) { return c; });
}

std::string add_spaces(std::string value)
{
    // The digit count is taken before any insertion, because each space lengthens value. The later
    // offsets 7 and 11 include the spaces already added: "1234567" becomes "1234 567", then "1 234
    // 567".
    const std::size_t length = value.size();
    if (length >= 4) value.insert(value.size() - 3, 1, ' ');
    if (length >= 7) value.insert(value.size() - 7, 1, ' ');
    if (length >= 10) value.insert(value.size() - 11, 1, ' ');
    return value;
}

} // namespace endfall::helpers

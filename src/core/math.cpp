// The arithmetic helpers; each is one formula, kept out of line so every caller gets the same rounding.
#include "core/math.hpp"

#include <algorithm>
#include <cmath>

namespace endfall::math {

// Small formulas for clamping, interpolation and distance that build on each other: linstep and
// saturate use clamp, clamp uses min and max, and lerp uses saturate.
float linstep(float edge0, float edge1, float x)
{
    // linstep(2, 4, 3) is 1 / 2 = 0.5. With equal edges it acts as a step: 0 up to the edge, and 1
    // from about 1e-5 above it.
    return clamp((x - edge0) / max(1e-5f, edge1 - edge0), 0.0f, 1.0f);
}
float pow(float v, float p)
{
    return std::pow(v, p);
}

float max(float a, float b)
{
    return a > b ? a : b;
}
std::int32_t max(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}
std::int64_t max(std::int64_t a, std::int64_t b)
{
    return a > b ? a : b;
}
float min(float a, float b)
{
    return a < b ? a : b;
}
std::int32_t min(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}
std::int64_t min(std::int64_t a, std::int64_t b)
{
    return a < b ? a : b;
}

float frac(float value)
{
    // A tiny negative value would round up to exactly 1; the largest float below 1 keeps the range.
    return min(value - std::floor(value), 0x1.fffffep-1f);
}

float clamp(float value, float min_value, float max_value)
{
    // A NaN value comes out as NaN, because both comparisons are false and then return their
    // second argument.
    return max(min_value, min(max_value, value));
}
std::int32_t clamp(std::int32_t value, std::int32_t min_value, std::int32_t max_value)
{
    return max(min_value, min(max_value, value));
}
float saturate(float value)
{
    return clamp(value, 0.0f, 1.0f);
}

float sin(float radians)
{
    return std::sin(radians);
}
float cos(float radians)
{
    return std::cos(radians);
}

float squared_distance(glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 d = b - a;
    // Without the square root, compare it with a squared radius.
    return d.x * d.x + d.y * d.y;
}
float distance(glm::vec2 a, glm::vec2 b)
{
    return std::sqrt(squared_distance(a, b));
}

float lerp(float a0, float b0, float f)
{
    // At f = 1 this is a0 + (b0 - a0), which rounding may leave slightly off b0.
    return a0 + (b0 - a0) * saturate(f);
}
glm::vec2 lerp(glm::vec2 a0, glm::vec2 b0, float f)
{
    return a0 + (b0 - a0) * saturate(f);
}
glm::vec4 lerp(const glm::vec4& a0, const glm::vec4& b0, float f)
{
    return a0 + (b0 - a0) * saturate(f);
}

void bbox2d::extend(glm::vec2 point)
{
    // The math:: prefix is needed because the members min and max hide the functions of the same
    // name.
    min = {math::min(min.x, point.x), math::min(min.y, point.y)};
    max = {math::max(max.x, point.x), math::max(max.y, point.y)};
}

} // namespace endfall::math

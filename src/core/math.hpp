// Scalar and vector arithmetic of the game: clamping, interpolation (factor always clamped to 0..1),
// distances, the game's angle constants, the in-place shuffle and the 2D box `bbox2d`.
// Colours are glm::vec4 (r, g, b, a in 0..1), so lerp of colours is lerp of vec4.
#pragma once
#include "engine/device/random.hpp"
#include "engine/gfx/types.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace endfall::math {

// The stored values the game was tuned with, not full-precision pi.
inline constexpr float pi = 3.14159f;
inline constexpr float pi_x2 = 6.28318f;
inline constexpr float half_pi = 1.570795f;

// clamp((x - edge0) / max(1e-5, edge1 - edge0), 0, 1): equal or reversed edges never divide by zero.
float linstep(float edge0, float edge1, float x);
float pow(float v, float p);

float max(float a, float b);
std::int32_t max(std::int32_t a, std::int32_t b);
std::int64_t max(std::int64_t a, std::int64_t b);
float min(float a, float b);
std::int32_t min(std::int32_t a, std::int32_t b);
std::int64_t min(std::int64_t a, std::int64_t b);

// value - floor(value), in [0, 1) also for negatives (frac(-0.25) = 0.75).
float frac(float value);
// max(min_value, min(max_value, value)): min_value wins when the bounds are reversed.
float clamp(float value, float min_value, float max_value);
std::int32_t clamp(std::int32_t value, std::int32_t min_value, std::int32_t max_value);
float saturate(float value);

float sin(float radians);
float cos(float radians);

float squared_distance(glm::vec2 a, glm::vec2 b);
float distance(glm::vec2 a, glm::vec2 b);

// a0 + (b0 - a0) * clamp(f, 0, 1), component by component; there is no extrapolating form.
float lerp(float a0, float b0, float f);
glm::vec2 lerp(glm::vec2 a0, glm::vec2 b0, float f);
glm::vec4 lerp(const glm::vec4& a0, const glm::vec4& b0, float f);

// Fisher-Yates from the end with a fresh clock-seeded generator (never the shared one, so shuffling
// does not disturb seeded play). Lists of 0 or 1 element are left alone and draw nothing.
template <class T>
void shuffle(std::vector<T>& list)
{
    int n = static_cast<int>(list.size());
    if (n <= 1) return;
    engine::device::random_generator generator = engine::device::clock_seeded_random();
    while (n > 1) {
        const int k = generator.range(0, n);
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// An axis-aligned 2D box. Nothing keeps min <= max; a box made from one point has zero size until
// extended. Code that shares one box holds it by reference (or shared_ptr) and sees later changes.
struct bbox2d {
    glm::vec2 min{0};
    glm::vec2 max{0};

    bbox2d() = default;
    bbox2d(glm::vec2 in_min, glm::vec2 in_max) : min(in_min), max(in_max) {}
    bbox2d(float min_x, float min_y, float max_x, float max_y) : min(min_x, min_y), max(max_x, max_y) {}

    glm::vec2 center() const { return (min + max) / 2.0f; }
    void extend(glm::vec2 point);
    float size_x() const { return max.x - min.x; }
    float size_y() const { return max.y - min.y; }
    engine::gfx::rect get_rect() const { return {min.x, min.y, size_x(), size_y()}; }
};

} // namespace endfall::math

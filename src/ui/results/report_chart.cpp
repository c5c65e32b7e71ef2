// Lines, grid and marks of the report chart as quads.
#include "ui/results/report_chart.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace endfall {

namespace {

// A quad from a to b, `width` wide, in the graphic's own space.
void segment(const engine::ui::draw_context& context, glm::vec2 a, glm::vec2 b, float width, engine::gfx::color32 color)
{
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    if (length <= 0.0f) return;
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    // Each end reaches half a width past its point, so joined segments leave no notch.
    const glm::vec2 reach = along / length * (width * 0.5f);
    auto at = [&](glm::vec2 p) { return glm::vec2(context.world * glm::vec4(p, 0.0f, 1.0f)); };
    const engine::ui::ui_vertex quad[4] = {
        {at(a - reach - side), {0, 0}, color},
        {at(a - reach + side), {0, 1}, color},
        {at(b + reach + side), {1, 1}, color},
        {at(b + reach - side), {1, 0}, color},
    };
    context.out->add_quad(nullptr, context.clip, quad);
}

} // namespace

void report_chart::draw(const engine::ui::draw_context& context)
{
    const engine::ui::rect2& r = context.rect;
    auto place = [&](glm::vec2 p) { return r.min + glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f)) * r.size; };
    auto tinted = [&](glm::vec4 c) {
        c *= m_tint;
        c.a *= context.alpha * color.a;
        return engine::gfx::color32::from(c);
    };
    if (tinted(glm::vec4(1.0f)).a == 0) return;

    const auto grid = tinted(m_grid_color);
    for (int i = 0; i <= 4; ++i) {
        const float y = static_cast<float>(i) / 4.0f;
        segment(context, place({0, y}), place({1, y}), 2.0f, grid);
    }
    const auto mark = tinted(m_mark_color);
    for (float x : m_marks) segment(context, place({x, 0}), place({x, 0.06f}), 6.0f, mark);
    for (const series& s : m_series) {
        const auto c = tinted(s.color);
        for (std::size_t i = 1; i < s.points.size(); ++i)
            segment(context, place(s.points[i - 1]), place(s.points[i]), m_line_width, c);
    }
}

} // namespace endfall

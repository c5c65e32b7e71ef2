// The chart of the post-game report: lines of values between 0 and 1 over the game's days, with a
// faint grid and a mark at each node bought, drawn as quads by the UI's own draw pass.
#pragma once
#include "engine/ui/graphic.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace endfall {

class report_chart : public engine::ui::graphic {
public:
    struct series {
        glm::vec4 color{1.0f};
        std::vector<glm::vec2> points; // x and y in 0..1 of the chart, in order of x
    };
    std::vector<series> m_series;
    std::vector<float> m_marks; // x in 0..1
    glm::vec4 m_mark_color{1.0f, 0.62f, 0.2f, 0.55f};
    glm::vec4 m_grid_color{1.0f, 1.0f, 1.0f, 0.12f};
    float m_line_width = 6.0f; // canvas units

    void draw(const engine::ui::draw_context& context) override;
};

} // namespace endfall

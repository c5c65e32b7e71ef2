// An offscreen picture to render into (colour + depth): the camera image is one.
#pragma once
#include "engine/gfx/gpu_resource.hpp"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine::gfx {

class render_target : public gpu_resource {
public:
    render_target(int width, int height) : gpu_resource(resource_kind::render_target) { resize(width, height); }

    int width() const { return m_size.x; }
    int height() const { return m_size.y; }
    glm::ivec2 size() const { return m_size; }
    // The contents are undefined after a change of size.
    void resize(int width, int height)
    {
        const glm::ivec2 size(std::max(width, 1), std::max(height, 1));
        if (size == m_size) return;
        m_size = size;
        touch();
    }

private:
    glm::ivec2 m_size{0, 0};
};

} // namespace engine::gfx

// An offscreen picture to render into (colour + depth), or a stand-in for the screen itself: the
// camera image is drawn straight into the window's own framebuffer, so a frame costs no second
// full-screen image, its clear and the copy of it to the screen.
#pragma once
#include "engine/gfx/gpu_resource.hpp"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine::gfx {

class render_target : public gpu_resource {
public:
    render_target(int width, int height) : gpu_resource(resource_kind::render_target) { resize(width, height); }
    struct screen_tag {};
    // The screen: binding it binds the window's framebuffer; a copy of it to the screen is nothing.
    explicit render_target(screen_tag) : gpu_resource(resource_kind::render_target), m_screen(true) { resize(1, 1); }

    bool is_screen() const { return m_screen; }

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
    bool m_screen = false;
};

} // namespace engine::gfx

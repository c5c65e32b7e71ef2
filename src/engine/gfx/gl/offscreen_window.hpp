// A hidden window with a GL renderer for rendering without a screen: tests, tools and screenshots.
// Uses SDL's "offscreen" video driver (EGL on Mesa, no X server) unless SDL_VIDEODRIVER says otherwise.
#pragma once
#include "engine/gfx/gl/gl_renderer.hpp"

#include <glm/glm.hpp>

#include <memory>

namespace engine::gfx::gl {

class offscreen_window {
public:
    // Nothing (logged) when SDL video or a GL context cannot be started.
    static std::unique_ptr<offscreen_window> open(glm::ivec2 size, api preferred = api::core_3_3);
    ~offscreen_window();

    gfx::renderer& renderer() { return *m_renderer; }
    SDL_Window* window() const { return m_window; }

private:
    offscreen_window() = default;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<gfx::renderer> m_renderer;
};

} // namespace engine::gfx::gl

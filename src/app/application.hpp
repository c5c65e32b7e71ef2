// The frame driver: owns the game application and hands it every tick and render with its own
// frame counter and the engine's frame time. DOES NOT draw or simulate anything itself.
#pragma once
#include "app/base_application.hpp"

#include <cstdint>
#include <memory>

namespace endfall {

class canvas;

class application {
public:
    // The counters run 0 … limit inclusive, then start again at 0.
    static constexpr std::int32_t update_index_limit = 100000;
    static constexpr std::int32_t render_index_limit = 1000000000;
    static constexpr int target_frame_rate = 300;

    // Keeps the canvas (made by the entry behaviour, shared, not owned), makes the
    // endfall_application with it, switches vertical sync off and caps the frame rate at 300.
    explicit application(canvas* shared_canvas);
    // The same around a given game application (tests drive the counters through a recorder).
    application(canvas* shared_canvas, std::unique_ptr<base_application> game);

    void tick();
    void render(engine::gfx::render_target* source);
    void on_app_quit();

    base_application& game() const { return *m_game; }
    canvas* get_canvas() const { return m_canvas; }
    std::int32_t update_frame_index() const { return m_update_frame_index; }
    std::int32_t render_frame_index() const { return m_render_frame_index; }

    // The counter after `index`: 0 when index + 1 passes `limit`, else index + 1.
    static std::int32_t next_index(std::int32_t index, std::int32_t limit);

private:
    std::unique_ptr<base_application> m_game;
    canvas* m_canvas = nullptr;
    std::int32_t m_update_frame_index = 0;
    std::int32_t m_render_frame_index = 0;
};

} // namespace endfall

// The UI's two per-frame calls for the host: pointer input into the event system (before the
// world's updates) and the draw pass through the renderer (the frame's last drawing step).
// Also answers where a scripted tap on an object lands (the input script's locator).
#pragma once
#include "engine/input/input.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_renderer.hpp"

#include <memory>

namespace engine::gfx {
class renderer;
}

namespace engine::ui {

class ui_system {
public:
    explicit ui_system(scene::world& w);

    // Touches begin, move and end as pointers; a touch made by the mouse is the mouse pointer,
    // which also hovers while no button is held (once a mouse has been seen); the wheel scrolls
    // what is under the mouse; losing the window's focus ends every pointer without clicks.
    void process_input(const input::input_state& in);
    // Lays out and draws every canvas of the world; the screen size is the renderer's.
    void draw(gfx::renderer& r);
    // Lays out and fills the draw list without a renderer (headless runs, tests, benchmarks).
    const draw_list& build(glm::vec2 screen);
    // Whether the list of the last build differs from the one before it: its quads, their batches,
    // or what a batch's texture holds (a glyph atlas that grew). The first build is compared with an
    // empty list.
    bool last_build_changed() const { return m_changed; }
    // Draws the list of the last build as it is (the host builds first to learn whether anything
    // changed).
    void draw_built(gfx::renderer& r);

    event_system& events() { return m_events; }
    const draw_list& last_draw() const { return m_list; }

private:
    scene::world* m_world;
    event_system m_events;
    draw_list m_list;
    // The build before the last, kept to compare with (swapped with m_list, so no allocation once
    // both have grown), and the versions of the textures of each list's batches.
    draw_list m_previous;
    std::vector<std::uint64_t> m_versions;
    std::vector<std::uint64_t> m_previous_versions;
    bool m_changed = false;
    std::unique_ptr<ui_renderer> m_renderer; // made on the first draw, once resources are set
};

// Makes scripted taps on objects land on the centre of their rectangles (engine::input).
void install_object_locator();

} // namespace engine::ui

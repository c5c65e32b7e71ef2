// The UI draw pass: lays out every canvas and turns its graphics into a draw list, in draw order
// (canvases by sort order, then scene order; inside a canvas depth first in sibling order, so
// later siblings are on top). The host submits the list through the renderer as the frame's last
// step. DOES NOT touch GL itself.
#pragma once
#include "engine/ui/draw_list.hpp"

#include <functional>

namespace engine::scene {
class world;
class object;
} // namespace engine::scene

namespace engine::ui {

class graphic;
class canvas;

// Lays out every canvas of the world (its active objects).
void layout_all(const scene::world& w);

// Fills `out` (cleared first) with the quads of every active graphic.
void draw_ui(const scene::world& w, draw_list& out);

// What the passes know of a graphic they visit.
struct visited_graphic {
    graphic* target = nullptr;
    const rect2* clip = nullptr; // masks above it, intersected; null when none
    float alpha = 1.0f;          // group alpha
    bool blocks_raycasts = true;
    bool drawn = true; // false for a mask's hidden graphic: hit, not drawn
};

// Visits the graphics of active objects in draw order. Used by the draw pass and the hit test.
void for_each_graphic(const scene::world& w, const std::function<void(const visited_graphic&)>& visit);

// The canvases that are roots of a UI (a canvas not under another), in draw order.
std::vector<canvas*> root_canvases(const scene::world& w);
void root_canvases(const scene::world& w, std::vector<canvas*>& out); // `out` is cleared first

} // namespace engine::ui

// The screen the UI is laid out on: its size in pixels, its safe area, and how the canvas of
// reference resolution 1080x1920 scales onto it. DOES NOT open windows: the host reports the size.
//
// Scaling: the canvas keeps a portrait phone layout whole on any window. Its scale factor is the
// smaller of width / 1080 and height / 1920, and its size in canvas units is the screen divided by
// that factor, so it is never smaller than 1080x1920 in either direction: on a tall phone the canvas
// grows taller, on a desktop window it grows wider, and nothing of the reference layout is cut off.
// Panels anchored to the centre keep their designed size; stretched backdrops cover the whole window.
#pragma once
#include "engine/gfx/types.hpp"

#include <glm/vec2.hpp>

namespace engine::ui {

inline constexpr glm::vec2 reference_resolution{1080.0f, 1920.0f};

// x, y of the lower-left corner, then width and height, in screen pixels (y up).
using pixel_rect = gfx::rect;

struct screen_state {
    glm::vec2 size{1080.0f, 1920.0f};
    bool has_safe_area = false;
    pixel_rect safe_area; // meaningful when has_safe_area
};

// The process's screen (main thread only). The host sets the size every time the window changes;
// tests and the --safe-area option set the safe area. Without one, the safe area is the whole screen.
void set_screen_size(glm::vec2 pixels);
glm::vec2 screen_size();
void set_safe_area(pixel_rect area);
void clear_safe_area();
pixel_rect safe_area();

// Canvas units per screen pixel's inverse: screen pixels = canvas units * canvas_scale.
float canvas_scale(glm::vec2 screen);
// The canvas size in canvas units for a screen.
glm::vec2 canvas_size(glm::vec2 screen);

} // namespace engine::ui

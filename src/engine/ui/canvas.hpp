// The UI canvas (the component that makes an object the root of a screen-overlay UI) and group
// alpha. DOES NOT draw: draw_pass.hpp walks canvases and emits quads.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/ui/screen.hpp"

#include <cstdint>

namespace engine::scene {
class object;
}

namespace engine::ui {

// Marks a root object as a screen-overlay canvas: its rectangle is the whole screen, in canvas units
// of the 1080x1920 reference resolution scaled as screen.hpp describes. World space under it is
// screen pixels. Canvases draw in the order of their objects in the scene, later ones on top.
class canvas : public scene::component {
public:
    int sort_order = 0; // canvases with a higher order draw above, whatever their scene order
};

// Alpha for a whole subtree (multiplied down through nested groups), and whether the subtree
// takes part in hit tests and counts as interactable.
class canvas_group : public scene::component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;

    std::uint64_t m_fade = 0; // the running fade (fades.hpp), 0 for none
};

// Product of the alphas of every canvas group on the object and its ancestors.
float group_alpha(const scene::object& o);
// False when a canvas group on the object or an ancestor is not interactable.
bool groups_allow_interaction(const scene::object& o);
bool groups_block_raycasts(const scene::object& o);

} // namespace engine::ui

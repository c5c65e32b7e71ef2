// Rectangular masks: the descendants of a masked object are drawn and hit only inside its
// rectangle (the axis-aligned box of its corners on screen). The mask's own graphic is drawn
// unclipped when show_mask_graphic is set; drawn or not, it takes hits like any graphic.
#pragma once
#include "engine/scene/component.hpp"

namespace engine::ui {

class mask : public scene::component {
public:
    bool show_mask_graphic = true;
};

} // namespace engine::ui

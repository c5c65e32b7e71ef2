// A world with a UI canvas on a screen of chosen size, and helpers to build rectangles in it.
#pragma once
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

#include <gtest/gtest.h>

namespace ui_test {

using namespace engine;

class ui_fixture : public ::testing::Test {
protected:
    ui_fixture()
    {
        ui::register_components(scene::registry());
        ui::set_screen_size({1080, 1920});
        ui::clear_safe_area();
        root = &w.create("UI");
        root->add_component<ui::canvas>();
    }
    ~ui_fixture() override
    {
        w.destroy_all();
        w.end_frame();
        ui::set_screen_size({1080, 1920});
        ui::clear_safe_area();
    }

    // A rectangle with the given layout under `parent` (the canvas when null).
    scene::object& rect(std::string name, scene::object* parent, glm::vec2 anchor_min, glm::vec2 anchor_max,
                        glm::vec2 pivot, glm::vec2 position, glm::vec2 size_delta)
    {
        scene::object& o = w.create(std::move(name), parent ? parent : root);
        auto& r = o.add_component<ui::rect_transform>();
        r.anchor_min = anchor_min;
        r.anchor_max = anchor_max;
        r.pivot = pivot;
        r.anchored_position = position;
        r.size_delta = size_delta;
        return o;
    }
    // A centred rectangle of `size` at `position` with a white image.
    scene::object& box(std::string name, scene::object* parent, glm::vec2 position, glm::vec2 size)
    {
        scene::object& o =
            rect(std::move(name), parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
        o.add_component<ui::image>();
        return o;
    }

    scene::world w;
    scene::object* root = nullptr;
};

} // namespace ui_test

// A steady UI frame allocates nothing: input into the event system, the behaviours' updates, the
// window pass, layout, hit tests, the draw list of real windows, and playing template clips. This
// executable replaces the global operator new with a counting one, so it lives in a test folder of
// its own.
#include "app/game_types.hpp"
#include "core/localization.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/draw_pass.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/base_ui.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "support/counting_allocator.hpp"

namespace {

using namespace engine;

TEST(ui_allocations, a_steady_frame_of_real_windows_allocates_nothing)
{
    endfall::register_game_types();
    endfall::localization::set_language(endfall::localization::language_name::russian);
    scene::world w;
    w.make_current();
    ui::set_screen_size({540, 960});
    scene::object& root = w.create("UI");
    root.add_component<ui::canvas>();
    // The planet screen with a settings window over it, as a player sees them.
    scene::load_template(w, "ui/gathering", &root).set_active(true);
    scene::load_template(w, "ui/settings", &root).set_active(true);
    scene::load_template(w, "ui/news", &root).set_active(true);

    input::input_state in;
    in.set_screen({540, 960}, {540, 960});
    in.mouse_move({270, 400});
    ui::ui_system ui_pass(w);
    // The input layer's own frame start is not the UI's; it is left out of the count.
    long allocations = 0;
    auto frame = [&] {
        in.begin_frame();
        const long before = s_allocations;
        ui_pass.process_input(in); // the mouse hovers: a hit test and the hover chain every frame
        w.tick(1.0f / 60);
        endfall::base_ui::tick_windows(1.0f / 60);
        w.end_frame();
        ui_pass.build({540, 960});
        allocations += s_allocations - before;
    };
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_GT(ui_pass.last_draw().quad_count(), 100u);
    ASSERT_NE(ui_pass.events().hovered(ui::mouse_pointer), nullptr);

    allocations = 0;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(allocations, 0);
    w.destroy_all();
    w.end_frame();
}

// A looping template clip on each animated UI property, through a target path, drawn every frame.
TEST(ui_allocations, a_steady_frame_with_a_playing_ui_clip_allocates_nothing)
{
    scene::register_components(scene::registry());
    ui::register_components(scene::registry());
    const std::vector<std::pair<const char*, const char*>> tracks = {
        {"alpha", R"(<key time="0" value="0"/><key time="1" value="1"/>)"},
        {"color", R"(<key time="0" value="1 1 1 0" ease="out_quad"/><key time="1" value="1 0 0 1"/>)"},
        {"anchored_position", R"(<key time="0" value="0 0"/><key time="1" value="40 -20"/>)"},
        {"fill_amount", R"(<key time="0" value="0"/><key time="1" value="1"/>)"},
    };
    for (const auto& [property, keys] : tracks) {
        SCOPED_TRACE(property);
        scene::world w;
        w.make_current();
        ui::set_screen_size({540, 960});
        scene::object& root = w.create("UI");
        root.add_component<ui::canvas>();
        const std::string xml = std::string(R"(<object name="Toast"><rect_transform size_delta="600 120"/>
<canvas_group/><image/><animator default="pulse"><clip name="pulse" duration="1" loop="true">
<track target="Panel/Icon" property=")") +
                                property + "\">" + keys + R"(</track></clip></animator>
<object name="Panel"><rect_transform/><object name="Icon"><rect_transform size_delta="100 100"/>
<canvas_group/><image type="filled"/></object></object></object>)";
        scene::object& toast = scene::read_template(w, xml, "toast.xml", &root);
        scene::object& icon = *toast.find_path("Panel/Icon");
        ui::draw_list list;
        auto frame = [&] {
            w.tick(1.0f / 60);
            w.end_frame();
            ui::draw_ui(w, list);
        };
        for (int i = 0; i < 10; ++i) frame();
        const glm::vec4 colour_before = icon.get_component<ui::image>()->color;
        const float alpha_before = icon.get_component<ui::canvas_group>()->alpha;
        const long before = s_allocations;
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_EQ(s_allocations - before, 0);
        ASSERT_TRUE(toast.get_component<scene::animator>()->playing());
        // The clip did move something: the values after 30 more frames differ from before.
        const bool moved = icon.get_component<ui::image>()->color != colour_before ||
                           icon.get_component<ui::canvas_group>()->alpha != alpha_before ||
                           icon.get_component<ui::rect_transform>()->anchored_position != glm::vec2(0) ||
                           icon.get_component<ui::image>()->fill_amount < 1.0f;
        EXPECT_TRUE(moved);
        w.destroy_all();
        w.end_frame();
    }
}

} // namespace

// A steady UI frame allocates nothing: input into the event system, the behaviours' updates, the
// window pass, layout, hit tests and the draw list of real windows. This executable replaces the
// global operator new with a counting one, so it lives in a test folder of its own.
#include "core/localization.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/base_ui.hpp"
#include "ui/ui_components.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> s_allocations{0};
}

// The replacements pair malloc with free themselves; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++s_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// std::stable_sort asks for its buffer without exceptions.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++s_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

TEST(ui_allocations, a_steady_frame_of_real_windows_allocates_nothing)
{
    scene::register_components(scene::registry());
    ui::register_components(scene::registry());
    endfall::register_ui_components(scene::registry());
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
        const long before = s_allocations.load();
        ui_pass.process_input(in); // the mouse hovers: a hit test and the hover chain every frame
        w.tick(1.0f / 60);
        endfall::base_ui::tick_windows(1.0f / 60);
        w.end_frame();
        ui_pass.build({540, 960});
        allocations += s_allocations.load() - before;
    };
    for (int i = 0; i < 30; ++i)
        frame();
    ASSERT_GT(ui_pass.last_draw().quad_count(), 100u);
    ASSERT_NE(ui_pass.events().hovered(ui::mouse_pointer), nullptr);

    allocations = 0;
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(allocations, 0);
    w.destroy_all();
    w.end_frame();
}

} // namespace

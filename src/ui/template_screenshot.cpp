// One template through the real UI: template reader, layout, behaviours' first frames, draw pass,
// GL backend, read-back and PNG.
#include "ui/template_screenshot.hpp"

#include "core/localization.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/image.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/base_ui.hpp"

#include <cmath>

namespace endfall {

namespace {
// Neither light nor dark, so dark panels and white texts both show.
constexpr glm::vec4 k_background{0.36f, 0.39f, 0.43f, 1.0f};
} // namespace

int render_template_screenshot(const template_screenshot& request)
{
    const std::string path = "ui/" + request.template_name;
    if (request.template_name.empty() || !engine::res::is_valid_path(path)) {
        engine::log::error("--template: \"" + request.template_name + "\" is not a template name");
        return 1;
    }
    auto window = engine::gfx::gl::offscreen_window::open({request.width, request.height});
    if (!window) {
        engine::log::error("--screenshot: no offscreen GL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL)");
        return 1;
    }
    engine::gfx::renderer& renderer = window->renderer();

    try {
        localization::set_language(request.language.value_or(0));
    } catch (const std::exception& e) {
        engine::log::error(std::string("--lang: the texts cannot be read: ") + e.what());
        return 1;
    }
    engine::scene::world w;
    w.make_current();
    engine::ui::set_screen_size(glm::vec2(request.width, request.height));
    engine::scene::object& root = w.create("UI");
    root.add_component<engine::ui::canvas>();
    try {
        engine::scene::object& shown = engine::scene::load_template(w, path, &root);
        shown.set_active(true);
    } catch (const std::exception& e) {
        engine::log::error(e.what());
        return 1;
    }

    // Let starts, bound texts, delays and pop-ins settle, as a player would see the window.
    constexpr float step = 1.0f / 30.0f;
    for (float t = 0; t < request.seconds; t += step) {
        w.tick(step);
        base_ui::tick_windows(step);
        w.end_frame();
    }

    engine::ui::ui_system ui(w);
    renderer.set_target(nullptr);
    renderer.clear(k_background, true);
    ui.draw(renderer);
    const engine::gfx::image picture = renderer.read_pixels(nullptr);
    try {
        engine::gfx::write_png(request.output, picture, 3);
    } catch (const engine::device::file_error& e) {
        engine::log::error(e.what());
        return 1;
    }
    engine::log::info("template \"" + request.template_name + "\" written to " + request.output.string() + " (" +
                      std::to_string(ui.last_draw().quad_count()) + " quads in " +
                      std::to_string(ui.last_draw().batches.size()) + " batches)");
    return 0;
}

} // namespace endfall

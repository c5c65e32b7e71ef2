// One template through the real UI and the host's own frames: template reader, layout, behaviours'
// first frames and the window pass, draw pass, GL backend, read-back and PNG.
#include "ui/template_screenshot.hpp"

#include "core/localization.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/host/host.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "ui/base_ui.hpp"

#include <cmath>

namespace endfall {

namespace {

// Neither light nor dark, so dark panels and white texts both show.
constexpr glm::vec4 k_background{0.36f, 0.39f, 0.43f, 1.0f};
constexpr double k_frame_seconds = 1.0 / 30.0;

// The window pass the controller runs in the game, after every behaviour's update.
class window_pass : public engine::scene::behaviour {
public:
    void late_update(float dt) override { base_ui::tick_windows(dt); }
};

} // namespace

int render_template_screenshot(const template_screenshot& request)
{
    const std::string path = "ui/" + request.template_name;
    if (request.template_name.empty() || !engine::res::is_valid_path(path)) {
        engine::log::error("--template: \"" + request.template_name + "\" is not a template name");
        return 1;
    }
    try {
        localization::set_language(request.language.value_or(0));
    } catch (const std::exception& e) {
        engine::log::error(std::string("--lang: the texts cannot be read: ") + e.what());
        return 1;
    }

    // Let starts, bound texts, delays and pop-ins settle, as a player would see the window.
    engine::host::settings settings;
    settings.width = request.width;
    settings.height = request.height;
    settings.offscreen = true;
    settings.fixed_delta = k_frame_seconds;
    settings.frames = std::max<std::int64_t>(1, std::llround(request.seconds / k_frame_seconds));
    settings.screenshot = request.output;
    std::optional<engine::host::game_host> host;
    try {
        host.emplace(settings);
    } catch (const engine::host::window_error& error) {
        engine::log::error(std::string("--screenshot: no offscreen GL context: ") + error.what());
        return 1;
    }
    engine::scene::world& w = host->world();
    engine::ui::set_screen_size(glm::vec2(request.width, request.height));
    w.create("Camera").add_component<engine::gfx::camera_component>().m_background = k_background;
    engine::scene::object& root = w.create("UI");
    root.add_component<engine::ui::canvas>();
    root.add_component<window_pass>();
    try {
        engine::scene::object& shown = engine::scene::load_template(w, path, &root);
        shown.set_active(true);
    } catch (const std::exception& e) {
        engine::log::error(e.what());
        return 1;
    }
    if (host->run() != 0) return 1;
    engine::log::info("template \"" + request.template_name + "\" written to " + request.output.string() + " (" +
                      std::to_string(host->ui().last_draw().quad_count()) + " quads in " +
                      std::to_string(host->ui().last_draw().batches.size()) + " batches)");
    return 0;
}

} // namespace endfall

// Drawing a frame of the scene: the main camera renders every active mesh renderer into the camera
// image; the post-render step of the behaviours draws into it and copies it to the screen (the
// image is copied here when no behaviour did); the UI is drawn over the screen afterwards.
//
// The host's render stage, once per frame:
//   auto& image = frame.render_camera(world);      // camera image, sized to the screen
//   frame.post_render(world);                       // behaviours' on_render_image(image, screen)
//   renderer.set_target(nullptr); the UI pass over the screen (engine/ui/ui_renderer.hpp)
//   [renderer.read_pixels(nullptr) for a screenshot]; renderer.present();
#pragma once
#include "engine/gfx/render_target.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/gfx/scene_components.hpp"

namespace engine::scene {
class world;
}

namespace engine::gfx {

// The active camera of lowest depth (the first found among equals); null when there is none.
camera_component* main_camera(const scene::world& world);

// Clears `target` inside the camera's viewport and draws every active mesh renderer of the world
// through the camera, by their `order` (scene order among equals). Sets the globals
// "u_camera_position", "u_light_position" (xyz of the first active light, w 1; w 0 when none),
// "u_light_color" and "u_time" (the world's scaled time, seconds).
void render_world(renderer& r, const scene::world& world, const camera& cam, render_target& target);

// A digest of what the scene's picture depends on besides time: the screen's size, the main camera's
// settings and pose, each mesh renderer's activity, order, material and placement, and the lights.
// Two frames with the same digest draw the same picture but for what shaders animate by "u_time"
// (a material's parameters changed in place are not part of it).
std::uint64_t scene_digest(const scene::world& world, glm::ivec2 screen);

class frame_renderer {
public:
    explicit frame_renderer(renderer& r) : m_renderer(r) {}

    // The main camera's view of the world in the camera image (the screen itself, see
    // render_target), which is resized to the screen first. Without a camera the image is cleared to black. The image
    // stays the target, with the camera active, for the post-render step.
    render_target& render_camera(const scene::world& world);
    // The behaviours' post-render step (they get the camera image and the screen); when none of
    // them copied the image, it is copied to the screen here.
    void post_render(scene::world& world);

    render_target& camera_image() { return m_image; }

private:
    renderer& m_renderer;
    render_target m_image{render_target::screen_tag{}};
};

} // namespace engine::gfx

// The game application as the frame driver sees it: six operations, all doing nothing here.
// endfall_application is the one real game application.
#pragma once

namespace engine::gfx {
class render_target;
}

namespace endfall {

class base_application {
public:
    virtual ~base_application() = default;

    virtual void tick(int /*frame_index*/, float /*delta_time*/) {}
    // Draws into `destination`, the camera's image of this frame.
    virtual void render(int /*frame_index*/, engine::gfx::render_target* /*destination*/, float /*dt*/) {}
    virtual void start() {}
    virtual bool use_sounds() { return false; }
    virtual bool use_music() { return false; }
    // The last call before the process ends: the place to save.
    virtual void on_app_quit() {}
};

} // namespace endfall

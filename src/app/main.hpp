// The entry behaviour of the game, on the main camera: wakes the canvas, the frame driver and the
// game application, forwards every frame, every rendered image and the quit to them.
#pragma once
#include "app/application.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/registry.hpp"
#include "render/canvas.hpp"
#include "services/push_messaging.hpp"

#include <memory>
#include <string>

namespace endfall {

class main : public engine::scene::behaviour {
public:
    // As "main" with its field "topic", so the scene file can put it on the main camera.
    static void register_type(engine::scene::component_registry& registry);

    std::string topic = "test"; // the push-messaging topic

    application* get_application() const { return m_application.get(); }

    // The push-messaging handlers; the game does nothing with a message or a token.
    static void on_message_received(const void* sender, const push_message_event& message);
    static void on_token_received(const void* sender, const push_token_event& token);

    // Makes the canvas and the frame driver (and with it the game application), then starts the
    // game application, so the start menu is up before any online service is set up.
    void wake() override;
    // Checks the online services' dependencies and, when they are available, sets them up with
    // the push handlers and `topic` (the start menu is already up).
    void start() override;
    // Sleeps 1 ms, then ticks the frame driver.
    void update(float dt) override;
    // Sleeps 1 ms, lets the game application draw into `source`, then copies it to `destination`
    // (the screen when null).
    void on_render_image(engine::gfx::render_target* source, engine::gfx::render_target* destination) override;
    void on_application_quit() override;
    void on_destroy() override;

private:
    std::unique_ptr<canvas> m_canvas;
    std::unique_ptr<application> m_application;
};

} // namespace endfall

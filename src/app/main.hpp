// The entry behaviour of the game: wakes the frame driver and the game application, forwards every
// frame, every rendered image and the quit to them. One lives on the main camera for the whole run.
#pragma once
#include "app/application.hpp"

#include <memory>
#include <string>

namespace endfall {

class main {
public:
    std::string topic = "test"; // the push-messaging topic

    application* get_application() const { return m_application.get(); }

    // Makes the frame driver (and with it the game application), then starts the game application.
    void wake();
    void start();
    // Sleeps 1 ms, then ticks the frame driver.
    void update(float dt);
    // Sleeps 1 ms, lets the game application draw into `source`, then copies it to `destination`.
    void on_render_image(engine::gfx::render_texture* source, engine::gfx::render_texture* destination);
    void on_application_quit();

private:
    std::unique_ptr<application> m_application;
};

} // namespace endfall

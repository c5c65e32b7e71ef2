// The entry behaviour's callbacks.
#include "app/main.hpp"

#include "engine/gfx/renderer.hpp"
#include "services/services.hpp"
#include "sound/sounds.hpp"

#include <chrono>
#include <thread>

namespace endfall {

void main::register_type(engine::scene::component_registry& registry)
{
    if (!registry.find("main")) registry.add<main>("main").field("topic", &main::topic);
}

void main::wake()
{
    m_canvas = std::make_unique<canvas>();
    m_application = std::make_unique<application>(m_canvas.get());
    // The sound player asks the running game application before every effect.
    sounds::set_use_sounds([this] { return m_application->game().use_sounds(); });
    m_application->game().start();
}

void main::start()
{
    // Push messaging, analytics and the remote configuration with its lock keys; a failed
    // dependency check is logged there and the game plays on without them.
    services::start(services::check_dependencies(), topic, &main::on_message_received, &main::on_token_received);
}

void main::on_message_received(const void*, const push_message_event&)
{
}

void main::on_token_received(const void*, const push_token_event&)
{
}

void main::update(float)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_application->tick();
}

void main::on_render_image(engine::gfx::render_target* source, engine::gfx::render_target* destination)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_application->render(source);
    if (source) engine::gfx::renderer::current()->blit(*source, destination);
}

void main::on_application_quit()
{
    if (m_application) m_application->on_app_quit();
}

void main::on_destroy()
{
    if (m_application) sounds::set_use_sounds(nullptr);
}

} // namespace endfall

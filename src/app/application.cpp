// The frame driver's counters and forwarding.
#include "app/application.hpp"

#include "app/endfall_application.hpp"
#include "engine/device/log.hpp"
#include "engine/host/host.hpp"

#include <string>

namespace endfall {

// Hands ticks and renders to the owned game, each kind with a counter of its own. A counter moves
// on only after the game's call returns, so the first tick and the first render both get index 0.
// The first constructor merely builds the real game and delegates to the second.
application::application(canvas* shared_canvas)
    : application(shared_canvas, std::make_unique<endfall_application>(shared_canvas))
{
}

application::application(canvas* shared_canvas, std::unique_ptr<base_application> game)
    : m_game(std::move(game)), m_canvas(shared_canvas)
{
    engine::host::set_vsync_count(0);
    engine::host::set_target_frame_rate(target_frame_rate);
}

// With the limit 100000, index 99999 gives 100000 and index 100000 gives 0.
std::int32_t application::next_index(std::int32_t index, std::int32_t limit)
{
    // In 64 bits so that index + 1 cannot overflow, whatever index is.
    return static_cast<std::int64_t>(index) + 1 > limit ? 0 : index + 1;
}

void application::tick()
{
    m_game->tick(m_update_frame_index, engine::host::delta_time());
    m_update_frame_index = next_index(m_update_frame_index, update_index_limit);
}

void application::render(engine::gfx::render_target* source)
{
    m_game->render(m_render_frame_index, source, engine::host::delta_time());
    m_render_frame_index = next_index(m_render_frame_index, render_index_limit);
}

void application::on_app_quit()
{
    // Logged ahead of the game's own quit step.
    engine::log::info("quit after " + std::to_string(m_update_frame_index) + " updates and " +
                      std::to_string(m_render_frame_index) + " renders");
    m_game->on_app_quit();
}

} // namespace endfall

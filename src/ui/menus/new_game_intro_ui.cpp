// The intro's fade and its Continue button.
#include "ui/menus/new_game_intro_ui.hpp"

#include "app/endfall_application.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "ui/menus/window_controls.hpp"
#include "ui/window_content.hpp"

#include <algorithm>

namespace endfall {

// Shows a new game's intro and paces it by a clock of its own. The constructor takes the name and
// sky from the running game, if there is one, then makes the story transparent and hides Continue.
// Each tick adds dt to m_time and derives the text's opacity and the button's appearance from that
// sum, checking both handles before use.
new_game_intro_ui::new_game_intro_ui(endfall_application& app, std::function<void()> on_exit, std::string text_key)
    : base_ui("new_game_intro")
{
    m_continue_button = find_child("Adaptive/Continue");
    if (const game* running = app.m_game.get()) {
        bind_text(*this, "Adaptive/ScenarioName", running->m_scenario.localization_id.value_or(""));
        if (auto sky = first_sprite(running->m_scenario.story_background_texture.value_or("")))
            if (auto* image = find_child("Backdrop").get_component<engine::ui::image>()) image->sprite = std::move(sky);
    }
    bind_text(*this, "Adaptive/Lable", std::move(text_key));
    engine::ui::text& message = text_at(*this, "Adaptive/Lable");
    message.color.a = 0;
    m_message = message;
    m_continue_button->set_active(false);
    on_click(*this, "Adaptive/Continue", [this, on_exit = std::move(on_exit)] {
        const auto exit = on_exit; // the exit may destroy this window with the lambda in it
        destroy();
        if (exit) exit();
    });
    hide();
}

void new_game_intro_ui::tick_animations(float dt)
{
    base_ui::tick_animations(dt);
    if (!m_ui) return;
    m_time += dt;
    // With the default of 3 seconds, a time of 1.5 gives an alpha of 0.5, and the clamp holds it
    // at 1 afterwards.
    if (engine::ui::text* message = m_message.get())
        message->color.a = std::clamp(m_time / m_text_appearing_time, 0.0f, 1.0f);
    if (m_time >= m_time_before_continue)
        if (engine::scene::object* button = m_continue_button.get()) button->set_active(true);
}

} // namespace endfall

// The intro of a new game: the scenario's name over its sky, its story fading in over 3 seconds of
// window time, and Continue after 1 second.
#pragma once
#include "engine/scene/handle.hpp"
#include "ui/base_ui.hpp"

#include <functional>
#include <string>

namespace engine::ui {
class text;
}

namespace endfall {

class endfall_application;

class new_game_intro_ui : public base_ui {
public:
    // `text_key`: the localisation key of the story, so a language switch changes it too.
    new_game_intro_ui(endfall_application& app, std::function<void()> on_exit, std::string text_key);
    void tick_animations(float dt) override;

    engine::scene::handle<engine::scene::object> m_continue_button;
    engine::scene::handle<engine::ui::text> m_message;
    float m_time = 0;
    float m_text_appearing_time = 3;
    float m_time_before_continue = 1;
};

} // namespace endfall

// The yes/no windows' answers.
#include "ui/menus/warning_ui.hpp"

namespace endfall {

namespace {

// The question's panel as tall as its text, which the quit question replaces.
void fit_question(base_ui& window)
{
    fit_text_height(text_at(window, "Window/Text"), 600);
    fit_panel_to_content(window.find_child("Window"), 50, 60);
}

} // namespace

new_game_warning_ui::new_game_warning_ui(std::function<void(bool)> on_answer)
    : base_ui("new_game_warning"), m_on_answer(std::move(on_answer))
{
    m_scaling_rect = find_child("Window");
    on_click(*this, "Window/Yes", [this] { answer(true); });
    on_click(*this, "Window/No", [this] { answer(false); });
    on_backdrop_release(*this, [this] { answer(false); });
    hide();
}

void new_game_warning_ui::answer(bool yes)
{
    // The answer may destroy the opener and with it this window: nothing of it is used after.
    const auto on_answer = m_on_answer;
    destroy();
    if (on_answer) on_answer(yes);
}

go_to_main_menu_warning_ui::go_to_main_menu_warning_ui(std::function<void(int)> on_answer)
    : base_ui("go_to_main_menu_warning"), m_on_answer(std::move(on_answer))
{
    m_scaling_rect = find_child("Window");
    fit_question(*this);
    on_click(*this, "Window/Yes", [this] { answer(1); });
    on_click(*this, "Window/No", [this] { answer(0); });
    on_backdrop_release(*this, [this] { answer(0); });
    hide();
}

void go_to_main_menu_warning_ui::answer(int value)
{
    const auto on_answer = m_on_answer;
    destroy();
    if (on_answer) on_answer(value);
}

quit_warning_ui::quit_warning_ui(std::function<void(int)> on_answer) : go_to_main_menu_warning_ui(std::move(on_answer))
{
    bind_text(*this, "Window/Header/Title", "QUIT_TITLE");
    bind_text(*this, "Window/Text", "QUIT_MESSAGE");
    fit_question(*this);
}

} // namespace endfall

// The yes/no windows: starting a new game over a saved one, leaving a running game, and quitting
// the game from the start menu (the leave-game template with its own texts).
#pragma once
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>

namespace endfall {

// Yes answers true; No and a release on the backdrop answer false. Each answer destroys the window.
class new_game_warning_ui : public base_ui, public escape_closable {
public:
    explicit new_game_warning_ui(std::function<void(bool)> on_answer);
    void close_by_escape() override { answer(false); }

private:
    void answer(bool yes);
    std::function<void(bool)> m_on_answer;
};

// Yes answers 1; No and a release on the backdrop answer 0.
class go_to_main_menu_warning_ui : public base_ui, public escape_closable {
public:
    explicit go_to_main_menu_warning_ui(std::function<void(int)> on_answer);
    void close_by_escape() override { answer(0); }

protected:
    void answer(int value);

private:
    std::function<void(int)> m_on_answer;
};

// "Quit the game?" on the same template; its answer 1 quits.
class quit_warning_ui : public go_to_main_menu_warning_ui {
public:
    explicit quit_warning_ui(std::function<void(int)> on_answer);
};

} // namespace endfall

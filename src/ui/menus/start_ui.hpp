// The start menu: New, Continue (only with a readable saved game), Settings, About, and Erase
// (only in a debug build of the controller).
#pragma once
#include "ui/base_ui.hpp"

#include <functional>

namespace endfall {

class endfall_application;
class about_developers_ui;

class start_ui : public base_ui {
public:
    using action = std::function<void()>;
    // `can_continue`: whether a playable saved game is there (the controller checks the file).
    start_ui(endfall_application& app, bool can_continue, action on_new, action on_continue, action on_settings,
             action on_erase, action on_how_to_play);
    ~start_ui() override;

private:
    endfall_application& m_app;
    std::unique_ptr<about_developers_ui> m_about;
};

} // namespace endfall

// The window that announces an achievement just earned by buying a node; its opener shows it.
#pragma once
#include "ui/base_ui.hpp"

#include <memory>
#include <string>

namespace engine::gfx {
struct sprite;
}

namespace endfall {

class endfall_application;

class new_achievement_ui : public base_ui {
public:
    // `message_localized` is the achievement's text, already looked up; `app` is not used.
    new_achievement_ui(endfall_application* app, std::shared_ptr<const engine::gfx::sprite> achievement_sprite,
                       const std::string& message_localized);
};

} // namespace endfall

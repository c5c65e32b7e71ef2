// The new-achievement window.
#include "ui/achievements/new_achievement_ui.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"

namespace endfall {

// Fills a copy of its window template with the given text and picture, then leaves it hidden until
// show() is called.
new_achievement_ui::new_achievement_ui(endfall_application*,
                                       std::shared_ptr<const engine::gfx::sprite> achievement_sprite,
                                       const std::string& message_localized)
    : base_ui("new_achievement")
{
    // Gives destroy() a panel to shrink, so Close pops the window out over later window passes
    // instead of removing it at once.
    m_scaling_rect = find_child("Window");
    if (auto* t = find_child("Window/AchievementName").get_component<engine::ui::text>()) t->value = message_localized;
    if (auto* image = find_child("Window/AchievementSprite").get_component<engine::ui::image>())
        image->sprite = std::move(achievement_sprite);
    if (auto* close = find_child("Window/Close").get_component<engine::ui::button>())
        close->add_listener([this] { destroy(); });
    hide();
}

} // namespace endfall

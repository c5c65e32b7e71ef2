// The newly-opened-scenario window.
#include "ui/scenarios/opened_scenario_ui.hpp"

#include "core/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "services/analytics.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/window_content.hpp"

namespace endfall {

opened_scenario_ui::opened_scenario_ui(const scenario& opened, std::function<void()> on_exit)
    : base_ui("opened_scenario"), m_on_exit(std::move(on_exit))
{
    analytics::log_event("unlock", "scenario", to_lower_case(opened.name.value_or("")));
    m_scaling_rect = find_child("Window");
    if (auto* t = find_child("Window/ScenarioName").get_component<engine::ui::text>())
        t->value = localization::localize(opened.localization_id.value_or(""));
    if (auto picture = first_sprite(opened.icon_sprite.value_or("")))
        if (auto* image = find_child("Window/Image").get_component<engine::ui::image>()) image->sprite = picture;
    if (auto sky = first_sprite(opened.story_background_texture.value_or("")))
        if (auto* image = find_child("Window/Sky").get_component<engine::ui::image>()) image->sprite = sky;
    if (auto* close_button = find_child("Window/Close").get_component<engine::ui::button>())
        close_button->add_listener([this] { close(); });
    if (auto* backdrop = m_ui->get_component<pointer_handler_helper>())
        backdrop->m_OnPointerUp = [this](engine::ui::pointer_event&) { close(); };
    hide();
}

void opened_scenario_ui::close()
{
    if (m_destroy_requested || destroyed()) return;
    // The opener hears of it in the same frame, before the window has shrunk; the callback is
    // called last, from a copy, because the opener may drop this window in it.
    const auto on_exit = m_on_exit;
    destroy();
    if (on_exit) on_exit();
}

} // namespace endfall

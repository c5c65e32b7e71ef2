// The scenario list's entries from the catalogue.
#include "ui/scenarios/scenarios_ui.hpp"

#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/scenario.hpp"

namespace endfall {

scenarios_ui::scenarios_ui(endfall_application&, std::function<void(int)> on_new_game_by_index,
                           std::function<void()> on_back, std::function<void()> on_leaderboard)
    : base_ui("scenarios"), m_on_back(std::move(on_back))
{
    engine::scene::object& content = find_child("Adaptive/ScrollView/Viewport/Content");
    engine::scene::object& pattern = find_child("Adaptive/ScrollView/Viewport/Content/Entry");
    const scenarios catalogue = scenarios::load();
    engine::scene::world& w = m_ui->owner_world();
    pattern.set_active(false);
    for (std::size_t i = 0; i < catalogue.m_scenarios.size(); ++i) {
        const scenario& s = catalogue.m_scenarios[i];
        engine::scene::object& entry = w.copy(pattern, &content);
        entry.set_name(s.name.value_or("scenario" + std::to_string(i)));
        if (auto* rect = entry.get_component<engine::ui::rect_transform>())
            rect->anchored_position.y = -entry_spacing * static_cast<float>(i);
        entry.set_active(true);
        const std::string path = "Adaptive/ScrollView/Viewport/Content/" + entry.name();
        bind_text(*this, path + "/ScenarioName", s.localization_id.value_or(""));
        set_text(*this, path + "/BestTime", "");
        if (s.icon_sprite)
            if (auto* picture = find_child(path + "/Image").get_component<engine::ui::image>())
                picture->sprite = engine::gfx::load_sprite(*s.icon_sprite);
        const int index = static_cast<int>(i);
        on_click(*this, path, [on_new_game_by_index, index] {
            if (on_new_game_by_index) on_new_game_by_index(index);
        });
    }
    if (auto* rect = content.get_component<engine::ui::rect_transform>())
        rect->size_delta.y = entry_spacing * static_cast<float>(catalogue.m_scenarios.size());
    on_click(*this, "Adaptive/Back", [this] { close_by_escape(); });
    on_click(*this, "Adaptive/Ranks", [on_leaderboard] {
        if (on_leaderboard) on_leaderboard();
    });
    hide();
}

void scenarios_ui::close_by_escape()
{
    const auto on_back = m_on_back;
    if (on_back) on_back();
}

} // namespace endfall

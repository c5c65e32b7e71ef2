// The news list's rows.
#include "screens/planet/news_ui.hpp"

#include "core/localization.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/game.hpp"

#include <algorithm>

namespace endfall {

news_ui::news_ui(const game& running, std::function<void()> on_exit)
    : planet_window("news", std::move(on_exit), close_order::destroy_then_exit, "Window/Header/Close", true)
{
    engine::scene::object& content = find_child("Window/ScrollView/Viewport/Content");
    engine::scene::object& entry = find_child("Window/ScrollView/Viewport/Content/Entry");
    engine::scene::world& world = content.owner_world();
    auto* entry_rect = entry.get_component<engine::ui::rect_transform>();
    const float row_height = entry_rect ? entry_rect->size_delta.y : 200.0f;
    const float top = entry_rect ? entry_rect->anchored_position.y : 0.0f;

    // There is no layout group: the rows are stacked here, each as tall as its text needs.
    float y = top;
    const auto& shown = running.get_game_data().m_showen_news;
    for (auto item = shown.rbegin(); item != shown.rend(); ++item) {
        engine::scene::object& row = world.copy(entry, &content);
        float height = row_height;
        if (engine::scene::object* text_object = row.find("Text"))
            if (auto* text = text_object->get_component<engine::ui::text>()) {
                // Built by appending: GCC 12 at -O3 sees a false overlap in "\n" + text.
                std::string& line = text->value;
                line.assign(1, '\n');
                line += localization::text(item->message);
                line += '\n';
                if (auto* rect = row.get_component<engine::ui::rect_transform>()) {
                    rect->apply_layout();
                    height = std::max(row_height, text->preferred_height());
                }
            }
        if (auto* rect = row.get_component<engine::ui::rect_transform>()) {
            rect->anchored_position.y = y;
            rect->size_delta.y = height;
        }
        y -= height;
    }
    world.destroy(entry);
    if (auto* rect = content.get_component<engine::ui::rect_transform>()) rect->size_delta.y = top - y;
    // The panel as tall as its rows, at most as the template has it; beyond that the rows scroll.
    constexpr float header_and_margins = 250, shortest = 560;
    if (auto* panel = find_child("Window").get_component<engine::ui::rect_transform>())
        panel->size_delta.y =
            std::clamp(header_and_margins + top - y, shortest, std::max(shortest, panel->size_delta.y));
}

} // namespace endfall

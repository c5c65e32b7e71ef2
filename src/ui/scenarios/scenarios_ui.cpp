// The scenario list's entries from the catalogue and the windows it opens.
#include "ui/scenarios/scenarios_ui.hpp"

#include "app/achievements.hpp"
#include "app/endfall_application.hpp"
#include "core/localization.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/scenario.hpp"
#include "ui/achievements/achievements_ui.hpp"
#include "ui/results/ranks_ui.hpp"
#include "ui/scenarios/scenario_windows.hpp"
#include "ui/window_content.hpp"

#include <algorithm>

namespace endfall {

std::string best_time_text(const endfall_application& app, const std::string& scenario_name)
{
    const application_data::record* best = app.m_state.find_record(scenario_name, 1);
    if (!best) return "";
    return localization::localize("BEST_RESULT_IS") + " " + duration_text(static_cast<int>(best->days));
}

scenarios_ui::scenarios_ui(endfall_application& app, std::function<void(int)> on_new_game_by_index,
                           std::function<void()> on_back, std::function<void()>)
    : base_ui("scenarios"), m_application(app), m_on_back(std::move(on_back))
{
    engine::scene::object& content = find_child("Adaptive/ScrollView/Viewport/Content");
    engine::scene::object& pattern = find_child("Adaptive/ScrollView/Viewport/Content/Entry");
    const scenarios catalogue = scenarios::load();
    const std::size_t all_achievements = achievements::get_achievements().size();
    const std::size_t reached = achievements::get_unlocked_achievements(app.m_state).size();
    const std::string completion =
        format_one(localization::text("COMPLETED_ON"), std::to_string(completion_percent(reached, all_achievements)));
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
        set_text(*this, path + "/BestTime", best_time_text(app, s.name.value_or("")));
        // Filled but not shown: the share of achievements is the same for every scenario.
        set_text(*this, path + "/Completion", completion);
        engine::ui::text& completion_text = text_at(*this, path + "/Completion");
        completion_text.owner().set_active(false);
        m_scenario_completions.emplace_back(completion_text);
        if (auto picture = first_sprite(s.icon_sprite.value_or("")))
            if (auto* image = find_child(path + "/Image").get_component<engine::ui::image>()) image->sprite = picture;

        const bool available = app.is_scenario_unlocked(s);
        engine::scene::object& lock = find_child(path + "/LockPanel");
        lock.set_active(!available);
        if (engine::scene::object* lock_button = lock.find("Button")) {
            lock_button->set_active(!available);
            if (!available)
                on_click(*this, path + "/LockPanel/Button", [this, s] {
                    open([this, s] { return std::make_unique<locked_scenario_ui>(m_application, s); });
                });
        }
        const int index = static_cast<int>(i);
        on_click(*this, path, [this, s, index, on_new_game_by_index] {
            open([this, s, index, on_new_game_by_index] {
                return std::make_unique<selected_scenario_ui>(
                    m_application,
                    [on_new_game_by_index, index] {
                        if (on_new_game_by_index) on_new_game_by_index(index);
                    },
                    s, index);
            });
        });
    }
    w.destroy(pattern);
    if (auto* rect = content.get_component<engine::ui::rect_transform>())
        rect->size_delta.y = entry_spacing * static_cast<float>(catalogue.m_scenarios.size());
    on_click(*this, "Adaptive/Back", [this] { close_by_escape(); });
    on_click(*this, "Adaptive/Ranks", [this] {
        open([this] {
            return std::make_unique<ranks_ui>(
                m_application, [] {}, 0);
        });
    });
    on_click(*this, "Adaptive/Achievements",
             [this] { open([this] { return std::make_unique<achievements_ui>(m_application); }); });
    hide();
}

scenarios_ui::~scenarios_ui() = default;

void scenarios_ui::open(const std::function<std::unique_ptr<base_ui>()>& make)
{
    std::erase_if(m_opened, [](const std::unique_ptr<base_ui>& w) { return w->destroyed(); });
    try {
        std::unique_ptr<base_ui> window = make();
        window->show(false);
        m_opened.push_back(std::move(window));
    } catch (const ui_error& error) {
        log_window_error(error); // broken content: the list stays usable
    }
}

void scenarios_ui::refresh_completions(endfall_application&)
{
    for (const auto& text : m_scenario_completions)
        if (text) text->value.clear();
}

void scenarios_ui::close_by_escape()
{
    const auto on_back = m_on_back;
    if (on_back) on_back();
}

} // namespace endfall

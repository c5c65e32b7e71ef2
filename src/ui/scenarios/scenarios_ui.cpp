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

// Builds the scrolling list of scenario cards by copying one template entry per catalogue
// scenario, then places the cards in a grid that follows the viewport's size. Clicking a card or
// its lock goes through open(), which makes the child window, shows it and keeps it alive. The
// grid is worked out by a free function that touches no scene objects, and lay_out_cards() turns
// its result into rectangles, first from the constructor and then from every animation tick, doing
// nothing while the size is unchanged.
std::string best_time_text(const endfall_application& app, const std::string& scenario_name)
{
    // Level 1 is the one records_ui writes to "Window/NormalTime"; records at other levels don't
    // count here.
    const application_data::record* best = app.m_state.find_record(scenario_name, 1);
    // The constructor tests for this empty text to decide whether the name may take over the
    // space.
    if (!best) return "";
    return localization::localize("BEST_RESULT_IS") + " " + duration_text(static_cast<int>(best->days));
}

// Takes the unlock state and best times as they are now; the cards are built once, here. The last
// callback is accepted but not used.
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
    // The pattern lies among the cards until the loop is done, so it is switched off, and each
    // copy is switched on again by itself.
    pattern.set_active(false);
    for (std::size_t i = 0; i < catalogue.m_scenarios.size(); ++i) {
        const scenario& s = catalogue.m_scenarios[i];
        engine::scene::object& entry = w.copy(pattern, &content);
        // The name becomes part of the path by which the card's pieces are found below, so it has
        // to be unique within the content. A nameless third scenario is called "scenario2".
        entry.set_name(s.name.value_or("scenario" + std::to_string(i)));
        entry.set_active(true);
        // Kept in catalogue order, since lay_out_cards() pairs card i with centre i.
        m_cards.emplace_back(entry);
        const std::string path = "Adaptive/ScrollView/Viewport/Content/" + entry.name();
        bind_text(*this, path + "/ScenarioName", s.localization_id.value_or(""));
        const std::string best = best_time_text(app, s.name.value_or(""));
        set_text(*this, path + "/BestTime", best);
        // Without a result the name takes the card's whole lower band.
        auto* name = find_child(path + "/ScenarioName").get_component<engine::ui::rect_transform>();
        auto* best_rect = find_child(path + "/BestTime").get_component<engine::ui::rect_transform>();
        // Lowers the bottom anchor of the name to that of the empty best time text.
        if (best.empty() && name && best_rect) name->anchor_min.y = best_rect->anchor_min.y;
        // Filled but not shown: the share of achievements is the same for every scenario.
        set_text(*this, path + "/Completion", completion);
        engine::ui::text& completion_text = text_at(*this, path + "/Completion");
        completion_text.owner().set_active(false);
        m_scenario_completions.emplace_back(completion_text);
        if (auto picture = first_sprite(s.icon_sprite.value_or("")))
            if (auto* image = find_child(path + "/Image").get_component<engine::ui::image>()) image->sprite = picture;
        if (auto backdrop = first_sprite(s.story_background_texture.value_or("")))
            if (auto* image = find_child(path + "/Backdrop").get_component<engine::ui::image>())
                image->sprite = backdrop;

        const bool available = app.is_scenario_unlocked(s);
        engine::scene::object& lock = find_child(path + "/LockPanel");
        lock.set_active(!available);
        if (engine::scene::object* lock_button = lock.find("Button")) {
            lock_button->set_active(!available);
            // The listener takes a copy of the scenario, as the catalogue is local and gone by the
            // time of a click.
            if (!available)
                on_click(*this, path + "/LockPanel/Button", [this, s] {
                    open([this, s] { return std::make_unique<locked_scenario_ui>(m_application, s); });
                });
        }
        // The catalogue position is what on_new_game_by_index receives once Play is pressed in the
        // window opened here.
        const int index = static_cast<int>(i);
        on_click(*this, path, [this, s, index, on_new_game_by_index] {
            // The window is built inside open() and not here, so that an error thrown by its
            // constructor is caught there.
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
    // Only after the last copy has been taken. The pattern was never added to m_cards, so the
    // layout doesn't count it.
    w.destroy(pattern);
    m_content = content;
    m_viewport = find_child("Adaptive/ScrollView/Viewport").get_component<engine::ui::rect_transform>();
    // Needs m_cards, m_content and m_viewport to be set; without the last two it would return at
    // once.
    lay_out_cards();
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

// Returns card size, centres and content height for `count` cards, with y measured down from the
// top. For 4 cards in 1000 x 800, four columns would be 223 wide, too narrow, so two columns of
// 482 are used. The two rows could be 382 high, which is raised to 530.2 by the proportions, and
// the grid becomes 1096.4 high and scrolls. The first centre is (241, 265.1).
card_grid lay_out_card_grid(glm::vec2 area, std::size_t count)
{
    constexpr float gap = 36, min_width = 400, max_width = 640;
    card_grid grid;
    // The centres stay empty here, so the caller moves no card.
    if (count == 0 || area.x <= 0 || area.y <= 0) return grid;
    // All in one row when they fit, else two rows, else two columns, else one: four cards never
    // stand three and one.
    const auto width_for = [&](std::size_t columns) {
        return (area.x - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    };
    // Remains 1 when no candidate reaches min_width: in an area 800 wide two columns would be 382
    // each, so there is one, capped at 640 with 80 free on either side.
    std::size_t columns = 1;
    // Tried from most columns to fewest, and the first that fits wins: five cards try 5, then 3,
    // then 2.
    for (const std::size_t c : {count, (count + 1) / 2, std::size_t{2}})
        if (c >= 1 && width_for(c) >= min_width) {
            columns = c;
            break;
        }
    // Rounds up, so five cards in three columns take two rows.
    const std::size_t rows = (count + columns - 1) / columns;
    const float width = std::min(width_for(columns), max_width);
    // As tall as the rows can be in the area, within the proportions of a card; a screen too
    // short for that scrolls.
    const float fitting = (area.y - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    const float height = std::clamp(fitting, width * 1.1f, width * 1.6f);
    grid.columns = columns;
    grid.card = {width, height};
    const float grid_width = width * static_cast<float>(columns) + gap * static_cast<float>(columns - 1);
    const float grid_height = height * static_cast<float>(rows) + gap * static_cast<float>(rows - 1);
    // Never less than the area, so that a grid shorter than the viewport can be centred in it by
    // `top` below.
    grid.height = std::max(grid_height, area.y);
    const float left = (area.x - grid_width) / 2;
    const float top = (grid.height - grid_height) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const auto column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        // Rows fill from the left, and a last row that isn't full is not centred: of five cards in
        // three columns, card 4 goes to column 1, row 1.
        grid.centres.emplace_back(left + column * (width + gap) + width / 2, top + row * (height + gap) + height / 2);
    }
    return grid;
}

void scenarios_ui::lay_out_cards()
{
    // Both are handles whose objects may be gone, so they are fetched anew on every call.
    engine::ui::rect_transform* viewport = m_viewport.get();
    engine::scene::object* content = m_content.get();
    if (!viewport || !content) return;
    const glm::vec2 area = viewport->size();
    // Makes the call on every frame cheap. It also means that a card added after the first layout
    // would not be placed until the size changes.
    if (area == m_laid_out_for) return;
    m_laid_out_for = area;
    const card_grid grid = lay_out_card_grid(area, m_cards.size());
    for (std::size_t i = 0; i < m_cards.size() && i < grid.centres.size(); ++i)
        if (engine::scene::object* card = m_cards[i].get())
            if (auto* rect = card->get_component<engine::ui::rect_transform>()) {
                // Both anchors sit on the content's top left corner, so position and size are
                // plain distances from there. Scene y points up while the grid's points down,
                // hence the minus: a centre at (241, 265.1) is placed at (241, -265.1).
                rect->anchor_min = rect->anchor_max = {0, 1};
                rect->pivot = {0.5f, 0.5f};
                rect->anchored_position = {grid.centres[i].x, -grid.centres[i].y};
                rect->size_delta = grid.card;
            }
    // Only the height is set; it gives the scroll view its range.
    if (auto* rect = content->get_component<engine::ui::rect_transform>()) rect->size_delta.y = grid.height;
}

void scenarios_ui::tick_animations(float dt)
{
    base_ui::tick_animations(dt);
    lay_out_cards(); // the window may have turned or been resized since the last frame
}

// Takes a factory instead of a finished window, so that construction happens inside the try block.
// If making or showing fails with a ui_error, nothing is added to m_opened; other exceptions pass
// through.
void scenarios_ui::open(const std::function<std::unique_ptr<base_ui>()>& make)
{
    // Closed windows are released here, at the next opening, and not from within their own click
    // handlers, which would still be running.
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
    // A handle whose text is gone tests false and is skipped.
    for (const auto& text : m_scenario_completions)
        if (text) text->value.clear();
}

void scenarios_ui::close_by_escape()
{
    // Called from a copy, since the callback may drop this list and m_on_back with it. The list
    // doesn't destroy itself; leaving is up to the callback.
    const auto on_back = m_on_back;
    if (on_back) on_back();
}

} // namespace endfall

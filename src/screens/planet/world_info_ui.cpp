// The world information's texts.
#include "screens/planet/world_info_ui.hpp"

#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/evolving_tree.hpp"
#include "model/game.hpp"

#include <algorithm>

namespace endfall {

namespace {

// Fills the window with a snapshot of the running game: the constructor reads each figure once and
// writes it to a text found by its path in the template. The bought escape nodes come in as a
// ready list, which activated_escape_node_ids collects from a tree beforehand. The constructor
// switches the escape lines on or off before it sizes the window, because the height is measured
// from the lines still active. A path without a text component throws ui_error, so a template that
// does not fit stops construction.
engine::ui::text& text_of(const base_ui& window, std::string_view path)
{
    auto* text = window.find_child(path).get_component<engine::ui::text>();
    if (!text) throw ui_error("window template \"world_info\": \"" + std::string(path) + "\" has no text");
    return *text;
}

} // namespace

std::vector<std::string> activated_escape_node_ids(const game& running, const serialize::evolving_tree& tree)
{
    // The tree supplies only type and id; whether a node is bought is asked of the game by that
    // id. The type is tested first, so other nodes never reach the lookup.
    std::vector<std::string> ids;
    serialize::for_each_node(tree.m_roots, [&](const serialize::tree_node& node) {
        if (node.m_type == serialize::tree_node_type::escape &&
            running.get_node_state(state::locked, node.m_loc_desc) == state::activated)
            ids.push_back(node.m_loc_desc);
    });
    return ids;
}

const char* world_info_ui::difficulty_key(int level)
{
    if (level == 0) return "DIFFICULTY_EASY";
    if (level == 1) return "DIFFICULTY_MEDIUM";
    return "DIFFICULTY_HARD";
}

world_info_ui::world_info_ui(const game& running, const std::vector<std::string>& escape_node_ids,
                             std::function<void()> on_exit)
    : planet_window("world_info", std::move(on_exit), close_order::destroy_then_exit, "Window/Header/Close", true)
{
    const game_data& data = running.get_game_data();
    // The scenario's id is optional; value_or gives localize an empty key when there is none.
    text_of(*this, "Window/ScenarioPanel/Text").value =
        localization::localize(running.m_scenario.localization_id.value_or(""));
    engine::ui::text& difficulty = text_of(*this, "Window/DifficultyPanel/Text");
    difficulty.value = localization::localize(difficulty_key(data.m_difficulty_level));
    // The template's text helper refreshes its own key every frame: it gets this game's key.
    if (auto* helper = find_child("Window/DifficultyPanel/Text").get_component<localized_text_helper>())
        helper->m_localization_id = difficulty_key(data.m_difficulty_level);
    // The cast cuts off any fraction instead of rounding: 12.9 days would read 12.
    text_of(*this, "Window/DaysPanel/Text").value = std::to_string(static_cast<std::int64_t>(data.m_days));
    // The dead are not read but derived: 1000 people at the start and 400 now give 600.
    text_of(*this, "Window/DiedPanel/Text").value =
        helpers::add_spaces(std::to_string(data.m_initial_population - data.m_population));
    text_of(*this, "Window/PopulationPanel/Text").value = helpers::add_spaces(std::to_string(data.m_population));
    int day = 0, month = 0, year = 0;
    running.current_date(day, month, year);
    // Day and month in two digits, as the planet screen's date shows them.
    auto two_digits = [](int v) {
        std::string digits = std::to_string(v);
        // Only 0 to 9 get a zero: 7 becomes "07", 12 stays, and a negative number is left alone.
        if (v >= 0 && v < 10) digits.insert(digits.begin(), '0');
        return digits;
    };
    text_of(*this, "Window/DatePanel/DD").value = two_digits(day);
    text_of(*this, "Window/DatePanel/MM").value = two_digits(month);
    text_of(*this, "Window/DatePanel/YY").value = std::to_string(year);
    text_of(*this, "Window/EscapePanel/Text").value = running.escape_percentage_lable();

    const bool started = !escape_node_ids.empty();
    find_child("Window/EscapePanel/Escape0").set_active(started);
    find_child("Window/EscapePanel/EscapeNotStarted").set_active(!started);
    // With one countermeasure there is no second line, and no "+" before it.
    const bool second = escape_node_ids.size() > 1;
    find_child("Window/EscapePanel/Plus").set_active(second);
    find_child("Window/EscapePanel/Escape1").set_active(second);
    // Only the first two ids have a line; a third or later one is not shown.
    if (started) text_of(*this, "Window/EscapePanel/Escape0").value = localization::localize(escape_node_ids[0]);
    if (second) text_of(*this, "Window/EscapePanel/Escape1").value = localization::localize(escape_node_ids[1]);
    end_under_the_last_line();
    hide();
}

void world_info_ui::end_under_the_last_line()
{
    constexpr float margin = 50;
    auto* window = find_child("Window").get_component<engine::ui::rect_transform>();
    engine::scene::object& escape = find_child("Window/EscapePanel");
    auto* escape_rect = escape.get_component<engine::ui::rect_transform>();
    // Without either rectangle the window keeps the template's height.
    if (!window || !escape_rect) return;
    // The rows hang from the top, so only the height changes; the escape lines are the last rows.
    float used = 0;
    for (const auto& line : escape.children())
        if (const auto* rect = line->get_component<engine::ui::rect_transform>(); rect && line->active_self())
            used = std::max(used, rect->size_delta.y - rect->anchored_position.y);
    // With the escape panel at y -400 and 100 used, the height is 400 + 100 + 50 = 550.
    window->size_delta.y = -escape_rect->anchored_position.y + used + margin;
}

} // namespace endfall

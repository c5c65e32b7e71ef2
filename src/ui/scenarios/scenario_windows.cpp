// The selected-scenario, locked-scenario, records and difficulty windows.
#include "ui/scenarios/scenario_windows.hpp"

#include "app/endfall_application.hpp"
#include "core/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/menus/window_controls.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/window_content.hpp"

namespace endfall {

namespace {

// Each window here fills a named template from a scenario or the records, wires its controls, and
// destroys itself when one of them closes it. The helpers address template parts by path and skip
// a missing component. Most constructors end in hide() and leave showing to the opener, while the
// difficulty window shows itself. Where a click also answers the opener, the window is destroyed
// before the callback runs, and a guard on the destroy state lets only the first click through.
void set_text(base_ui& window, std::string_view path, const std::string& value)
{
    if (auto* t = window.find_child(path).get_component<engine::ui::text>()) t->value = value;
}

// A scenario without an icon, or one whose sprite isn't found, leaves the template's own picture
// in place.
void show_picture(base_ui& window, std::string_view path, const scenario& s)
{
    if (auto picture = first_sprite(s.icon_sprite.value_or("")))
        if (auto* image = window.find_child(path).get_component<engine::ui::image>())
            image->sprite = std::move(picture);
}

// The scenario's sky on the banner at `path`, behind its emblem.
void show_sky(base_ui& window, std::string_view path, const scenario& s)
{
    if (auto sky = first_sprite(s.story_background_texture.value_or("")))
        if (auto* image = window.find_child(path).get_component<engine::ui::image>()) image->sprite = std::move(sky);
}

// If the path has no button component, the action is dropped without notice.
void on_click(base_ui& window, std::string_view path, std::function<void()> action)
{
    if (auto* button = window.find_child(path).get_component<engine::ui::button>())
        button->add_listener(std::move(action));
}

// "Window"/"Header"/"Close" and a release on the backdrop close the window.
void close_by_button_and_backdrop(base_ui& window)
{
    // The handlers keep a reference to the window, not a copy, so the window has to outlive its
    // controls.
    on_click(window, "Window/Header/Close", [&window] { window.destroy(); });
    if (auto* backdrop = window.m_ui->get_component<pointer_handler_helper>())
        backdrop->m_OnPointerUp = [&window](engine::ui::pointer_event&) { window.destroy(); };
}

} // namespace

// Play is the one control that calls on_play; the close button, the backdrop and Escape just
// destroy the window.
selected_scenario_ui::selected_scenario_ui(endfall_application&, std::function<void()> on_play,
                                           const scenario& selected, int)
    : base_ui("selected_scenario"), m_on_play(std::move(on_play))
{
    m_scaling_rect = find_child("Window");
    set_text(*this, "Window/ScenarioName", localization::localize(selected.localization_id.value_or("")));
    // The key is built from the scenario's name, so a scenario called "north" needs a text under
    // SCENARIO_DESC_NORTH.
    set_text(*this, "Window/ScenarioDescription",
             localization::localize("SCENARIO_DESC_" + to_upper_case(selected.name.value_or(""))));
    show_picture(*this, "Window/Image", selected);
    show_sky(*this, "Window/Sky", selected);
    // Comes after the texts are set, as the height depends on the final description, and before
    // the panel is fitted around it.
    fit_text_height(text_at(*this, "Window/ScenarioDescription"), 700);
    fit_panel_to_content(find_child("Window"), 30, 50);
    close_by_button_and_backdrop(*this);
    on_click(*this, "Window/Play", [this] {
        // A window already on its way out can still receive a click; without this test a double
        // click would start the game twice.
        if (m_destroy_requested || destroyed()) return;
        // The window goes first: the game that starts, or its warning, must not open under it. The
        // callback is called from a copy, as its owner may drop this window in it.
        const auto on_play = m_on_play;
        destroy();
        if (on_play) on_play();
    });
    hide();
}

// Fills in just the name. The notice under "Window/Text" isn't set here, but its height is still
// fitted before the panel is.
locked_scenario_ui::locked_scenario_ui(endfall_application&, const scenario& locked) : base_ui("locked_scenario")
{
    m_scaling_rect = find_child("Window");
    set_text(*this, "Window/ScenarioName", localization::localize(locked.localization_id.value_or("")));
    fit_text_height(text_at(*this, "Window/Text"), 600);
    fit_panel_to_content(find_child("Window"), 20, 50);
    close_by_button_and_backdrop(*this);
    hide();
}

// Truncates, so a best of 3600.9 days reads "3600".
std::string record_days_text(const endfall_application& app, const std::string& scenario_name, int difficulty_level)
{
    const application_data::record* best = app.m_state.find_record(scenario_name, difficulty_level);
    return best ? std::to_string(static_cast<long long>(best->days)) : "-";
}

// Takes a position in the catalogue. An index outside it still gives a working window, with dashes
// for the times and the template's name and pictures.
records_ui::records_ui(endfall_application& app, int scenario_index) : base_ui("records")
{
    m_scaling_rect = find_child("Window");
    const scenarios catalogue = scenarios::load();
    // Rejects both ends: with 5 scenarios, -1 and 5 are outside while 0 to 4 are inside.
    const bool inside = scenario_index >= 0 && static_cast<std::size_t>(scenario_index) < catalogue.m_scenarios.size();
    // Outside the catalogue no scenario's name matches, so every level shows "-".
    const std::string name =
        inside ? catalogue.m_scenarios[static_cast<std::size_t>(scenario_index)].name.value_or("") : "";
    // The position in this list is the difficulty level passed to the record lookup, so the order
    // matters.
    const char* paths[] = {"Window/EasyTime", "Window/NormalTime", "Window/HardTime"};
    for (int level = 0; level < 3; ++level)
        set_text(*this, paths[level], inside ? record_days_text(app, name, level) : "-");
    if (inside) {
        const scenario& s = catalogue.m_scenarios[static_cast<std::size_t>(scenario_index)];
        set_text(*this, "Window/ScenarioName", localization::localize(s.localization_id.value_or("")));
        show_picture(*this, "Window/Image", s);
        show_sky(*this, "Window/Sky", s);
    }
    close_by_button_and_backdrop(*this);
    hide();
}

// Reports the chosen level through on_answer, at most once. Closing the window by its button or
// Escape gives no answer at all, so the opener can't count on being called.
difficulty_level_ui::difficulty_level_ui(std::function<void(int)> on_answer, int scenario_index)
    : base_ui("difficulty_level")
{
    m_scaling_rect = find_child("Window");
    const char* levels[] = {"Window/Level1", "Window/Level2", "Window/Level3"};
    // Levels count from 0: "Window/Level1" answers 0 and "Window/Level3" answers 2. Each listener
    // holds its own copies of on_answer and level.
    for (int level = 0; level < 3; ++level)
        on_click(*this, levels[level], [this, on_answer, level] {
            if (m_destroy_requested || destroyed()) return;
            destroy();
            if (on_answer) on_answer(level);
        });
    // Wired by hand because this window gets no backdrop handler, unlike the others here.
    on_click(*this, "Window/Header/Close", [this] { destroy(); });
    const scenarios catalogue = scenarios::load();
    // An index outside the catalogue only leaves the template's picture; the choice of level still
    // works.
    if (scenario_index >= 0 && static_cast<std::size_t>(scenario_index) < catalogue.m_scenarios.size())
        show_picture(*this, "Window/Image", catalogue.m_scenarios[static_cast<std::size_t>(scenario_index)]);
    show(false);
}

} // namespace endfall

// The settings' toggles and the language choice.
#include "ui/menus/settings_ui.hpp"

#include "app/endfall_application.hpp"
#include "engine/ui/button.hpp"
#include "sound/sounds.hpp"
#include "ui/widget_behaviours.hpp"

namespace endfall {

// Shows the application's settings as toggles and writes changes back to it as they are made. The
// settings window copies the stored values into its toggles when built, and later clicks flip or
// reread them. The language choice is a second window, owned by the settings, which destroys
// itself before it reports the chosen language.
language_ui::language_ui(std::function<void(localization::language_name)> on_answer)
    : base_ui("language"), m_on_answer(std::move(on_answer))
{
    m_scaling_rect = find_child("Window");
    fit_panel_to_content(find_child("Window"), 40, 70);
    on_click(*this, "Window/English", [this] { answer(localization::language_name::english); });
    on_click(*this, "Window/Russian", [this] { answer(localization::language_name::russian); });
    on_click(*this, "Window/Header/Close", [this] { destroy(); });
    on_backdrop_release(*this, [this] { destroy(); });
    hide();
}

void language_ui::answer(localization::language_name name)
{
    // Copied so that the answer can still run if this window does not outlive destroy().
    const auto on_answer = m_on_answer;
    destroy();
    if (on_answer) on_answer(name);
}

settings_ui::settings_ui(endfall_application& app) : base_ui("settings"), m_app(app)
{
    m_scaling_rect = find_child("Window");
    auto* sounds_toggle = find_child("Window/Sounds").get_component<toggle_button_helper>();
    auto* music_toggle = find_child("Window/Music").get_component<toggle_button_helper>();
    if (!sounds_toggle || !music_toggle) {
        hide(); // a template without its toggles gives a window that does nothing
        return;
    }
    application_data& progress = app.m_state;
    // The toggles must start equal to the stored flags, because each click below flips the two
    // separately.
    sounds_toggle->m_enabled = progress.sounds;
    music_toggle->m_enabled = progress.music;
    on_click(*this, "Window/Sounds", [this, sounds_toggle] {
        sounds_toggle->m_enabled = !sounds_toggle->m_enabled;
        m_app.m_state.sounds = !m_app.m_state.sounds;
        m_app.save_state();
    });
    on_click(*this, "Window/Music", [this, music_toggle] {
        music_toggle->m_enabled = !music_toggle->m_enabled;
        m_app.m_state.music = !m_app.m_state.music;
        // Music is passed on to the sound code at once, while the sounds toggle only changes the
        // stored flag.
        sounds::enable_music(m_app.m_state.music);
        m_app.save_state();
    });
    // This row is optional, hence find_path with a null check instead of find_child, which yields
    // a reference.
    if (engine::scene::object* saver = m_ui->find_path("Window/BatterySaver")) {
        if (auto* toggle = saver->get_component<toggle_button_helper>()) {
            toggle->m_enabled = app.battery_saver();
            on_click(*this, "Window/BatterySaver", [this, toggle] {
                // The new value comes from the application, not from the toggle, so the two agree
                // after a click even if they had drifted apart.
                toggle->m_enabled = !m_app.battery_saver();
                m_app.set_battery_saver(toggle->m_enabled);
            });
        }
    }
    on_backdrop_release(*this, [this] { destroy(); });
    on_click(*this, "Window/Header/Close", [this] { destroy(); });
    // Owed once more, the tutorial runs in the next new game; the button stays pressed until then.
    if (engine::scene::object* replay = m_ui->find_path("Window/ReplayTutorial")) {
        if (auto* button = replay->get_component<engine::ui::button>()) {
            // A true flag means the tutorial is already owed, so there is nothing to ask for.
            button->interactable = !app.m_state.tutorial;
            on_click(*this, "Window/ReplayTutorial", [this, button] {
                m_app.replay_tutorial();
                button->interactable = false;
            });
        }
    }
    find_child("Window/DevMode").set_active(app.debug());
    fit_panel_to_content(find_child("Window"), 30, 60); // no gap where developer mode is hidden
    on_click(*this, "Window/Language", [this] {
        // Opening the choice again replaces the earlier language window, which the unique_ptr
        // deletes once the new one has been made.
        m_language = show_window<language_ui>([this](localization::language_name name) { m_app.set_language(name); });
    });
    hide();
}

settings_ui::~settings_ui() = default;

} // namespace endfall

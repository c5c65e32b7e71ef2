// What a desktop player expects of the controller: Escape, F11 and Alt+Enter, the window's size
// and place kept between runs, and the frame-rate cap of the command line and the battery saver.
#include "app/application.hpp"
#include "app/endfall_application.hpp"
#include "engine/device/log.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input.hpp"
#include "tutorial/tutorial_message_ui.hpp"
#include "ui/base_ui.hpp"
#include "ui/click_filter_ui.hpp"
#include "ui/menus/start_ui.hpp"
#include "ui/menus/warning_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <SDL.h>

namespace endfall {

void endfall_application::handle_desktop_keys()
{
    const engine::input::input_state& input = engine::input::state();
    if (input.key_went_down(SDLK_ESCAPE) || input.key_went_down(SDLK_AC_BACK)) on_escape();
    const bool alt = input.key_held(SDLK_LALT) || input.key_held(SDLK_RALT);
    const bool toggle = input.key_went_down(SDLK_F11) ||
                        (alt && (input.key_went_down(SDLK_RETURN) || input.key_went_down(SDLK_KP_ENTER)));
    if (!toggle) return;
    engine::host::game_host* host = engine::host::current_host();
    if (engine::host::window* window = host ? host->window() : nullptr) {
        window->set_fullscreen(!window->fullscreen());
        engine::log::info(std::string("full screen ") + (window->fullscreen() ? "on" : "off"));
    }
}

void endfall_application::on_escape()
{
    // The top window that is on screen and not on its way out answers first.
    for (auto it = base_ui::tickable_uis.rbegin(); it != base_ui::tickable_uis.rend(); ++it) {
        base_ui* window = *it;
        if (!window->is_visible() || window->m_destroy_requested) continue;
        // The tutorial's guide and messages do not hold back the game menu.
        if (dynamic_cast<click_filter_ui*>(window) || dynamic_cast<tutorial_message_ui*>(window)) continue;
        if (dynamic_cast<tree_screen*>(window) || dynamic_cast<planet_screen*>(window)) break;
        if (auto* closable = dynamic_cast<escape_closable*>(window)) {
            closable->close_by_escape();
            return;
        }
        // A window without a way out by Escape (the intro, the lock, an event window) keeps it.
        if (window != m_start_ui.get()) return;
        break;
    }
    if (m_game) {
        on_game_menu(!m_tree_shown);
        return;
    }
    keep_window(show_window<quit_warning_ui>([](int answer) {
        if (answer == 1) engine::host::request_quit();
    }));
}

void endfall_application::save_window_place()
{
    engine::host::game_host* host = engine::host::current_host();
    engine::host::window* window = host ? host->window() : nullptr;
    if (!window) return;
    m_desktop.fullscreen = window->fullscreen();
    if (!m_desktop.fullscreen) {
        const glm::ivec2 size = window->size();
        const glm::ivec2 at = window->position();
        m_desktop.width = size.x;
        m_desktop.height = size.y;
        m_desktop.x = at.x;
        m_desktop.y = at.y;
    }
    if (m_desktop.save(desktop_settings::file_name()))
        engine::log::info("the window's place is kept in " + desktop_settings::file_name().string());
}

void endfall_application::set_battery_saver(bool on)
{
    m_desktop.battery_saver = on;
    m_desktop.save(desktop_settings::file_name());
    apply_frame_rate();
}

void endfall_application::set_max_fps(int fps)
{
    m_max_fps = fps;
    apply_frame_rate();
}

void endfall_application::apply_frame_rate()
{
    int cap = m_max_fps > 0 ? m_max_fps : application::target_frame_rate;
    if (m_desktop.battery_saver) cap = std::min(cap, desktop_settings::battery_saver_fps);
    engine::host::set_target_frame_rate(cap);
}

} // namespace endfall

// The controller's per-frame duties while the game runs: the remote lock, the window pass, the
// once-only windows, the game's tick, the screens' steps, the autosave, the victory; and the
// drawing of the game views with the frame-time history.
#include "app/achievements.hpp"
#include "app/endfall_application.hpp"
#include "app/user_files.hpp"
#include "app/victory.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/world.hpp"
#include "model/scenario.hpp"
#include "render/canvas.hpp"
#include "services/analytics.hpp"
#include "services/remote_lock.hpp"
#include "sound/sounds.hpp"
#include "ui/menus/locked_ui.hpp"
#include "ui/menus/window_controls.hpp"

namespace endfall {

namespace {

// Redraws a second behind the menus: the clouds drift about a pixel a second there, and the stars'
// shimmer changes a star's brightness by at most a few percent between two redraws.
constexpr int menu_redraw_rate = 4;

std::string scenario_sound(const game& g)
{
    return "sounds/sound_R_" + to_lower_case(g.m_scenario.name.value_or(""));
}

} // namespace

void endfall_application::hide_atmosphere()
{
    // The planet's glow belongs to the menu's scene; a running game's views draw their own. It is
    // searched once, not every frame: a search walks the whole scene.
    if (!m_atmosphere_searched) {
        m_atmosphere_searched = true;
        if (engine::scene::world* w = engine::scene::world::current()) m_atmosphere = w->find("Atmosphere");
    }
    if (engine::scene::object* atmosphere = m_atmosphere.get())
        if (atmosphere->active_self()) atmosphere->set_active(false);
}

void endfall_application::tick(int, float delta_time)
{
    hide_atmosphere();
    // Without a game the scene behind the windows changes only with time (the clouds' drift, the
    // stars' shimmer), so it is drawn a few times a second and at once when anything else changes.
    engine::host::set_idle_redraw_rate(
        m_game || m_gathering_ui || m_story_ui || engine::host::is_headless() ? 0 : menu_redraw_rate);
    const remote_lock lock = check_remote_lock();
    if (lock.locked) {
        if (!m_lock_engaged) {
            m_lock_engaged = true;
            m_locked_ui = show_window<locked_ui>(lock.message);
            engine::log::info("locked: " + lock.message);
            // Logged once, when the lock engages, not on every frame it holds.
            engine::log::error("game over!");
        }
        return;
    }
    const float d = adjustment.common.simulation_speed * delta_time;
    sounds::tick();
    base_ui::tick_windows(d);
    forget_closed_windows();
    handle_desktop_keys();
    if (m_paused) return;
    m_time += d;
    once_only_windows();
    const game_state result = m_game ? m_game->tick(d) : game_state::paused;
    if (m_gathering_ui) m_gathering_ui->tick(d);
    if (m_story_ui) m_story_ui->tick(d);
    m_save_timer += d;
    if (m_save_timer > 2) {
        on_save();
        m_save_timer = 0;
    }
    if (result == game_state::win) on_victory();
}

void endfall_application::once_only_windows()
{
    if (!m_game) return;
    game_data& state = m_game->get_game_data();
    // Each test stands alone, so one frame can open more than one; the counter of pausing windows
    // keeps the game still until the last of them has closed.
    if (m_game->is_escaping() && !state.m_dialog_showen) {
        sounds::play_sound(scenario_sound(*m_game), sounds::group::default_group);
        state.m_dialog_showen = true;
        open_pausing_window(game_screens().start_escape, true);
    }
    if (m_game->m_winning_game_duration_sec < state.m_escape_time && !state.m_people_saved_dialog_showen) {
        analytics::log_event("lose");
        sounds::play_sound(scenario_sound(*m_game), sounds::group::default_group);
        state.m_people_saved_dialog_showen = true;
        open_pausing_window(game_screens().people_saved, true);
    }
    if (m_game->is_people_praying() && !state.m_people_pray_dialog_showen) {
        state.m_people_pray_dialog_showen = true;
        open_pausing_window(game_screens().pray, true);
    }
}

void endfall_application::on_victory()
{
    const game_data& state = m_game->get_game_data();
    const std::string name = state.m_scenario_name;
    m_previous_achievements = achievements::get_unlocked_achievements(m_state);
    m_paused = true;
    m_game_won = true; // from here on nothing saves this game again
    if (m_state.submit_record(name, state.m_difficulty_level, state.m_days)) save_state();
    const bool escaped = state.m_escape_time > m_game->m_winning_game_duration_sec;
    std::optional<scenario> newly_opened;
    if (!escaped && state.m_population_escaped == 0) {
        const scenarios catalogue = scenarios::load();
        if (auto opened = m_state.open_next_scenario(catalogue, name)) newly_opened = catalogue.get_scenario(*opened);
    }
    save_state();
    const victory_stars stars = stars_for_win(name, m_game->get_full_absolute_kill_speed(), state.m_days, escaped);
    engine::log::info("----------------------------------------");
    engine::log::info("num_to_add= " + std::to_string(stars.kill_speed));
    engine::log::info("num_to_add_days= " + std::to_string(stars.days));
    engine::log::info("----------------------------------------");
    sounds::remove_group(sounds::group::scenario_ambient);
    sounds::stop_ambient_music();
    sounds::play(sounds::sound_name::sound_victory);
    if (engine::device::file_exists(user_files::game_data_file_name()))
        user_files::delete_saved_game(user_files::game_data_file_name());
    if (!game_screens().completed) {
        engine::log::info("won; no results window, back to the start menu");
        on_game_result_ok();
        return;
    }
    m_completed_ui = game_screens().completed(
        *this, newly_opened, [this] { on_game_result_ok(); }, stars.kill_speed, stars.days);
    if (m_completed_ui) {
        // The world the game ended stays behind the results, without the bars and buttons of a
        // game that is over showing through them.
        if (m_gathering_ui) m_gathering_ui->hide();
        m_completed_ui->show(false);
    }
}

void endfall_application::on_game_result_ok()
{
    if (m_game) m_game->pause();
    m_game.reset();
    if (engine::device::file_exists(user_files::game_data_file_name()))
        user_files::delete_saved_game(user_files::game_data_file_name());
    destroy_game();
    destroy_game_ui();
    m_completed_ui.reset();
    m_other_windows.clear();
    hide_start_ui();
    show_start_ui();
    sounds::play_ambient_music(sounds::music_name::menu);
    sounds::enable_music(m_state.music);
    ++m_num_played_games;
}

void endfall_application::on_last_node_opened(const serialize::tree_node& node)
{
    if (auto sound = closing_sound_for(node)) sounds::play_sound(*sound, sounds::group::default_group);
}

void endfall_application::render(int, engine::gfx::render_target* destination, float dt)
{
    if (engine::gfx::renderer* r = engine::gfx::renderer::current()) r->set_target(destination);
    if (m_paused) return;
    const float d = adjustment.common.simulation_speed * dt;
    if (m_canvas) {
        if (m_gathering_ui) m_gathering_ui->draw(*m_canvas, d);
        if (m_story_ui) m_story_ui->draw(*m_canvas, d);
        m_canvas->flush(false, false);
        m_canvas->clear();
    }
    m_frame_time_history[static_cast<std::size_t>(m_frame_index % m_frame_time_history_size)] = d;
    m_frame_index = m_frame_index + 1 == m_frame_time_history_size ? 0 : m_frame_index + 1;
}

} // namespace endfall

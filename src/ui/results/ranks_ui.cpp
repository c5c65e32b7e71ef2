// The ranks window and its rank items.
#include "ui/results/ranks_ui.hpp"

#include "app/endfall_application.hpp"
#include "app/ranks.hpp"
#include "core/localization.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/social_app_events.hpp"
#include "ui/click_filter_ui.hpp"
#include "ui/results/rank_effects.hpp"
#include "ui/results/rank_info_ui.hpp"
#include "ui/widget_behaviours.hpp"

#include <algorithm>

namespace endfall {

using engine::scene::object;

namespace {

// Shows the rank ladder and pays a won game's stars into it. ranks_ui adds stars to the
// application's state on a timer, and each rank_helper polls that same state every update, so the
// two never call each other about progress. An item that sees its lock change starts unlock_steps,
// which plays the burst, changes the look and opens the rank's window, with a click filter
// blocking input meanwhile. Stars count down only after start(); whatever is left is added when
// the window is destroyed.
constexpr glm::vec4 k_clear_white{1, 1, 1, 0};

void log_rank_event(std::string_view content_id)
{
    // Without a registered events service the event is dropped.
    if (social_app_events::instance) social_app_events::instance->log_unlocked_achievement_event(content_id, true);
}

void set_active(const engine::scene::handle<engine::ui::image>& image, bool active)
{
    if (image) image->owner().set_active(active);
}

} // namespace

// ---- rank_helper -------------------------------------------------------------------------------

rank_helper::~rank_helper() = default;

endfall_application* rank_helper::application() const
{
    // May still be null when neither source is set; the callers then treat the player as having
    // rank 0 and no progress.
    return m_application ? m_application : endfall_application::instance;
}

int rank_helper::price() const
{
    const int last = ranks::count;
    if (m_index < 1 || m_index > last) {
        // The flag is shared by all items, so only the first bad index is reported.
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::log::error("rank item " + std::to_string(m_index) + " is outside the ladder of " +
                               std::to_string(last) + " ranks: it shows the nearest rank's price");
        }
    }
    const int index = std::clamp(m_index, 1, last);
    // Ranks count from 1 and the ladder from 0: with 11 ranks, index 14 is clamped to 11 and reads
    // entry 10, and index 0 reads entry 0.
    return ranks::ladder()[static_cast<std::size_t>(index - 1)].m_price;
}

bool rank_helper::locked_now() const
{
    const endfall_application* app = application();
    // With rank_index 3, items 1 to 3 are unlocked, and item 4 is locked but is the one being
    // earned.
    return m_index >= (app ? app->m_state.rank_index : 0) + 1;
}

void rank_helper::start()
{
    const endfall_application* app = application();
    const int rank_index = app ? app->m_state.rank_index : 0;
    // Taken from the state before the first update, so that ranks earned earlier appear unlocked
    // without replaying their effect.
    m_locked = locked_now();
    m_current = m_index == rank_index + 1;
    update_controls(true);
    if (m_button) m_button->add_listener([this] { on_button(); });
    // Remembered now, so that the first update does not take the initial text for a change and
    // pulse it.
    if (m_progress) m_prev_progress_text = m_progress->value;
}

void rank_helper::update(float)
{
    const endfall_application* app = application();
    m_current = m_index == (app ? app->m_state.rank_index : 0) + 1;
    if (const bool locked = locked_now(); locked != m_locked) {
        // Stored at once, so the routine starts once per change and not on every frame.
        m_locked = locked;
        owner().start_routine(unlock_steps());
    }
    // With false, a newly unlocked item keeps its locked look here until unlock_steps changes it.
    update_controls(false);
    if (!m_progress) return;
    // A change such as "2/10" to "3/10" starts the pulse. The text of an unlocked item is no
    // longer rewritten, so it does not pulse.
    if (m_progress->value != m_prev_progress_text) {
        object& text = m_progress->owner();
        // Up to twice the size and back, each way in 0.125 s.
        engine::scene::tween grow;
        grow.owner = text;
        grow.duration = 0.125f;
        grow.apply = [target = engine::scene::handle<object>(text)](float t) {
            if (object* o = target.get()) o->set_local_scale(glm::vec3(1.0f + t, 1.0f + t, 1.0f));
        };
        grow.on_complete = [target = engine::scene::handle<object>(text)] {
            if (object* o = target.get()) engine::scene::tween_local_scale(*o, glm::vec3(1.0f), 0.125f);
        };
        text.owner_world().add_tween(std::move(grow));
    }
    m_prev_progress_text = m_progress->value;
}

void rank_helper::update_controls(bool do_for_unlocked)
{
    if (m_locked) {
        if (m_image) m_image->color = glm::vec4(1, 1, 1, 0.05f);
        if (m_progress) {
            m_progress->color = k_white;
            const endfall_application* app = application();
            // Only the rank being earned shows collected stars; later ones read 0 of their price,
            // for example "0/10".
            const int collected = m_current && app ? app->m_state.rank_progress : 0;
            m_progress->value = std::to_string(collected) + "/" + std::to_string(price());
        }
        if (m_line) m_line->color = glm::vec4(1, 1, 1, 0.1f);
        set_active(m_locked_background, true);
        set_active(m_unlocked_background, false);
        set_active(m_star, false);
    } else if (do_for_unlocked) {
        set_unlocked_look();
    }
}

void rank_helper::set_unlocked_look()
{
    if (m_image) m_image->color = k_white;
    // The progress text is hidden by zero alpha, while its object stays active.
    if (m_progress) m_progress->color = k_clear_white;
    if (m_line) m_line->color = k_white;
    set_active(m_locked_background, false);
    set_active(m_unlocked_background, true);
    set_active(m_star, true);
}

std::string rank_helper::rank_key() const
{
    const auto* key = m_name ? m_name->owner().get_component<localized_text_helper>() : nullptr;
    // An item without a localized name gives an empty key.
    return key ? key->m_localization_id : std::string();
}

void rank_helper::open_info(std::function<void()> on_close)
{
    const std::string name = m_name ? m_name->value : std::string();
    // Closes the previous window before the next is made. The description's key is the name's key
    // with "_DESC" added.
    m_info.reset();
    m_info = std::make_unique<rank_info_ui>(m_image ? m_image->sprite : nullptr, name,
                                            localization::localize(rank_key() + "_DESC"), std::move(on_close));
}

void rank_helper::on_button()
{
    if (m_locked) {
        m_info.reset();
        m_info = std::make_unique<rank_locked_info_ui>(m_name ? m_name->value : std::string());
    } else {
        open_info([] {});
    }
}

engine::scene::routine rank_helper::unlock_steps()
{
    if (rank_unlocked::instance) {
        // The item's middle on screen: the layout, not the scene transform, places UI objects.
        const auto* rect = owner().get_component<engine::ui::rect_transform>();
        // Without a rect transform the object's scene position stands in for the middle.
        const glm::vec2 middle = rect ? rect->world_rect().center() : glm::vec2(owner().position());
        rank_unlocked::instance->play(glm::vec3(middle, 0.0f));
    }
    // Nothing may be tapped while the rank changes its look and its window opens.
    m_click_filter = std::make_unique<click_filter_ui>(nullptr, [] {});
    m_click_filter->show(false);
    // The burst plays over the old look for 0.75 s, and the new look gets 1 s on screen before a
    // window covers it.
    co_await engine::scene::wait_seconds{0.75f};
    set_unlocked_look();
    co_await engine::scene::wait_seconds{1.0f};
    if (m_index != ranks::count) {
        log_rank_event("ranks_unlocked " + std::to_string(m_index));
        // The window opens before the filter is dropped, so there is no gap in which the ladder
        // could be tapped. m_locked is already false, so this opens the earned rank's window.
        on_button();
        m_click_filter.reset();
        co_return;
    }
    // Shared: the window may outlive this routine when the item goes away first.
    auto closed = std::make_shared<bool>(false);
    open_info([closed] { *closed = true; });
    // The info window sits above the filter, which keeps everything else out.
    // Polled a frame at a time: a wait_until whose routine is destroyed while it waits frees its
    // condition twice (seen with g++ 12).
    while (!*closed) co_await engine::scene::next_frame{};
    // The last rank goes on to the full sequence, whose button appears after 1 s. The filter is
    // held for 5 s from its start, and the final event is logged only then.
    co_await engine::scene::wait_seconds{0.5f};
    if (all_ranks_unlocked::instance) all_ranks_unlocked::instance->play(1.0f);
    co_await engine::scene::wait_seconds{5.0f};
    log_rank_event("all_ranks_unlocked");
    m_click_filter.reset();
}

// ---- ranks_ui ----------------------------------------------------------------------------------

ranks_ui::ranks_ui(endfall_application& app, std::function<void()> on_close, int num_add)
    : base_ui("ranks"), m_num_add(std::max(0, num_add)), m_application(app), m_on_close(std::move(on_close))
{
    m_scaling_rect = find_child("Window");
    m_stars_fly_effect = find_child("Window/star_plus");
    // The flying star and "Ok" are opposites: with stars to add, the effect shows and "Ok" waits;
    // with none, the window can be closed at once.
    m_stars_fly_effect->set_active(m_num_add != 0);
    for (rank_helper* item : m_ui->get_components_in_children<rank_helper>(true)) item->m_application = &app;
    object& ok = find_child("Window/Ok");
    if (auto* button = ok.get_component<engine::ui::button>())
        button->add_listener([this] {
            // A second press while the window is going away must not run the callback again.
            if (m_destroy_requested || destroyed()) return;
            // From a copy: the opener may drop this window in the callback.
            const auto on_close = m_on_close;
            destroy();
            if (on_close) on_close();
        });
    ok.set_active(m_num_add == 0);
    hide();
}

ranks_ui::~ranks_ui()
{
    // A window destroyed before its last star still pays out the rest.
    add_remaining_stars();
}

object* ranks_ui::get_star_object() const
{
    const object* ui = m_ui.get();
    // Null once the window's object is gone or when the template has no title.
    return ui ? ui->find_path("Window/Header/Title") : nullptr;
}

void ranks_ui::enable_ok()
{
    // Ends the adding phase, whether the timer or add_remaining_stars finished it.
    if (object* ui = m_ui.get())
        if (object* ok = ui->find_path("Window/Ok")) ok->set_active(true);
    if (m_stars_fly_effect) m_stars_fly_effect->set_active(false);
}

void ranks_ui::tick_animations(float dt)
{
    base_ui::tick_animations(dt);
    if (!m_started) return;
    // At most one star is added per tick, and the timer restarts from 0. With ticks of 0.25 s it
    // reaches 1.25 after five ticks and the sixth adds a star; later stars follow every five
    // ticks.
    if (m_add_timer > 1.0f && m_num_add != 0) {
        ranks::add_star(m_application.m_state);
        m_num_add -= 1;
        if (m_num_add == 0) {
            enable_ok();
            // Saved only after the last star; until then the added ones are just in memory.
            m_application.save_state();
        }
        m_add_timer = 0;
    }
    m_add_timer += dt;
}

void ranks_ui::add_remaining_stars()
{
    // Nothing left means no extra save, so repeated calls are harmless. The rest is added whether
    // or not start() was called.
    if (m_num_add == 0) return;
    while (m_num_add > 0) {
        ranks::add_star(m_application.m_state);
        --m_num_add;
    }
    m_application.save_state();
    enable_ok();
}

} // namespace endfall

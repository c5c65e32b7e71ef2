// The kill-speed window and its class-wide close notification.
#include "screens/tree/kill_speed_ui.hpp"

#include "app/endfall_application.hpp"
#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "ui/pointer_handler_helper.hpp"

#include <algorithm>

namespace endfall {

// Shows one kill-speed figure and tells listeners when its window closes. The close button and,
// outside the tutorial, the backdrop both lead to close(), which destroys the window and then
// raises the shared event. The listeners sit in a list that is never edited in place: add and
// remove change a copy and swap it in, while raise walks the list it loaded.
kill_speed_ui::closed_event kill_speed_ui::m_on_closed_event;
engine::scene::handle<engine::scene::object> kill_speed_ui::m_current_close_button;
float kill_speed_ui::m_window_scale = 0.001f;

std::uint64_t kill_speed_ui::closed_event::add(listener l)
{
    const std::uint64_t id = m_next_id.fetch_add(1);
    std::shared_ptr<const list> seen = m_list.load();
    for (;;) {
        auto next = std::make_shared<list>(*seen);
        // Copied, not moved: a failed swap runs the loop again and still needs the listener.
        next->push_back({id, l});
        // A failed swap loads the current list into `seen`, so the next round builds on the other
        // thread's change instead of losing it.
        if (m_list.compare_exchange_weak(seen, std::move(next))) return id;
    }
}

// An unknown id changes nothing. A raise already under way still calls the removed listener from
// its own list, so what the listener captured must outlive that call.
void kill_speed_ui::closed_event::remove(std::uint64_t id)
{
    std::shared_ptr<const list> seen = m_list.load();
    for (;;) {
        auto next = std::make_shared<list>(*seen);
        std::erase_if(*next, [id](const entry& e) { return e.id == id; });
        if (m_list.compare_exchange_weak(seen, std::move(next))) return;
    }
}

bool kill_speed_ui::closed_event::has_listeners() const
{
    return !m_list.load()->empty();
}

void kill_speed_ui::closed_event::raise() const
{
    // The snapshot stays whole while listeners add or remove themselves during the calls.
    const std::shared_ptr<const list> now = m_list.load();
    // Calling an empty std::function would throw, so such entries are skipped.
    for (const entry& e : *now)
        if (e.call) e.call();
}

kill_speed_ui::kill_speed_ui(const game& g, float kill_speed) : base_ui("kill_speed")
{
    m_min_size = 0.001f;
    m_scale = 0.001f;
    m_scaling_rect = find_child("Window");
    const std::int64_t value = g.calc_absolute_kill_speed(kill_speed, 1);
    if (auto* text = find_child("Window/Value").get_component<engine::ui::text>())
        text->value = std::string("+ ")
                          .append(helpers::add_spaces(std::to_string(value)))
                          .append(" ")
                          .append(localization::text("KILL_SPEED_UNITS"));
    if (auto* close_button = find_child("Window/Header/Close").get_component<engine::ui::button>())
        close_button->add_listener([this] { close(); });
    const endfall_application* app = g.get_application();
    // Read once, here: a window built during the tutorial never gets the backdrop handler, even if
    // the tutorial ends while it is open. No application counts as no tutorial.
    const bool tutorial = app && app->m_state.tutorial;
    if (auto* backdrop = m_ui->get_component<pointer_handler_helper>(); backdrop && !tutorial)
        backdrop->m_OnPointerUp = [this](engine::ui::pointer_event&) { close(); };
    hide();
}

void kill_speed_ui::show(bool recreate)
{
    base_ui::show(recreate);
    m_current_close_button = find_child("Window/Header/Close");
}

void kill_speed_ui::tick_animations(float dt)
{
    base_ui::tick_animations(dt);
    m_window_scale = m_scale;
}

void kill_speed_ui::close()
{
    if (m_closed) return;
    // Set before destroy() and the listeners run, so a second click or a listener that calls
    // close() again returns at once.
    m_closed = true;
    destroy();
    if (m_on_closed_event.has_listeners()) m_on_closed_event.raise();
}

} // namespace endfall

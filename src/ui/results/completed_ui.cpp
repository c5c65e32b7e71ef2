// The end-of-game window and its stars.
#include "ui/results/completed_ui.hpp"

#include "app/endfall_application.hpp"
#include "app/ranks.hpp"
#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fades.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "ui/results/ranks_ui.hpp"
#include "ui/results/report_ui.hpp"
#include "ui/scenarios/opened_scenario_ui.hpp"
#include "ui/window_content.hpp"

#include <algorithm>

namespace endfall {

using engine::scene::handle;
using engine::scene::object;

// Runs the end of a won game, from the result texts to the window that follows. humanity_escaped
// picks the fail or the success title; completed_helper stages the stars as timed copies and
// offers "Cool" late. "Cool" passes the held stars to the ranks window, removes both sets of
// copies through nested fly_stars calls, destroys this window and only then starts the ranks.
// after_ranks continues with the opened scenario or the result callback. The star count has one
// holder at a time, so that leaving early adds no star twice.
bool humanity_escaped(const game& g)
{
    return g.m_winning_game_duration_sec < g.get_game_data().m_escape_time;
}

namespace {

// Gives back the object's existing canvas group or adds one, so that callers can fade an object
// whose template has none.
engine::ui::canvas_group& group_of(object& o)
{
    auto* group = o.get_component<engine::ui::canvas_group>();
    return group ? *group : o.add_component<engine::ui::canvas_group>();
}

// An object without a text component is left as it is, with no error.
void set_text(object& o, std::string value)
{
    if (auto* t = o.get_component<engine::ui::text>()) t->value = std::move(value);
}

} // namespace

// ---- completed_helper --------------------------------------------------------------------------

void completed_helper::wake()
{
    // Hidden from the first frame the window is shown: a tap before start must not confirm.
    if (m_button) m_button->owner().set_active(false);
}

void completed_helper::start()
{
    // A fade still running would go on writing the alpha, so it is stopped before the value is set
    // to 0 and the fade-in begins.
    auto& group = group_of(owner());
    engine::ui::stop_fade(group);
    group.alpha = 0.0f;
    engine::ui::fade_alpha(group, 1.0f, 0.5f);
    if (m_button) m_button->owner().set_active(false);
    owner().start_routine(confirm_later());
}

engine::scene::routine completed_helper::confirm_later()
{
    // The button stays hidden for 2 s after start. A missing button ends the routine here, since
    // there is nothing to offer.
    co_await engine::scene::wait_seconds{2.0f};
    if (!m_button) co_return;
    m_button->owner().set_active(true);
    handle<object> self(owner());
    m_button->add_listener([self] {
        // The window may already be gone: "Cool" can destroy it before this listener runs.
        if (object* o = self.get(); o && !o->destroyed()) engine::ui::fade_alpha(group_of(*o), 0.0f, 0.5f);
    });
}

// The template's stars are hidden at once, in both sets, and the timed routine then reveals copies
// of them. An empty handle in a set is passed over.
void completed_helper::add_stars(int num0, int num1, object& window)
{
    for (auto* set : {&m_stars, &m_stars_days})
        for (const auto& star : *set)
            if (star) star->set_active(false);
    owner().start_routine(show_stars(num0, num1, window));
}

engine::scene::routine completed_helper::show_stars(int num0, int num1, object& window)
{
    // With num0 = 3 and three valid stars, the copies appear 1.5, 2.0 and 2.5 s after the call.
    // The first set then ends at 4.0 s, after its last 0.5 s step and the closing 1 s, and the day
    // stars begin at 4.5 s.
    co_await engine::scene::wait_seconds{1.5f};
    co_await show_set(m_stars, m_stars_copy, num0, window);
    co_await engine::scene::wait_seconds{0.5f};
    co_await show_set(m_stars_days, m_stars_days_copy, num1, window);
}

engine::scene::routine completed_helper::show_set(std::vector<handle<object>>& stars,
                                                  std::vector<handle<object>>& copies, int n, object& window)
{
    // Keeps the loop inside the template's stars: with three stars, 5 becomes 3 and -2 becomes 0.
    n = std::clamp(n, 0, static_cast<int>(stars.size()));
    for (const auto& c : copies)
        if (c) c->owner_world().destroy(*c);
    // The list must be emptied along with the old copies, or a repeated showing would add new
    // handles behind the dead ones.
    copies.clear();
    for (int i = 0; i < n; ++i) {
        object* star = stars[static_cast<std::size_t>(i)].get();
        if (!star) continue;
        // The original is active only while it is copied, so the copy starts out visible; it is
        // hidden again before the wait, leaving just the copy on screen.
        star->set_active(true);
        object& copy = star->owner_world().copy(*star, &window);
        copy.set_name(star->name() + "Shown"); // beside the hidden original under the same window
        copies.emplace_back(copy);
        star->set_active(false);
        co_await engine::scene::wait_seconds{0.5f};
    }
    for (const auto& c : copies)
        if (c) c->set_active(true);
    co_await engine::scene::wait_seconds{1.0f};
}

void completed_helper::fly_stars(object*, float, std::function<void()> on_done, bool days)
{
    auto& copies = days ? m_stars_copy : m_stars_days_copy;
    for (const auto& c : copies)
        if (c) {
            // Hidden before the removal is asked for, so that the star is out of sight whenever
            // the removal takes effect.
            c->set_active(false);
            c->owner_world().destroy(*c);
        }
    // Emptied before on_done runs, because that callback may start on the other set or destroy the
    // window.
    copies.clear();
    if (on_done) on_done();
}

// ---- completed_ui ------------------------------------------------------------------------------

completed_ui::completed_ui(endfall_application& app, const game& won, std::optional<scenario> opened_scenario,
                           std::function<void()> on_game_result_ok, int num_to_add, int num_to_add_days,
                           std::int64_t report_kill_speed_bound)
    : base_ui("completed"),
      m_num_to_add(num_to_add),
      m_num_to_add_days(num_to_add_days),
      m_application(app),
      m_opened_scenario(std::move(opened_scenario)),
      m_on_game_result_ok(std::move(on_game_result_ok)),
      m_stars_held(std::max(0, num_to_add) + std::max(0, num_to_add_days)),
      m_game(won),
      m_report_bound(report_kill_speed_bound)
{
    set_text(find_child("death_count"), helpers::add_spaces(std::to_string(won.get_full_absolute_kill_speed())) + " " +
                                            to_lower_case(localization::text("KILL_SPEED_UNITS")));
    set_text(find_child("fail_title/desk_1"),
             format_one(localization::text("HUMANITY_SAVED"),
                        helpers::add_spaces(std::to_string(won.get_game_data().m_population_escaped))));
    // Exactly one of the two titles is active, whichever way the comparison goes.
    const bool failed = humanity_escaped(won);
    find_child("fail_title").set_active(failed);
    find_child("success_title").set_active(!failed);
    set_text(find_child("time_count"), duration_text(static_cast<int>(won.get_game_data().m_days)));
    if (auto* cool = find_child("Cool").get_component<engine::ui::button>()) cool->add_listener([this] { on_cool(); });
    // The report button is looked up as an optional part: a template without it still gives a
    // working window.
    if (engine::scene::object* report = m_ui->find("Report"))
        if (auto* button = report->get_component<engine::ui::button>())
            button->add_listener([this] {
                // The earlier report is destroyed before its successor is built; assigning alone
                // would have both alive for a moment.
                m_report.reset();
                m_report = std::make_unique<report_ui>(m_game, true, m_report_bound);
            });
    hide();
}

completed_ui::~completed_ui()
{
    // Runs while m_ranks and the application reference are still usable, so stars held by either
    // window reach the progress. The application must therefore outlive this window.
    add_remaining_stars();
}

void completed_ui::show(bool recreate)
{
    base_ui::show(recreate);
    object* ui = m_ui.get();
    if (!ui) return;
    // The copies go on top of this window, so that a window opened later (the report) covers them.
    if (auto* helper = ui->get_component<completed_helper>()) helper->add_stars(m_num_to_add, m_num_to_add_days, *ui);
}

void completed_ui::on_cool()
{
    auto* helper = m_ui ? m_ui->get_component<completed_helper>() : nullptr;
    if (ranks::all_ranks_earned(m_application.m_state) || !helper) {
        // Zeroed before the window goes, so that the destructor finds nothing to add. after_ranks
        // still uses members once destroy() has been called, so this C++ object has to survive
        // that call.
        m_stars_held = 0;
        destroy();
        after_ranks();
        return;
    }
    if (m_ranks) return; // a second tap in the same frame
    // Ownership of the stars moves here: with 3 and 2 to add, this window goes from 5 to 0 and the
    // ranks window receives 5.
    const int stars = std::exchange(m_stars_held, 0);
    m_ranks = std::make_unique<ranks_ui>(
        m_application, [this] { after_ranks(); }, stars);
    // Moves the ranks window one place down among its siblings, for example from 7 to 6.
    m_ranks->set_sibling_index(m_ranks->sibling_index() - 1);
    m_ranks->show(false);
    object* star = m_ranks->get_star_object();
    helper->fly_stars(
        star, 1.0f,
        [this, helper, star] {
            helper->fly_stars(
                star, 1.0f,
                [this] {
                    // The ranks window adds no stars by itself until start(), so the count begins
                    // only once this window is on its way out. fly_stars calls back at once, so
                    // all of this happens within the "Cool" click.
                    destroy();
                    m_ranks->start();
                },
                true);
        },
        false);
}

void completed_ui::after_ranks()
{
    // When a scenario was opened, its window takes over the result callback; otherwise the
    // callback runs here, if one was given.
    if (m_opened_scenario) {
        m_opened = std::make_unique<opened_scenario_ui>(*m_opened_scenario, m_on_game_result_ok);
        m_opened->show(false);
    } else if (const auto done = m_on_game_result_ok) {
        done(); // from a copy: the controller may drop this window in it
    }
}

void completed_ui::add_remaining_stars()
{
    if (m_stars_held > 0 && ranks::all_ranks_earned(m_application.m_state)) m_stars_held = 0; // "Cool" drops them too
    if (m_stars_held > 0) {
        // The count is zeroed before the loop, so a later call, such as the one from the
        // destructor, adds nothing more. The state is saved once, after the last star.
        for (int i = std::exchange(m_stars_held, 0); i > 0; --i) ranks::add_star(m_application.m_state);
        m_application.save_state();
    }
    if (m_ranks) m_ranks->add_remaining_stars();
}

} // namespace endfall

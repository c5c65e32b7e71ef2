// The tutorial's script, step by step, and what it takes down when it ends.
#include "tutorial/tutorial_helper.hpp"

#include "app/endfall_application.hpp"
#include "engine/device/log.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/evolving_tree.hpp"
#include "screens/planet/gathering_ui.hpp"
#include "screens/tree/kill_speed_ui.hpp"
#include "screens/tree/story_ui_4.hpp"
#include "services/analytics.hpp"
#include "services/social_app_events.hpp"
#include "tutorial/hand.hpp"
#include "tutorial/tutorial_message_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <algorithm>

namespace endfall {

namespace {

// The second guided purchase always adds at least this much kill speed, so the kill-speed window
// is part of the script at least once.
constexpr float least_guided_kill_speed = 0.010783f;
// Compared with the game's own point count, not with the number of taps.
constexpr int points_to_gather = 10;
// Counted from 0, so this is the third branch; step 8 lowers it for a smaller tree.
constexpr int slider_slot = 2;

// The running game's screens as the script drives them; none while there is no game.
struct screens_of_running_game {
    story_ui_4* tree = nullptr;
    gathering_ui* planet = nullptr;
    // The casts give null when a screen is absent or of another kind, so callers need only test
    // the pointers.
    explicit screens_of_running_game(endfall_application& app)
        : tree(dynamic_cast<story_ui_4*>(app.m_story_ui.get())),
          planet(dynamic_cast<gathering_ui*>(app.m_gathering_ui.get()))
    {
    }
};

story_ui_4* tree_of(endfall_application& app)
{
    return screens_of_running_game(app).tree;
}
gathering_ui* planet_of(endfall_application& app)
{
    return screens_of_running_game(app).planet;
}

void point_hand_at(glm::vec2 screen_position)
{
    // The scene may have no hand; the script then runs on without one.
    if (hand::instance) hand::instance->show(screen_position);
}
void point_hand_at(const engine::scene::object* target)
{
    if (target) point_hand_at(engine::ui::rect_transform_center(*target));
}
void hide_hand()
{
    if (hand::instance) hand::instance->hide();
}

engine::scene::object* object_of(engine::ui::button* button)
{
    return button ? &button->owner() : nullptr;
}
engine::scene::object* object_of(engine::ui::rect_transform* rect)
{
    return rect ? &rect->owner() : nullptr;
}

} // namespace

// What one pass of the script has put up and is waiting for.
struct tutorial_helper::round {
    // The helper's m_generation when the script began. Skipping raises that counter, so a
    // difference tells a waiting routine to stop.
    std::uint64_t generation = 0;
    // These three pointers own nothing. They are compared with the application's current game and
    // screens before use, since the player can leave the game during a wait.
    game* running = nullptr;
    story_ui_4* tree = nullptr;
    gathering_ui* planet = nullptr;
    std::unique_ptr<tutorial_message_ui> message;
    int pauses = 0; // pauses of the game the script made and has not resumed yet
    bool slow = false;
    bool finished = false;
    // Set by callbacks and polled by the waits. Each is cleared before its callback is installed,
    // so an earlier click cannot end a later wait.
    bool clicked = false, slider_moved = false, selected = false, evolved = false, closed = false;
    // 0 means that no listener is registered.
    std::uint64_t closed_listener = 0;
};

void tutorial_helper::activate(endfall_application& app, bool after_the_running_game)
{
    // A second call while the script runs does nothing, so two routines never share m_round and
    // m_step.
    if (m_running) return;
    m_running = true;
    app.set_tutorial_active(true);
    // The routine keeps `app` by reference across its waits, so the application must outlive it.
    owner().start_routine(activate_impl(app, after_the_running_game));
}

void tutorial_helper::slow(endfall_application& app, bool value)
{
    // The planet screen handles slow mode itself when there is one. Otherwise the game's
    // multiplier is set directly, to a tiny value instead of 0.
    if (gathering_ui* planet = planet_of(app))
        planet->set_slow_mode(value);
    else if (app.m_game)
        app.m_game->set_time_multiplier(value ? 0.0001f : 1.0f);
}

void tutorial_helper::on_destroy()
{
    // Takes down what the round put up, but does not call finish, so the saved tutorial flag stays
    // as it was.
    if (m_round && endfall_application::instance) clean_up(*endfall_application::instance, *m_round);
}

void tutorial_helper::skip(endfall_application& app)
{
    if (!m_running) return;
    engine::log::info("tutorial: skipped at step " + std::to_string(m_step));
    // Logged before finish, which sets m_step back to 0.
    analytics::log_event("tutorial_skipped", "step", std::to_string(m_step));
    ++m_generation; // the routine's waits end and it stops without doing more
    // There is no round while the routine still waits for an earlier game to end.
    if (m_round) clean_up(app, *m_round);
    finish(app);
}

void tutorial_helper::finish(endfall_application& app)
{
    // Shared by the completed and the skipped script. A game that is merely left does not come
    // here, so the tutorial stays active for the next one.
    m_running = false;
    m_step = 0;
    app.set_tutorial_active(false);
    app.m_state.tutorial = false;
    app.save_state();
}

void tutorial_helper::clean_up(endfall_application& app, round& r)
{
    // Can run more than once for a round: what it undoes is also reset in the round, so a second
    // call finds no pause, slow mode or listener left to undo.
    app.hide_click_filter();
    hide_hand();
    r.message.reset();
    // The event is static and outlives the round, while the listener holds a reference to it. It
    // is removed even when the game has already gone.
    if (r.closed_listener) {
        kill_speed_ui::m_on_closed_event.remove(r.closed_listener);
        r.closed_listener = 0;
    }
    // Only a game and screens that are still the round's own are touched.
    if (app.m_game.get() == r.running && r.running) {
        if (r.slow) slow(app, false);
        // One resume for each pause still owed. Leaving while a message is open, for example,
        // leaves a count of 1 and gives one resume.
        for (; r.pauses > 0; --r.pauses) app.resume_game(false);
        const screens_of_running_game now = screens_of_running_game(app);
        if (now.planet == r.planet && r.planet) {
            // The callback refers to locals of the play_round routine and must not outlive it.
            r.planet->m_on_click_on_point = nullptr;
            r.planet->m_timed_news = true;
        }
        if (now.tree == r.tree && r.tree) {
            r.tree->block_nodes(false);
            r.tree->block_slider(false);
            r.tree->m_acceptable_slider_position = -1;
            r.tree->m_acceptable_node = nullptr;
            r.tree->m_on_slider_changed = nullptr;
            r.tree->m_on_node_selected = nullptr;
            r.tree->m_on_node_evolved = nullptr;
        }
    }
    // Zeroed even when the game has gone, so its pauses are not later taken off another game.
    r.pauses = 0;
    r.slow = false;
}

engine::scene::routine tutorial_helper::activate_impl(endfall_application& app, bool after_the_running_game)
{
    // Remembered before the first wait, so a skip during any wait below shows as a difference.
    const std::uint64_t generation = m_generation;
    if (after_the_running_game)
        co_await engine::scene::wait_until{[&] { return m_generation != generation || !app.m_game; }};
    // Each pass plays the script from its start with one game. The loop ends when a round finishes
    // or the script is skipped.
    for (;;) {
        round r;
        r.generation = generation;
        // The round lives in this routine's frame. The pointer lets skip and on_destroy clean it
        // up, and must be cleared before the round goes out of scope.
        m_round = &r;
        m_step = 1;
        // 1: the first game that runs.
        const auto ready = [&] {
            // A paused game does not count as ready, because the script makes and counts its own
            // pauses.
            return app.m_game && !app.m_game->is_paused() && screens_of_running_game(app).planet &&
                   screens_of_running_game(app).tree;
        };
        co_await engine::scene::wait_until{[&] { return m_generation != generation || ready(); }};
        if (m_generation != generation) break;
        r.running = app.m_game.get();
        r.tree = tree_of(app);
        r.planet = planet_of(app);
        co_await play_round(app, r);
        m_round = nullptr;
        if (m_generation != generation) break; // skipped: skip() has taken everything down
        clean_up(app, r);
        // Still false when play_round returned early, which sends the loop back to wait for a game
        // that is ready.
        if (r.finished) {
            engine::log::info("tutorial: finished");
            finish(app);
            break;
        }
        engine::log::info("tutorial: the game was left at step " + std::to_string(m_step) +
                          "; it starts again with the next game");
    }
    m_round = nullptr;
}

// Runs the steps in order. Each wait also ends when gone() turns true, and the routine then
// returns at once without touching the game or its screens; the caller or skip does the cleaning
// up. Conditions test gone() first for the same reason.
engine::scene::routine tutorial_helper::play_round(endfall_application& app, round& r)
{
    // A wait also ends when the script was skipped, or the game or one of its screens has gone.
    const auto gone = [this, &app, &r] {
        // The game is compared before its screens are looked up; a new game at the same step
        // counts as gone too.
        if (m_generation != r.generation || !app.m_game || app.m_game.get() != r.running) return true;
        const screens_of_running_game now = screens_of_running_game(app);
        return now.tree != r.tree || now.planet != r.planet;
    };
    // Engine time, which runs while the game is paused or slowed. Ends early with the round.
    const auto wait_real_seconds = [&gone](double seconds) {
        // The end time is fixed here and copied into the condition, which is tested long after
        // this call has returned.
        const double end = engine::host::time() + seconds;
        return engine::scene::wait_until{[&gone, end] { return gone() || engine::host::time() >= end; }};
    };
    const auto pause = [&] {
        app.pause_game(false);
        // Counted so that clean_up can give back exactly the pauses that were not resumed.
        ++r.pauses;
    };
    const auto resume = [&] {
        // Ignores a call with nothing left to resume, so the count never falls below 0 and a game
        // that replaced this one is not resumed by mistake.
        if (r.pauses == 0 || gone()) return;
        --r.pauses;
        app.resume_game(false);
    };
    const auto set_slow = [&](bool value) {
        slow(app, value);
        // Remembered so that clean_up ends slow mode only if the script left it on.
        r.slow = value;
    };
    const auto open_message = [&](const char* id, bool with_skip) {
        // The first callback resumes the game that the step paused beforehand. The second is the
        // skip action, left empty for messages that offer none.
        r.message = make_window<tutorial_message_ui>(
            id, [resume] { resume(); },
            with_skip ? std::function<void()>([this, &app] { skip(app); }) : std::function<void()>());
        if (r.message) r.message->show(false);
    };
    // A window that could not be made counts as closed, so the wait does not hang on it.
    const auto message_closed = [&r] { return !r.message || r.message->destroyed(); };
    // Both references hold only while gone() is false, which is why each wait is followed by that
    // check.
    story_ui_4& tree = *r.tree;
    gathering_ui& planet = *r.planet;

    // Held back for the whole round; clean_up turns it on again.
    planet.m_timed_news = false;

    // 2
    m_step = 2;
    analytics::log_event("tutorial_started");
    app.show_click_filter(planet.m_center_panel.get(), {});
    co_await wait_real_seconds(0.5f);
    if (gone()) co_return;

    // 3
    m_step = 3;
    pause();
    open_message(tutorial_message_ui::message_ui_id_0, true);
    co_await engine::scene::wait_until{[&] { return gone() || message_closed(); }};
    if (gone()) co_return;

    // 4: a marker waits in slow mode for its tap; the tap lets time run until the next one.
    m_step = 4;
    // Stays installed for the whole step, so each tap releases the time that the loop below
    // slowed.
    planet.m_on_click_on_point = [&, set_slow] {
        set_slow(false);
        hide_hand();
    };
    // Looks once a frame. With a live marker, time is slowed and the hand put on it; after a tap,
    // time runs until the loop finds another. At 9 points one more ends the step.
    while (!gone() && r.running->num_points() < points_to_gather) {
        if (const gathering_ui::point* first = planet.first_live_point()) {
            set_slow(true);
            // Scales the marker's viewport position to pixels: (0.5, 0.25) on a 1920 by 1080
            // screen gives (960, 270).
            point_hand_at(first->m_viewport_position * glm::vec2(engine::input::state().screen_size()));
        }
        co_await engine::scene::next_frame{};
    }
    if (gone()) co_return;

    // 5
    m_step = 5;
    // Removed before slow mode is set again, or a tap on a leftover marker would end it and hide
    // the hand.
    planet.m_on_click_on_point = nullptr;
    app.hide_click_filter();
    set_slow(true);
    point_hand_at(object_of(planet.m_evolving1_button));
    r.clicked = false;
    app.show_click_filter(object_of(planet.m_evolving1_button), [&r] { r.clicked = true; });
    co_await engine::scene::wait_until{[&] { return gone() || r.clicked; }};
    if (gone()) co_return;

    // 6
    m_step = 6;
    app.hide_click_filter();
    hide_hand();
    // Time runs normally again before the short wait that leads to the next message.
    set_slow(false);
    tree.block_nodes(true);
    tree.block_slider(true);
    app.show_click_filter(nullptr, {});
    co_await wait_real_seconds(0.5f);
    if (gone()) co_return;

    // 7
    m_step = 7;
    app.hide_click_filter();
    pause();
    open_message(tutorial_message_ui::message_ui_id_1, false);
    co_await engine::scene::wait_until{[&] { return gone() || message_closed(); }};
    if (gone()) co_return;

    // 8: the slider; a tree with fewer branches than the slot points at its last one.
    m_step = 8;
    // Five branches give slot 2, two branches give 1, and none gives -1, which skips the slider.
    // The cast comes before the subtraction because an unsigned 0 minus 1 would wrap to a huge
    // number.
    const int slot = std::min(slider_slot, static_cast<int>(tree.m_branches.size()) - 1);
    tree.block_nodes(true);
    tree.block_slider(slot < 0);
    if (slot >= 0) {
        point_hand_at(tree.get_slider_world_position(slot));
        app.show_click_filter(nullptr, {});
        // Set before the wait, so that the tree knows which slot the script is asking for.
        tree.m_acceptable_slider_position = slot;
        r.slider_moved = false;
        tree.m_on_slider_changed = [&r] { r.slider_moved = true; };
        // The slider already on that slot counts as moved.
        co_await engine::scene::wait_until{[&] { return gone() || r.slider_moved || tree.m_current_branch == slot; }};
        if (gone()) co_return;
    }

    // 9
    m_step = 9;
    tree.m_on_slider_changed = nullptr;
    tree.m_acceptable_slider_position = -1;
    tree.block_nodes(false);
    tree.block_slider(true);
    app.hide_click_filter();
    hide_hand();
    co_await engine::scene::wait_until{[&] { return gone() || tree.m_camera_moving_interp >= 1.5f; }};
    if (gone()) co_return;

    // 10-15: two guided purchases.
    for (int purchase = 0; purchase < 2; ++purchase) {
        // Both purchases go through the same step numbers, so a logged step from 11 to 15 does not
        // tell which of the two was under way.
        m_step = 11;
        app.show_click_filter(object_of(tree.m_focus_panel), {});
        // The first node for sale that the player can pay: pointing at one beyond the points
        // left would leave the player with a buy button that does nothing and no way on.
        const std::vector<story_ui_4::node*> available = tree.get_available_nodes();
        // Entries without a tree node are passed over, since there is nothing to ask the price of.
        const auto payable = std::find_if(available.begin(), available.end(), [&r](const story_ui_4::node* n) {
            return n->m_tree_node && r.running->can_buy(*n->m_tree_node);
        });
        // Ends the purchases, not the tutorial: the script goes on at step 17.
        if (payable == available.end()) {
            tree.m_acceptable_node = nullptr;
            hide_hand();
            app.hide_click_filter();
            break;
        }
        story_ui_4::node& target = **payable;
        // Raised before the player buys. A node with 0.002 gets 0.010783, while one with 0.02
        // keeps its own value.
        if (purchase == 1) target.m_kill_speed = std::max(target.m_kill_speed, least_guided_kill_speed);
        point_hand_at(tree.get_node_screen_position(target));
        tree.m_acceptable_node = &target;
        r.selected = false;
        tree.m_on_node_selected = [&r] { r.selected = true; };
        co_await engine::scene::wait_until{[&] { return gone() || r.selected; }};
        if (gone()) co_return;

        m_step = 12;
        tree.m_on_node_selected = nullptr;
        app.hide_click_filter();
        // Blocked once the choice is made, while the script leads the player to the buy button;
        // step 14 unblocks the nodes.
        tree.block_nodes(true);
        app.show_click_filter(object_of(tree.m_buy_button), {});
        point_hand_at(object_of(tree.m_buy_button));
        r.evolved = false;
        tree.m_on_node_evolved = [&r] { r.evolved = true; };
        co_await engine::scene::wait_until{[&] { return gone() || r.evolved; }};
        if (gone()) co_return;

        // 13: only when the purchase did bring up the kill-speed window.
        m_step = 13;
        tree.m_on_node_evolved = nullptr;
        hide_hand();
        // The cast is null for windows of other kinds, and one that is already destroyed does not
        // count.
        const bool window_opened = std::any_of(tree.m_windows.begin(), tree.m_windows.end(), [](const auto& w) {
            return dynamic_cast<const kill_speed_ui*>(w.get()) && !w->destroyed();
        });
        if (window_opened) {
            r.closed = false;
            // The id is kept in the round so that clean_up can remove the listener if the game is
            // left during the waits below.
            r.closed_listener = kill_speed_ui::m_on_closed_event.add([&r] { r.closed = true; });
            // The hand is placed only after the window has almost reached full scale and a further
            // quarter of a second has passed. The limit just under 1 does not depend on the scale
            // reaching 1 exactly.
            co_await engine::scene::wait_until{[&] { return gone() || kill_speed_ui::m_window_scale >= 0.999f; }};
            if (gone()) co_return;
            co_await wait_real_seconds(0.25f);
            if (gone()) co_return;
            engine::scene::object* close_button = kill_speed_ui::m_current_close_button.get();
            // Without a close button no hand is shown, but the script still waits for the window
            // to close.
            if (close_button) point_hand_at(close_button);
            co_await engine::scene::wait_until{[&] { return gone() || r.closed; }};
            if (gone()) co_return;
            if (close_button) hide_hand();
            kill_speed_ui::m_on_closed_event.remove(r.closed_listener);
            // Cleared along with the removal, so clean_up does not remove the same id again.
            r.closed_listener = 0;
        }

        // 14
        m_step = 14;
        tree.block_nodes(false);
        co_await engine::scene::wait_until{[&] { return gone() || tree.m_camera_moving_interp >= 1.5f; }};
        if (gone()) co_return;

        // 15
        m_step = 15;
        tree.m_acceptable_node = nullptr;
        app.hide_click_filter();
    }

    // 17: back to the planet.
    m_step = 17;
    // Sent when the guided purchases are over, before the last steps, so it does not mean that
    // r.finished is set.
    analytics::log_event("tutorial_finished");
    if (social_app_events::instance) social_app_events::instance->log_completed_tutorial_event("tutorial", true);
    tree.block_nodes(true);
    tree.block_slider(true);
    point_hand_at(object_of(tree.m_gathering_button));
    r.clicked = false;
    app.show_click_filter(object_of(tree.m_gathering_button), [&r] { r.clicked = true; });
    co_await engine::scene::wait_until{[&] { return gone() || r.clicked; }};
    if (gone()) co_return;

    // 18
    m_step = 18;
    // The tree is given back to the player here; what follows is a short pause and the closing
    // message.
    tree.block_nodes(false);
    tree.block_slider(false);
    app.hide_click_filter();
    hide_hand();
    app.show_click_filter(nullptr, {});
    co_await wait_real_seconds(1.5f);
    if (gone()) co_return;

    // 19
    m_step = 19;
    app.hide_click_filter();
    pause();
    open_message(tutorial_message_ui::message_ui_id_2, false);
    co_await engine::scene::wait_until{[&] { return gone() || message_closed(); }};
    if (gone()) co_return;

    // 20
    m_step = 20;
    // Set only here, so the caller can tell a script played to its end from one that returned
    // early.
    r.finished = true;
    co_await engine::scene::next_frame{};
}

void register_tutorial_components(engine::scene::component_registry& types)
{
    // Tested first so that a repeated registration adds nothing; register_hand makes the same test
    // for its own type.
    if (!types.find("tutorial_helper")) types.add<tutorial_helper>("tutorial_helper");
    register_hand(types);
}

} // namespace endfall

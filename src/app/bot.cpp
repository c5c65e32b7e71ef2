// The --bot player: a headless world with both screens, the frame in the controller's order, and
// the strategies' choice of the next touch.
#include "app/bot.hpp"

#include "app/adjustment.hpp"
#include "app/victory.hpp"
#include "core/localization.hpp"
#include "engine/audio/audio.hpp"
#include "engine/device/random.hpp"
#include "engine/gfx/null_renderer.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "model/game.hpp"
#include "model/game_creator.hpp"
#include "model/scenario.hpp"
#include "render/planet_scene.hpp"
#include "screens/planet/gathering_ui.hpp"
#include "screens/tree/story_ui_4.hpp"
#include "sound/sounds.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace endfall {

// Plays complete games without a display by pressing and releasing one simulated finger on the
// real screens. run_bot loops over the seeds, play_bot_game times one bot_game, and its play()
// alternates act(), which decides the coming touch, with frame(), which lets input, windows, the
// game and the shown screen react to it. The world, input state, screen size, random seed and
// sounds are shared by the process, so games run one after another, and each sets up and clears
// what it uses.
std::optional<bot_strategy> parse_bot_strategy(std::string_view name)
{
    if (name == "skilled") return bot_strategy::skilled;
    if (name == "casual") return bot_strategy::casual;
    if (name == "idle") return bot_strategy::idle;
    return std::nullopt;
}

const char* bot_strategy_name(bot_strategy strategy)
{
    switch (strategy) {
    case bot_strategy::skilled: return "skilled";
    case bot_strategy::casual: return "casual";
    case bot_strategy::idle: return "idle";
    }
    return "?";
}

namespace {

using tree_node = story_ui_4::node;
// Serves as both the window and the drawing size, and turns the markers' viewport fractions into
// touch positions.
constexpr glm::ivec2 screen_size{540, 960};
// One finger is enough. The press in tap() and the release in act() must carry the same id to
// belong together.
constexpr std::int64_t touch_id = 1;

glm::vec2 centre_of(const engine::scene::object& object)
{
    const auto* rect = object.get_component<engine::ui::rect_transform>();
    // An object without a rectangle gives (-1, -1), a point outside the screen, instead of a null
    // dereference.
    return rect ? rect->world_rect().center() : glm::vec2(-1);
}

// Accepts null, so callers can pass a screen's button pointer unchecked. A button under an
// inactive parent counts as unusable even if it is interactable itself.
bool usable(const engine::ui::button* b)
{
    return b && b->interactable && b->owner().active_in_hierarchy();
}

// A game in a world of its own: the scene, both screens and the frame as the controller runs it.
class bot_game {
public:
    bot_game(const bot_settings& settings, std::uint64_t seed) : m_settings(settings)
    {
        // Seeding comes before the scene, the game and the screens are made, so random numbers
        // they draw from the shared generator follow this game's seed too.
        engine::device::seed_shared_random(seed);
        m_renderer = engine::gfx::create_null_renderer(screen_size);
        engine::ui::set_screen_size(glm::vec2(screen_size));
        engine::ui::clear_safe_area();
        // The input state outlives a game. Starting from an empty one keeps a finger left down by
        // the previous game out of this one.
        engine::input::state() = engine::input::input_state{};
        engine::input::state().set_screen(screen_size, screen_size);
        m_world = std::make_unique<engine::scene::world>();
        m_world->make_current();
        engine::scene::load_scene(*m_world);
        // The first-game tutorial is the controller's; the bot plays the game after it.
        if (engine::scene::object* tutorial = m_world->find("Tutorial")) m_world->destroy(*tutorial);
        build_planet_scene(*m_world);
        m_ui_pass = std::make_unique<engine::ui::ui_system>(*m_world);

        const scenarios catalogue = scenarios::load();
        const std::optional<scenario> s = catalogue.get_scenario(settings.scenario);
        if (!s) throw std::runtime_error("no scenario \"" + settings.scenario + "\"");
        // Yields nothing when the scenario lacks the level, which the next check turns into an
        // exception that run_bot reports.
        auto data = game::new_game_data(*s, settings.level);
        if (!data)
            throw std::runtime_error("scenario \"" + settings.scenario + "\" has no level " +
                                     std::to_string(settings.level));
        m_game = game_creator::create(nullptr, *data, catalogue);
        if (!m_game) throw std::runtime_error("the game of \"" + settings.scenario + "\" cannot be made");

        gathering_ui::actions actions;
        // The screens' callbacks only leave a request. frame() carries it out after the ticks, so
        // a screen is not hidden in the middle of its own update.
        actions.on_go_evolving = [this](int index) { m_go_to_tree = index; };
        m_planet = std::make_unique<gathering_ui>(*m_game, actions, adjustment{});
        m_tree = std::make_unique<story_ui_4>(
            nullptr, *m_game, [this] { m_go_to_planet = true; }, [](bool) {});
        // The planet is the first screen, matching m_on_planet's initial true. The two must agree,
        // because frame() and act() choose their path by that flag.
        m_planet->show(false);
    }

    ~bot_game()
    {
        // Both screens were built on *m_game, so they go before it, and all three go before the
        // world is emptied. Leaving this to the members' own destructors would run destroy_all
        // while the screens still exist.
        m_tree.reset();
        m_planet.reset();
        m_game.reset();
        m_world->destroy_all();
        m_world->end_frame();
        sounds::reset();
        engine::input::state() = engine::input::input_state{};
    }

    bot_game(const bot_game&) = delete;
    bot_game& operator=(const bot_game&) = delete;

    bot_game_result play()
    {
        bot_game_result r;
        r.scenario = m_settings.scenario;
        // The day limit alone cannot end a game whose clock stands still, as it does on the tree
        // screen. With the defaults, 36500 / 30 / 0.05 is cut to 24333, and times 4 plus 10000
        // this allows 107332 frames.
        r.level = m_settings.level;
        // A game the bot cannot move on (a window it cannot close) ends as lost, never as a hang.
        const auto frame_cap = static_cast<std::int64_t>(m_settings.max_days / 30.0 / m_settings.dt) * 4 + 10000;
        game_state state = game_state::active;
        // Starting from the opening balance keeps points the game begins with out of
        // points_gathered.
        int last_points = m_game->num_points();
        while (r.frames < frame_cap && m_game->get_game_data().m_days < m_settings.max_days) {
            act();
            state = frame();
            ++r.frames;
            const int points = m_game->num_points();
            // Buying lowers the balance, so only rises are added. A gain and a purchase within one
            // frame are seen as their net change.
            if (points > last_points) r.points_gathered += points - last_points;
            last_points = points;
            // Leaving at once preserves the win in state; another frame would overwrite it, and a
            // frame on the tree always yields active.
            if (state == game_state::win) break;
        }
        r.won = state == game_state::win;
        r.humanity_escaped = m_game->is_people_managed_to_escape();
        r.days = m_game->get_game_data().m_days;
        r.game_seconds = m_game->time();
        // A lost game keeps zero stars, because its days and kill speed are not the result of a
        // win.
        if (r.won) {
            const victory_stars stars =
                stars_for_win(r.scenario, m_game->get_full_absolute_kill_speed(), r.days, r.humanity_escaped);
            r.kill_speed_stars = stars.kill_speed;
            r.days_stars = stars.days;
        }
        for (const auto& top : m_tree->m_nodes) r.nodes_bought += story_ui_4::num_activated(*top);
        return r;
    }

private:
    // One frame: input, the window pass, the game (while the planet is shown) and the screen shown.
    game_state frame()
    {
        const float dt = m_settings.dt;
        // Input is processed before anything ticks, so the touch act() has just placed can take
        // effect in this same frame.
        engine::input::state().begin_frame();
        m_ui_pass->process_input(engine::input::state());
        m_world->tick(dt);
        base_ui::tick_windows(dt);
        game_state state = game_state::active;
        // Game time passes on the planet only. While the tree is shown the days stand still, so
        // time spent choosing and buying costs none.
        if (m_on_planet) {
            state = m_game->tick(dt);
            m_planet->tick_it(dt);
        } else {
            m_tree->tick(dt);
        }
        // At most one switch happens per frame. If both requests are set, the tree comes first and
        // the planet's request stays for the next frame.
        if (m_go_to_tree) {
            m_planet->hide();
            m_tree->show(*m_go_to_tree);
            m_go_to_tree.reset();
            m_on_planet = false;
        } else if (m_go_to_planet) {
            m_tree->hide();
            m_planet->show(false);
            m_go_to_planet = false;
            m_on_planet = true;
        }
        return state;
    }

    // Only presses; the release comes from a later act(). With hold_frames 0 the counter is 1 and
    // the next act() lifts the finger, so the press spans one frame. With 1 it spans two.
    void tap(glm::vec2 at, int hold_frames = 0)
    {
        engine::input::state().touch_down(touch_id, at);
        m_held = at;
        m_hold_frames = hold_frames + 1;
    }

    // The bot's touch for the coming frame, if any.
    void act()
    {
        // Advances even while a finger is down, so a casual player's reaction delay also runs
        // during a press.
        m_clock += m_settings.dt;
        // No new decision is made until the finger is up, and the release takes an act() of its
        // own. A press and its release therefore never fall into the same frame.
        if (m_hold_frames > 0) {
            if (--m_hold_frames == 0) engine::input::state().touch_up(touch_id, *m_held);
            return;
        }
        // Even an idle player closes what pauses the game, so that the game time runs on.
        if (close_a_window() || m_settings.strategy == bot_strategy::idle) return;
        if (m_on_planet)
            act_on_planet();
        else
            act_on_tree();
    }

    // Taps the first button of the newest open window that is not a screen.
    bool close_a_window()
    {
        // Walking backwards meets the newest window first. The two screens are in the same list
        // and must be skipped, or the bot would press their buttons as if closing a popup.
        for (auto it = base_ui::tickable_uis.rbegin(); it != base_ui::tickable_uis.rend(); ++it) {
            base_ui* w = *it;
            if (w == m_planet.get() || w == m_tree.get() || w->destroyed() || w->m_destroy_requested ||
                !w->is_visible())
                continue;
            if (!w->m_ui) continue;
            std::vector<engine::ui::button*> buttons;
            w->m_ui->get_components_in_children(buttons);
            for (engine::ui::button* b : buttons)
                if (usable(b)) {
                    tap(centre_of(b->owner()));
                    return true;
                }
            return true; // still popping in: wait for its button
        }
        return false;
    }

    // The node the strategy would buy next, or none; `affordable` says whether the points cover it.
    tree_node* choose(bool& affordable) const
    {
        // Planet and tree both decide through this method, so the bot opens the tree for the same
        // node it will then try to buy.
        const int points = m_game->num_points();
        tree_node* best = nullptr;
        affordable = false;
        for (const story_ui_4::branch_entry& b : m_tree->m_branches) {
            std::vector<tree_node*> open;
            story_ui_4::get_nodes(open, *b.m_root, state::unlocked);
            for (tree_node* n : open) {
                // Escape nodes are left out for both buying strategies, as are nodes that
                // act_on_tree gave up on.
                if (!n->m_tree_node || n->m_tree_node->m_type == serialize::tree_node_type::escape) continue;
                if (std::find(m_refused.begin(), m_refused.end(), n) != m_refused.end()) continue;
                // The casual player takes the first node it can pay for in branch order. If there
                // is none, best stays null and affordable false.
                if (m_settings.strategy == bot_strategy::casual) {
                    if (n->m_price <= points) {
                        affordable = true;
                        return n;
                    }
                    continue;
                }
                // Price is ignored here, so the skilled player saves up for the best node instead
                // of buying a cheaper, weaker one. On a complete tie the node found first stays.
                if (!best || better(*n, *best)) best = n;
            }
        }
        if (best) affordable = best->m_price <= points;
        return best;
    }

    // Disasters before countermeasures, the stronger first, the cheaper of equals.
    static bool better(const tree_node& a, const tree_node& b)
    {
        const bool a_kills = a.m_tree_node->m_type == serialize::tree_node_type::disaster;
        const bool b_kills = b.m_tree_node->m_type == serialize::tree_node_type::disaster;
        if (a_kills != b_kills) return a_kills;
        // Among disasters, a kill speed of 3 at price 50 beats 2 at price 10; price decides only
        // when the speeds are equal.
        if (a.m_kill_speed != b.m_kill_speed) return a.m_kill_speed > b.m_kill_speed;
        return a.m_price < b.m_price;
    }

    int branch_of(const tree_node& n) const
    {
        // Climbs to the topmost ancestor and looks it up by address. A result of -1 makes
        // act_on_tree skip the slider step.
        const tree_node* top = &n;
        while (top->m_parent) top = top->m_parent;
        for (std::size_t i = 0; i < m_tree->m_branches.size(); ++i)
            if (m_tree->m_branches[i].m_root == top) return static_cast<int>(i);
        return -1;
    }

    void act_on_planet()
    {
        // Order matters, since one call makes one tap: full speed first, then a purchase that can
        // be paid for, and markers last.
        if (m_game->speed() != 4 && usable(m_planet->m_speed_buttons[2])) {
            tap(centre_of(m_planet->m_speed_buttons[2]->owner()));
            return;
        }
        bool affordable = false;
        if (choose(affordable) && affordable && usable(m_planet->m_evolving1_button)) {
            tap(centre_of(m_planet->m_evolving1_button->owner()));
            return;
        }
        const bool casual = m_settings.strategy == bot_strategy::casual;
        if (casual && m_clock < m_next_reaction) return;
        for (const gathering_ui::point& p : m_planet->m_points) {
            if (!p.m_facing) continue;
            // Viewport positions are fractions of the screen: (0.5, 0.5) becomes (270, 480).
            // Points off the screen or under a panel are skipped, as a touch there would not reach
            // the marker.
            const glm::vec2 at = p.m_viewport_position * glm::vec2(screen_size);
            if (at.x < 0 || at.y < 0 || at.x > screen_size.x || at.y > screen_size.y || m_planet->is_over_panels(at))
                continue;
            // A casual player notices about every other marker; the same marker the same way each time.
            if (casual && (std::hash<float>{}(p.m_local_position.x) & 1)) continue;
            tap(at);
            // The delay starts only after a marker was tapped. At the default step of 0.05 s, 0.8
            // s is about 16 frames.
            if (casual) m_next_reaction = m_clock + 0.8;
            return;
        }
    }

    void act_on_tree()
    {
        // Positions on the tree move with the camera, so a tap aimed during the glide could miss.
        if (!m_tree->camera_glide_finished()) return;
        bool affordable = false;
        tree_node* target = choose(affordable);
        // Tries are counted only while there is an affordable target, since the earlier conditions
        // stop the evaluation. The 41st try without a press on the buy button gives the node up.
        if (!target || !affordable || ++m_tries > 40) {
            // Without this list choose() would return the same node again, and the bot would
            // travel between planet and tree without end.
            if (m_tries > 40 && target) m_refused.push_back(target);
            m_tries = 0;
            if (m_tree->m_gathering_button) tap(centre_of(m_tree->m_gathering_button->owner()));
            return;
        }
        // A purchase takes up to three taps in separate calls: the branch on the slider, then the
        // node, then the buy button. Each call looks at the screen's current state, so a tap that
        // had no effect is simply repeated.
        const int branch = branch_of(*target);
        if (branch >= 0 && branch != m_tree->m_current_branch) {
            tap(m_tree->get_slider_world_position(branch), 1);
            return;
        }
        if (m_tree->m_selected != target) {
            tap(m_tree->get_node_screen_position(*target));
            return;
        }
        if (usable(m_tree->m_buy_button)) {
            tap(centre_of(m_tree->m_buy_button->owner()));
            m_tries = 0;
        }
    }

    // Held by reference, so the settings must outlive the game. play_bot_game satisfies this by
    // finishing the game within one statement.
    const bot_settings& m_settings;
    // Members are destroyed in reverse order, so the renderer, declared before the world and the
    // interface pass, outlives both.
    std::unique_ptr<engine::gfx::renderer> m_renderer;
    std::unique_ptr<engine::scene::world> m_world;
    std::unique_ptr<engine::ui::ui_system> m_ui_pass;
    std::unique_ptr<game> m_game;
    std::unique_ptr<gathering_ui> m_planet;
    std::unique_ptr<story_ui_4> m_tree;
    bool m_on_planet = true;
    std::optional<int> m_go_to_tree;
    bool m_go_to_planet = false;
    // Where the finger went down; the release must use the same place, or it would look like a
    // drag.
    std::optional<glm::vec2> m_held;
    int m_hold_frames = 0;
    double m_clock = 0;
    double m_next_reaction = 0;
    int m_tries = 0;
    // Holds addresses of nodes that belong to this game's tree, so the list is meaningful for one
    // game only.
    std::vector<const tree_node*> m_refused;
};

void print_game(std::FILE* out, const bot_settings& s, const bot_game_result& r)
{
    std::fprintf(
        out,
        "bot %s %s level %d seed %llu: %s, %.0f days, kill-speed stars %d, days stars %d, %d nodes, %lld points, "
        "%.1f game s, %.3f wall s\n",
        bot_strategy_name(s.strategy), r.scenario.c_str(), r.level, static_cast<unsigned long long>(r.seed),
        r.won ? (r.humanity_escaped ? "won after the escape" : "won") : "lost", static_cast<double>(r.days),
        r.kill_speed_stars, r.days_stars, r.nodes_bought, static_cast<long long>(r.points_gathered), r.game_seconds,
        r.wall_seconds);
}

} // namespace

bot_game_result play_bot_game(const bot_settings& settings, std::uint64_t seed)
{
    // The wall time counts the game's setup (scene, screens) too: it is part of every game played.
    const auto started = std::chrono::steady_clock::now();
    // The bot_game is a temporary that is destroyed at the end of this statement, so its teardown
    // is included in the wall time as well.
    bot_game_result r = bot_game(settings, seed).play();
    r.seed = seed;
    r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

int run_bot(const bot_settings& settings, std::FILE* out, std::FILE* errors, std::vector<bot_game_result>* results)
{
    engine::audio::open(engine::audio::backend_kind::null);
    // Nothing is drawn: a picture's size is all the screens need, its pixels are never decoded.
    engine::gfx::decode_pictures_on_demand(true);
    // A guard object rather than a call at the end, because the function also returns early when a
    // game fails.
    struct decoding_restored {
        ~decoding_restored() { engine::gfx::decode_pictures_on_demand(false); }
    } restored;
    sounds::set_use_sounds([] { return false; });
    localization::set_language(localization::language_name::english);
    int won = 0;
    double game_seconds = 0, wall_seconds = 0, screen_seconds = 0;
    for (int k = 0; k < settings.games; ++k) {
        bot_game_result r;
        try {
            // Seed 5 with 3 games plays 5, 6 and 7, so one game can be repeated alone by passing
            // its printed seed.
            r = play_bot_game(settings, settings.seed + static_cast<std::uint64_t>(k));
        } catch (const std::exception& error) {
            // The first failure ends the run without a summary. Lines already printed and results
            // already stored remain.
            std::fprintf(errors, "--bot: %s\n", error.what());
            return 1;
        }
        print_game(out, settings, r);
        won += r.won ? 1 : 0;
        game_seconds += r.game_seconds;
        wall_seconds += r.wall_seconds;
        // Includes frames on the tree, where game time stands, so this can differ from
        // game_seconds. For example, 12000 frames of 0.05 s are 600 s, and 2 s of wall time then
        // make 300x.
        screen_seconds += static_cast<double>(r.frames) * static_cast<double>(settings.dt);
        if (results) results->push_back(r);
    }
    // Real time is what the frames would have taken on a screen: their count times the frame step.
    std::fprintf(
        out,
        "bot %s %s level %d: %d of %d games won; %.1f game s and %.1f s of frames in %.3f wall s (%.0fx real time)\n",
        bot_strategy_name(settings.strategy), settings.scenario.c_str(), settings.level, won, settings.games,
        game_seconds, screen_seconds, wall_seconds, wall_seconds > 0 ? screen_seconds / wall_seconds : 0.0);
    return 0;
}

} // namespace endfall

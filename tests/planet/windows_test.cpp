// The planet's windows: each closes once and in its own order, the news marker's text and picture,
// the news list newest first, the world information's figures; the news timer and its bands, news
// pictures on the planet, and the background sounds.
#include "planet_host.hpp"

#include "core/helpers.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "model/evolving_tree.hpp"
#include "model/game.hpp"
#include "screens/planet/event_windows.hpp"
#include "screens/planet/news_ui.hpp"
#include "screens/planet/world_info_ui.hpp"

namespace planet_test {
namespace {

using namespace endfall;

// The tests drive the real planet screen and its windows through frames and taps, then read the
// results back from the UI components, the game data and the screen's own fields. Most call
// start() first, because the windows and the screen need a running game. Windows a test builds
// itself report closing through a callback, while those the screen opens by itself are looked up
// with window_of_type. Timed behaviour is measured by counting frames of 1/30 second. The
// escape_nodes test at the end needs no screen and checks only which bought nodes are picked from
// a tree built by hand.
class planet_windows : public planet_host {};

// Each factory's window is closed by its button and, where the table allows it, also by a release
// on the backdrop. With seven windows, four of them closing on release, that makes eleven runs.
TEST_F(planet_windows, each_window_closes_once_in_its_own_order)
{
    start();
    struct {
        const char* name;
        std::function<std::unique_ptr<planet_window>(std::function<void()>)> make;
        const char* close_path;
        // Whether the window must already be marked for destruction, or be destroyed, when its
        // exit callback runs. This is the order that callers of the callback see, and it differs
        // between the windows.
        bool destroyed_before_exit;
        bool closes_on_release;
    } cases[] = {
        {"points limit", [](auto exit) { return std::make_unique<points_limit_ui>(exit); }, "Window/Header/Close", true,
         true},
        {"escape", [this](auto exit) { return std::make_unique<start_escape_ui>(exit, running.get()); }, "Window/Close",
         false, false},
        {"people saved", [this](auto exit) { return std::make_unique<people_saved_ui>(exit, running.get()); },
         "Window/Close", false, false},
        {"pray", [this](auto exit) { return std::make_unique<pray_ui>(exit, running.get()); }, "Window/Close", false,
         false},
        {"news marker", [](auto exit) { return std::make_unique<news_marker_ui>(exit, nullptr, "text"); },
         "Window/Header/Close", false, true},
        {"news", [this](auto exit) { return std::make_unique<news_ui>(*running, exit); }, "Window/Header/Close", true,
         true},
        {"world info",
         [this](auto exit) { return std::make_unique<world_info_ui>(*running, std::vector<std::string>{}, exit); },
         "Window/Header/Close", true, true},
    };
    for (const auto& c : cases) {
        for (bool by_release : {false, true}) {
            // The false pass, by the close button, runs for every window. Only the release pass is
            // skipped for windows that ignore the backdrop.
            if (by_release && !c.closes_on_release) continue;
            int exits = 0;
            bool destroying_at_exit = false;
            std::unique_ptr<planet_window> window;
            // The callback reads `window` by reference, and that pointer is filled only once make
            // returns. A window calling its exit from inside its constructor would therefore
            // dereference null here.
            window = c.make([&] {
                ++exits;
                destroying_at_exit = window->m_destroy_requested || window->destroyed();
            });
            window->show(false);
            EXPECT_FALSE(window->is_visible() && window->closed()) << c.name;
            frames(10); // popped in
            // Measured once the window has popped in and kept for both taps, since the button's
            // rectangle can't be relied on while the window shrinks.
            const glm::vec2 close =
                window->find_child(c.close_path).get_component<ui::rect_transform>()->world_rect().center();
            // Released on the backdrop, beside the panel, or a click on the close button.
            const glm::vec2 where = by_release ? glm::vec2(20, 20) : close;
            tap(where);
            tap(close); // a second tap while it shrinks
            EXPECT_EQ(exits, 1) << c.name << (by_release ? " by release" : "");
            EXPECT_EQ(destroying_at_exit, c.destroyed_before_exit) << c.name;
            // The exit count is checked straight after the taps, but destruction gets ten more
            // frames, a third of a second, for the closing animation to end.
            frames(10);
            EXPECT_TRUE(window->destroyed()) << c.name;
        }
    }
}

// Uses the same pixel, 20, 20, whose release closes the windows marked closes_on_release, so the
// two tests together pin down both behaviours.
TEST_F(planet_windows, the_escape_windows_ignore_a_release_on_the_backdrop)
{
    start();
    int exits = 0;
    start_escape_ui window([&] { ++exits; }, running.get());
    window.show(false);
    frames(10);
    tap({20, 20});
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(window.destroyed());
}

TEST_F(planet_windows, a_news_marker_shows_its_text_and_its_picture_or_the_templates)
{
    start();
    auto picture = gfx::load_sprite("sprites/ui/icon_star");
    ASSERT_TRUE(picture);
    news_marker_ui with_picture([] {}, picture, "The sea rose.");
    EXPECT_EQ(with_picture.find_child("Window/Message").get_component<ui::text>()->value, "The sea rose.");
    EXPECT_EQ(with_picture.find_child("Window/Image").get_component<ui::image>()->sprite, picture);
    // A null picture must leave the template's own image in place, which is icon_info. The check
    // compares sprite handles, so it relies on a repeated load of one path giving an equal handle.
    news_marker_ui without([] {}, nullptr, "Quiet.");
    EXPECT_EQ(without.find_child("Window/Image").get_component<ui::image>()->sprite,
              gfx::load_sprite("sprites/ui/icon_info"));
}

TEST_F(planet_windows, the_news_list_shows_the_newest_first_each_framed_by_line_feeds)
{
    start();
    auto& shown = running->get_game_data().m_showen_news;
    // Starting from an empty list makes the row counts below exact.
    shown.clear();
    {
        news_ui empty(*running, [] {});
        scene::object& content = empty.find_child("Window/ScrollView/Viewport/Content");
        EXPECT_EQ(content.child_count(), 0u);
    }
    const char* keys[] = {"NEWS_NOWADAYS_L0_1", "NEWS_NOWADAYS_L0_2", "NEWS_NOWADAYS_L1_1"};
    for (const char* key : keys) shown.push_back(news{key, 0});
    news_ui list(*running, [] {});
    // One frame runs the layout, so that the rows' rectangles read below are placed.
    frame();
    scene::object& content = list.find_child("Window/ScrollView/Viewport/Content");
    ASSERT_EQ(content.child_count(), 3u);
    // Holds the lower edge of the row above, with y growing upwards. The huge start value lets the
    // first row pass, and each later row may reach at most half a pixel above that edge.
    float last_top = 1e9f;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* text = content.child(i).find("Text")->get_component<ui::text>();
        // Framed by line feeds (compared in parts: GCC 12 at -O3 sees a false overlap in "\n" + text).
        ASSERT_GE(text->value.size(), 2u);
        EXPECT_EQ(text->value.front(), '\n') << i;
        EXPECT_EQ(text->value.back(), '\n') << i;
        // The size check above keeps size() - 2 from wrapping round. News is appended oldest
        // first, so row 0 must show keys[2] and row 2 must show keys[0].
        EXPECT_EQ(text->value.substr(1, text->value.size() - 2), localization::localize(keys[2 - i])) << i;
        // Rows go down the list without overlapping.
        const auto r = content.child(i).get_component<ui::rect_transform>()->world_rect();
        EXPECT_LE(r.max().y, last_top + 0.5f) << i;
        last_top = r.min.y;
    }
    // Three rows get a panel of their height; a long list keeps the template's and scrolls.
    const float three_rows = list.find_child("Window").get_component<ui::rect_transform>()->size().y;
    const float rows_height = content.get_component<ui::rect_transform>()->size().y;
    // The 400 pixels leave room for the parts of the panel around the rows. The next check makes
    // sure that the viewport is tall enough to show all three without scrolling.
    EXPECT_LT(three_rows, rows_height + 400);
    EXPECT_GT(list.find_child("Window/ScrollView/Viewport").get_component<ui::rect_transform>()->size().y,
              rows_height - 1);
    // Brings the list to 33 items. The height is read with no frame in between, so it must be
    // right as soon as the window is constructed.
    for (int i = 0; i < 30; ++i) shown.push_back(news{"NEWS_NOWADAYS_L0_3", 0});
    news_ui long_list(*running, [] {});
    EXPECT_EQ(long_list.find_child("Window").get_component<ui::rect_transform>()->size().y, 1500);
}

TEST_F(planet_windows, world_info_gives_the_figures_of_the_game)
{
    start();
    game_data& data = running->get_game_data();
    // The fractions are chosen to tell truncation from rounding: 412.9 days must show as 412, and
    // an escape of 0.257 as 25%, not 26%.
    data.m_days = 412.9f;
    data.m_day = 5;
    data.m_month = 11;
    data.m_year = 2030;
    data.m_escape = 0.257f;
    auto text = [](const base_ui& w, const char* path) { return w.find_child(path).get_component<ui::text>()->value; };
    {
        world_info_ui info(*running, {}, [] {});
        EXPECT_EQ(text(info, "Window/ScenarioPanel/Text"), localization::localize("NOWADAYS"));
        EXPECT_EQ(text(info, "Window/DifficultyPanel/Text"), localization::localize("DIFFICULTY_MEDIUM"));
        EXPECT_EQ(text(info, "Window/DaysPanel/Text"), "412");
        EXPECT_EQ(text(info, "Window/DiedPanel/Text"), "0");
        EXPECT_EQ(text(info, "Window/PopulationPanel/Text"), helpers::add_spaces(std::to_string(data.m_population)));
        EXPECT_EQ(text(info, "Window/DatePanel/DD"), "05");
        EXPECT_EQ(text(info, "Window/DatePanel/MM"), "11");
        EXPECT_EQ(text(info, "Window/DatePanel/YY"), "2030");
        EXPECT_EQ(text(info, "Window/EscapePanel/Text"), "25%");
        EXPECT_TRUE(info.find_child("Window/EscapePanel/EscapeNotStarted").active_self());
        EXPECT_FALSE(info.find_child("Window/EscapePanel/Escape0").active_self());
        EXPECT_FALSE(info.find_child("Window/EscapePanel/Plus").active_self());
    }
    // Nobody has died before this, so the died figure must equal exactly this number, grouped by
    // spaces.
    data.m_population -= 1'234'567;
    struct {
        std::vector<std::string> ids;
        bool plus;
        const char* last_line;
    } cases[] = {{{}, false, "EscapeNotStarted"}, {{"KEY_A"}, false, "Escape0"}, {{"KEY_A", "KEY_B"}, true, "Escape1"}};
    std::vector<float> heights;
    // No id shows only the "not started" line, one id shows Escape0, and two add Plus and Escape1.
    // last_line names the lowest line visible in each case, from which the panel's bottom margin
    // is measured.
    for (const auto& c : cases) {
        world_info_ui info(*running, c.ids, [] {});
        info.show(false);
        frames(20); // the template's text helpers run: the difficulty keeps this game's level
        // The panel ends a little under its last line, so two countermeasures make it longer.
        const auto box = [&](const std::string& path) {
            const auto* rect = info.find_child(path).get_component<ui::rect_transform>();
            // Brings the rectangle up to date before it is read, since the panel's height depends
            // on which lines are active.
            rect->apply_layout();
            return rect->world_rect();
        };
        // Both values are lower edges with y growing upwards, so the difference is the gap under
        // the last line. A negative gap would mean that the line sticks out of the panel.
        const float room = box("Window/EscapePanel/" + std::string(c.last_line)).min.y - box("Window").min.y;
        EXPECT_GT(room, 0) << c.last_line;
        EXPECT_LT(room, 60) << c.last_line;
        heights.push_back(box("Window").size.y);
        if (c.ids.empty()) continue;
        EXPECT_EQ(text(info, "Window/DiedPanel/Text"), "1 234 567");
        EXPECT_FALSE(info.find_child("Window/EscapePanel/EscapeNotStarted").active_self());
        EXPECT_TRUE(info.find_child("Window/EscapePanel/Escape0").active_self());
        EXPECT_EQ(info.find_child("Window/EscapePanel/Plus").active_self(), c.plus);
        EXPECT_EQ(info.find_child("Window/EscapePanel/Escape1").active_self(), c.plus);
        EXPECT_EQ(text(info, "Window/DifficultyPanel/Text"), localization::localize("DIFFICULTY_MEDIUM"));
    }
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_GT(heights[2], heights[1] + 100);
    EXPECT_STREQ(world_info_ui::difficulty_key(0), "DIFFICULTY_EASY");
    EXPECT_STREQ(world_info_ui::difficulty_key(2), "DIFFICULTY_HARD");
    // Levels past the last one fall back to the hardest key instead of running off the end.
    EXPECT_STREQ(world_info_ui::difficulty_key(7), "DIFFICULTY_HARD");
}

// The share of the dead picks the news level: none gives level 0, 20% gives level 1 and 70% gives
// level 2. Each case starts a new game, so the timer and its random factor begin afresh.
TEST_F(planet_windows, the_news_timer_fires_after_its_levels_threshold_with_an_item_of_that_level)
{
    struct {
        const char* name;
        double dead_fraction;
        int level;
        float threshold;
    } cases[] = {{"calm", 0.0, 0, 10}, {"dying", 0.2, 1, 15}, {"ending", 0.7, 2, 15}};
    for (const auto& c : cases) {
        start();
        game_data& data = running->get_game_data();
        data.m_population =
            static_cast<std::int64_t>(static_cast<double>(data.m_initial_population) * (1 - c.dead_fraction));
        const std::size_t waiting = data.m_news.size();
        screen->m_spawn_rate = 0; // no points
        screen->m_time = -1e9f;
        // The first firing comes after the threshold at the start factor 1.
        const int frames_to_fire = static_cast<int>(c.threshold / frame_dt);
        // For a threshold of 10 this runs about 298 frames with no window, then four more that
        // must bring it. The two frames of slack on either side absorb float rounding in the
        // summed time.
        frames(frames_to_fire - 2);
        EXPECT_EQ(window_of_type<news_marker_ui>(), nullptr) << c.name;
        frames(4);
        auto* window = window_of_type<news_marker_ui>();
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_TRUE(running->is_paused()) << c.name;
        ASSERT_EQ(data.m_showen_news.size(), 1u) << c.name;
        EXPECT_EQ(data.m_showen_news.back().level, c.level) << c.name;
        // The item shown moves from the waiting list to the shown list, so it can't come up twice.
        EXPECT_EQ(data.m_news.size(), waiting - 1) << c.name;
        EXPECT_EQ(window->find_child("Window/Message").get_component<ui::text>()->value,
                  localization::localize(data.m_showen_news.back().message))
            << c.name;
        // After firing, a new factor between 0.5 and 1.5 is drawn, which varies the wait for the
        // next item.
        EXPECT_GE(screen->m_random_time_step, 0.5f);
        EXPECT_LE(screen->m_random_time_step, 1.5f);
        window->close();
        // No frame runs after close(), so the game must resume at once and not when the window has
        // finished shrinking.
        EXPECT_FALSE(running->is_paused()) << c.name;
    }
}

TEST_F(planet_windows, a_level_without_news_resets_the_timer_and_opens_nothing)
{
    start();
    running->get_game_data().m_news.clear();
    screen->m_time = -1e9f;
    frames(static_cast<int>(10.5f / frame_dt));
    EXPECT_EQ(open_windows(), 0);
    // The threshold is reached at 10 seconds and the run lasts 10.5, so a counter that was reset
    // holds about half a second. Without the reset it would be above 10.
    EXPECT_LT(screen->m_news_time_counter, 1.0f);
    EXPECT_FALSE(running->is_paused());
}

TEST_F(planet_windows, a_tapped_news_picture_pauses_opens_its_message_and_is_gone)
{
    start();
    auto picture = gfx::load_sprite("sprites/ui/icon_star");
    running->add_news_image(picture, "NEWS_NOWADAYS_L0_1");
    screen->set_planet_rotating(false);
    screen->set_camera_rotating(false);
    // Put it where the player looks: the planet's point nearest the camera.
    const auto& camera = *world->find("Main Camera")->get_component<gfx::camera_component>();
    game::news_image& image = running->news_images()->front();
    // The planet is a unit sphere, so the normalized camera position is its surface point facing
    // the camera, given a planet at the origin. It is stored in the planet's local space, and
    // rotation is stopped above so that the spot stays in view.
    image.m_local_position = world->find("Planet")->inverse_transform_point(glm::normalize(camera.position()));
    frames(4);
    // Taken as a copy, because the tap removes the picture from the list and `image` then refers
    // to nothing.
    const glm::vec2 at = image.m_viewport_position;
    EXPECT_NEAR(at.x, 0.5f, 0.01f);
    screen->m_spawn_rate = 0;
    tap(pixel_of(at));
    auto* window = window_of_type<news_marker_ui>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(running->news_images()->empty());
    EXPECT_TRUE(running->is_paused());
    EXPECT_EQ(window->find_child("Window/Image").get_component<ui::image>()->sprite, picture);
    EXPECT_EQ(window->find_child("Window/Message").get_component<ui::text>()->value,
              localization::localize("NEWS_NOWADAYS_L0_1"));
    window->close();
    EXPECT_FALSE(running->is_paused());
}

TEST_F(planet_windows, background_sounds_come_after_five_seconds_then_every_15_to_30)
{
    start("mystic");
    screen->m_spawn_rate = 0;
    screen->m_time = -1e9f;
    running->get_game_data().m_news.clear();
    // Collects the clip names of the effects in the scenario_ambient group. The effects list may
    // not exist yet, and an effect may have no clip, so both are checked.
    auto ambient = [] {
        std::vector<std::string> names;
        if (const auto& effects = sounds::effects())
            for (const auto& e : *effects)
                if (e.m_group == sounds::group::scenario_ambient && e.m_source->get_clip())
                    names.push_back(e.m_source->get_clip()->name());
        return names;
    };
    // Five seconds are 150 frames: silence is required after 148 and exactly one sound after 151.
    frames(5 * 30 - 2);
    EXPECT_TRUE(ambient().empty());
    frames(3);
    const auto first = ambient();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("sounds/scenario/background/mystic_", 0), 0u) << first[0];
    const char digit = first[0].back();
    EXPECT_TRUE(digit >= '0' && digit <= '5') << first[0];
    // The lower bound sits 0.1 below 15, which is three frames' worth, in case part of the new
    // wait has already run off.
    EXPECT_GE(screen->m_time_for_next_ambient_sound, 14.9f);
    EXPECT_LE(screen->m_time_for_next_ambient_sound, 30.0f);
}

} // namespace
} // namespace planet_test

namespace planet_test {
namespace {

TEST(escape_nodes, the_bought_countermeasures_in_tree_order)
{
    using namespace endfall;
    auto node = [](const char* key, serialize::tree_node_type type) {
        serialize::tree_node n;
        n.m_loc_desc = key;
        n.m_type = type;
        return n;
    };
    serialize::evolving_tree tree;
    serialize::tree_node root = node("ROOT_ESCAPE", serialize::tree_node_type::escape);
    root.m_children = {node("SHIELD", serialize::tree_node_type::escape),
                       node("QUAKE", serialize::tree_node_type::disaster)};
    // The root is copied into the tree here, so its children have to be filled in before this
    // line.
    tree.m_roots = {root, node("WALL", serialize::tree_node_type::escape)};
    const auto catalogue = scenarios::load();
    auto running =
        game_creator::create(nullptr, *game::new_game_data(*catalogue.get_scenario("nowadays"), 1), catalogue);
    EXPECT_TRUE(activated_escape_node_ids(*running, tree).empty());
    // Bought in an order unlike the tree's, so the expected SHIELD before WALL shows that the
    // result follows the tree. QUAKE is activated but is a disaster node, so it must be left out.
    for (const char* key : {"WALL", "QUAKE", "SHIELD"}) running->set_node_state(key, state::activated);
    // An unlocked node isn't a bought one, so the root itself is left out, yet its child SHIELD
    // must still be found beneath it.
    running->set_node_state("ROOT_ESCAPE", state::unlocked);
    EXPECT_EQ(activated_escape_node_ids(*running, tree), (std::vector<std::string>{"SHIELD", "WALL"}));
}

} // namespace
} // namespace planet_test

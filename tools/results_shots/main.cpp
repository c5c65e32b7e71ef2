// results_shots: plays each scenario of the catalogue to a win without screens (a node bought
// every game second, as a player would), plus one game lost to humanity's escape, and writes the
// results window, the ranks window while it adds the stars, the report and the achievements
// window of each as PNGs, through the real templates, layout and GL backend offscreen.
// Usage: results_shots RESOURCES OUT_DIR [--size WxH] [--lang en|ru]
#include "app/endfall_application.hpp"
#include "app/ranks.hpp"
#include "core/localization.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/gl/offscreen_window.hpp"
#include "engine/gfx/image.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "model/game.hpp"
#include "model/intermediates.hpp"
#include "model/purchase.hpp"
#include "ui/achievements/achievements_ui.hpp"
#include "ui/base_ui.hpp"
#include "ui/results/completed_ui.hpp"
#include "ui/results/rank_effects.hpp"
#include "ui/results/ranks_ui.hpp"
#include "ui/results/report_ui.hpp"
#include "app/game_types.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace endfall;
namespace fs = std::filesystem;

// Both references must outlive this object. `suffix` goes into each file name, so runs in
// different languages can share one output folder.
struct shooter {
    engine::gfx::renderer& renderer;
    engine::scene::world& world;
    fs::path out;
    std::string suffix;

    // Advances the game world by fixed steps instead of real time, so a picture shows the same
    // moment however slow the machine is. Half a second is about fifteen steps. Each step ticks
    // the world, then the windows, and ends the frame last.
    void frames(float seconds)
    {
        constexpr float step = 1.0f / 30.0f;
        for (float t = 0; t < seconds; t += step) {
            world.tick(step);
            base_ui::tick_windows(step);
            world.end_frame();
        }
    }
    // Draws the state as it stands and advances nothing, so callers run frames() first to let a
    // window reach the moment they want.
    void shot(const std::string& name)
    {
        engine::ui::ui_system ui(world);
        // The null target here and in read_pixels() below must match, or the PNG would show
        // something other than what was just drawn.
        renderer.set_target(nullptr);
        renderer.clear(glm::vec4(0.02f, 0.03f, 0.05f, 1.0f), true);
        ui.draw(renderer);
        const fs::path file = out / (name + suffix + ".png");
        engine::gfx::write_png(file, renderer.read_pixels(nullptr), 3);
        std::printf("%s\n", file.string().c_str());
    }
};

// Buys the first node that can be bought, in the tree's order; false when none can.
bool buy_next(game& g, const serialize::evolving_tree& tree, bool disasters_only)
{
    // The visitor returns nothing and cannot stop the walk, so once this is set the remaining
    // visits do nothing.
    bool bought = false;
    serialize::for_each_node(tree.m_roots, [&](const serialize::tree_node& node) {
        if (bought || node.m_loc_desc.empty()) return;
        if (disasters_only && node.m_type != serialize::tree_node_type::disaster) return;
        if (g.get_node_state(state::locked, node.m_loc_desc) == state::activated) return;
        // A refused purchase is an expected answer here: the exception is swallowed and the walk
        // tries the next node. Exceptions of other types still leave the function.
        try {
            buy_node(g, tree, node.m_loc_desc);
            bought = true;
        } catch (const purchase_error&) {
        }
    });
    return bought;
}

// A game of `s` played to its win: a node a second; with `lose`, only a weak start until humanity
// has escaped.
std::unique_ptr<game> play(const scenario& s, bool lose)
{
    auto data = game::new_game_data(s, 1);
    auto g = std::make_unique<game>(nullptr, *data);
    const intermediates tree(s, 1);
    constexpr float dt = 1.0f / 60.0f;
    float next_buy = 0;
    int bought = 0;
    // The tick sits in the condition, so the `continue` below still advances the game.
    while (g->tick(dt) != game_state::win) {
        if (g->time() < next_buy) continue;
        // The next time is set before the attempt, so a purchase that fails also waits. In a
        // losing game the wait is 40 seconds until the escape and 1 second after it.
        next_buy = g->time() + (lose && !g->is_people_managed_to_escape() ? 40.0f : 1.0f);
        // A normal game buys disasters only. A losing game may take a node of any type first and
        // is held to disasters after that; `bought` counts successes, so failed attempts keep the
        // first choice open.
        if (buy_next(*g, tree.m_tree, !lose || bought > 0)) ++bought;
        // Gives up after an hour of game time, so the returned game is not necessarily won. The
        // test runs only on frames that try to buy, so the stop can come one waiting time late.
        if (g->time() > 3600) break;
    }
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: results_shots RESOURCES OUT_DIR [--size WxH] [--lang en|ru]\n");
        return 2;
    }
    int width = 540, height = 960, language = 0;
    // Options are read as pairs of name and value, starting after the two folders.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        // Both numbers must be read: "800x600" gives 2 and is accepted, while "800" gives 1 and
        // falls through to the error below.
        if (option == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2) continue;
        if (option == "--lang") {
            language = value == "ru" ? 1 : 0;
            continue;
        }
        std::fprintf(stderr, "results_shots: bad option %s %s\n", option.c_str(), value.c_str());
        return 2;
    }
    engine::res::set_root(argv[1]);
    const fs::path out = argv[2];
    fs::create_directories(out);
    const fs::path home = out / "progress";
    // Progress left by an earlier run is wiped, and the data folder is set before the application
    // object exists, so each run starts from the same state.
    fs::remove_all(home);
    fs::create_directories(home);
    engine::device::set_data_directory(home);

    auto window = engine::gfx::gl::offscreen_window::open({width, height});
    if (!window) {
        std::fprintf(stderr, "results_shots: no offscreen GL context\n");
        return 1;
    }
    register_game_types();
    engine::scene::world w;
    w.make_current();
    engine::ui::set_screen_size(glm::vec2(width, height));
    engine::scene::object& root = w.create("UI");
    root.add_component<engine::ui::canvas>();
    // These windows start inactive, so a picture shows only those opened since.
    for (const char* name : {"completed", "ranks", "rank_info", "rank_locked_info", "click_filter", "achievements",
                             "new_achievement", "opened_scenario", "report"})
        engine::scene::load_template(w, std::string("ui/") + name, &root).set_active(false);
    for (const char* effect : {"rank_unlocked", "all_ranks_unlocked"})
        engine::scene::load_template(w, std::string("ui/effects/") + effect, &root);

    endfall_application app(nullptr);
    localization::set_language(language);
    // A fixed starting rank and progress, so the ranks pictures do not depend on earlier play.
    app.m_state.rank_index = 2;
    app.m_state.rank_progress = 4;
    shooter s{window->renderer(), w, out, language ? "_ru" : "_en"};

    const scenarios catalogue = scenarios::load();
    // Runs one pass more than there are scenarios. With five, passes 0 to 4 play each to a win and
    // pass 5 replays the first one as the lost game.
    for (std::size_t i = 0; i <= catalogue.m_scenarios.size(); ++i) {
        const bool lose = i == catalogue.m_scenarios.size();
        const scenario& sc = catalogue.m_scenarios[lose ? 0 : i];
        auto g = play(sc, lose);
        // The list keeps growing from pass to pass, and a node activated in several games is added
        // several times.
        for (const std::string& node : g->get_game_data().m_activated_nodes)
            app.m_state.win_opened_nodes.push_back(node);
        const std::string name = (lose ? "lost_" : "") + sc.name.value_or("scenario");
        // The escape itself, not `lose`, picks the numbers passed to the results window, so an
        // ordinary game in which humanity got away is shown as such.
        const bool escaped = humanity_escaped(*g);
        completed_ui results(app, *g, std::nullopt, {}, escaped ? 1 : 3, escaped ? 0 : 2, 100'000'000);
        results.show(false);
        s.frames(6.0f);
        s.shot(name + "_completed");
        {
            // The inner block destroys the report before the results window's button is pressed.
            report_ui report(*g, true, 100'000'000);
            s.frames(0.5f);
            s.shot(name + "_report");
        }
        if (!lose) {
            // The picture is taken 2.2 seconds after the press; six more seconds then run before
            // the next game's windows are made. A lost game skips this and gets no ranks picture.
            if (auto* cool = results.find_child("Cool").get_component<engine::ui::button>()) cool->press();
            s.frames(2.2f);
            s.shot(name + "_ranks");
            s.frames(6.0f);
        }
    }
    achievements_ui list(app);
    list.show();
    s.frames(0.5f);
    s.shot("achievements");
    list.destroy();

    // The last rank: its window, then the sequence of every rank earned.
    app.m_state.rank_index = ranks::count - 1;
    // One short of the last rank's price, and the window below is given 1: with a price of 10,
    // progress goes from 9 to 10 and completes the ladder.
    app.m_state.rank_progress = ranks::ladder().back().m_price - 1;
    ranks_ui last(app, {}, 1);
    last.show(false);
    last.start();
    s.frames(3.5f);
    s.shot("last_rank");
    // Presses Close on each rank information window that is open, so that the final sequence can
    // be pictured.
    for (rank_helper* item : last.m_ui->get_components_in_children<rank_helper>(true))
        if (base_ui* info = item->info_window())
            if (auto* close = info->find_child("Window/Header/Close").get_component<engine::ui::button>())
                close->press();
    s.frames(2.2f);
    s.shot("all_ranks");
    return 0;
}

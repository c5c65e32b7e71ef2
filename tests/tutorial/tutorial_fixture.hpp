// A new player's first game with the tutorial in it, on the flow tests' headless host, and a
// player who does what the tutorial asks (closes its messages, taps where the hand points) through
// the input, so every tap goes through the click filter. What the tutorial asked at each step is
// recorded. The first scenario's tree may be replaced by a smaller one made from it.
#pragma once
#include "../flow/flow_fixture.hpp"

#include "core/loader.hpp"
#include "core/serializer.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/res/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/evolving_tree.hpp"
#include "screens/planet/gathering_ui.hpp"
#include "screens/tree/kill_speed_ui.hpp"
#include "screens/tree/story_ui_4.hpp"
#include "tutorial/hand.hpp"
#include "tutorial/tutorial_helper.hpp"
#include "tutorial/tutorial_message_ui.hpp"
#include "support/linked_resources.hpp"
#include "ui/click_filter_ui.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tutorial_test {

namespace fs = std::filesystem;

// What the tutorial asked for when the player acted: its step, the open message, what the click
// filter lets through (`filtering` false when there is no filter; a filter that lets nothing
// through has no acceptable object), where the hand pointed, and the tree's own restrictions.
struct ask {
    int step = 0;
    std::string message;
    bool filtering = false;
    engine::scene::object* acceptable = nullptr;
    std::optional<glm::vec2> hand;
    int acceptable_slider_position = -1;
    const endfall::story_ui_4::node* acceptable_node = nullptr;
};

class tutorial_fixture : public flow_test::flow_fixture {
protected:
    tutorial_fixture() : flow_fixture("endfall_tutorial_test")
    {
        m_with_tutorial = true;
        m_real_root = engine::res::root();
        endfall::register_game_screens(); // the real planet and tree screens, which the tutorial drives
    }
    ~tutorial_fixture() override
    {
        m_app.reset();
        m_host.reset();
        engine::input::state() = engine::input::input_state();
        engine::res::set_root(m_real_root);
        if (!m_custom_root.empty()) fs::remove_all(m_custom_root);
    }

    // The first scenario's tree with only its first `branches` branches. Before start().
    // The first scenario's tree as the game ships it.
    endfall::serialize::evolving_tree real_tree() const
    {
        engine::res::set_root(m_real_root);
        return endfall::loader::load_serializable<endfall::serialize::evolving_tree>("scenarios/nowadays/tree", false);
    }
    void keep_branches(std::size_t branches)
    {
        auto tree = real_tree();
        auto& top = tree.m_roots.front().m_children;
        if (top.size() > branches) top.resize(branches);
        use_tree(tree);
    }
    // `tree` in place of the first scenario's, under a resource root that links every other
    // resource to the real one. Before start().
    void use_tree(const endfall::serialize::evolving_tree& tree)
    {
        m_custom_root = fs::path(testing::TempDir()) / "endfall_tutorial_tree";
        test_support::link_resources(m_real_root, m_custom_root, "scenarios/nowadays");
        flow_fixture::write(m_custom_root / "scenarios" / "nowadays" / "tree.xml",
                            endfall::serializer::to_string(tree));
        engine::res::set_root(m_custom_root);
    }

    // The game started and a new game of the first scenario past its intro, where the tutorial
    // begins. The input has the screen the host draws (a window would tell it).
    void start_tutorial_game()
    {
        start();
        const glm::ivec2 screen = m_host->renderer().screen_size();
        engine::input::state().set_screen(screen, screen);
        start_first_scenario();
    }

    // Frames as the host runs them: the input reaches the UI first.
    void play(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            engine::input::state().begin_frame();
            m_host->ui().process_input(engine::input::state());
            frames(1);
        }
    }
    // A tap as the script runner makes it: down and up before the same frame.
    void tap(glm::vec2 at)
    {
        m_input.down(at);
        m_input.up(at);
        play();
    }

    endfall::tutorial_helper& tutorial() const
    {
        endfall::tutorial_helper* t = endfall::endfall_application::find_tutorial();
        if (!t) throw std::runtime_error("the scene has no tutorial");
        return *t;
    }
    endfall::story_ui_4* tree() const { return dynamic_cast<endfall::story_ui_4*>(m_app->m_story_ui.get()); }
    endfall::gathering_ui* planet() const { return dynamic_cast<endfall::gathering_ui*>(m_app->m_gathering_ui.get()); }

    // The message of the tutorial that is open now, or "".
    std::string open_message() const
    {
        using endfall::tutorial_message_ui;
        for (const char* id : {tutorial_message_ui::message_ui_id_0, tutorial_message_ui::message_ui_id_1,
                               tutorial_message_ui::message_ui_id_2})
            if (shown(std::string(id) + "/Window/ok")) return id;
        return "";
    }
    const endfall::click_filter_helper* click_filter() const
    {
        const engine::scene::object* o = ui("click_filter");
        return o && o->active_in_hierarchy() ? o->get_component<endfall::click_filter_helper>() : nullptr;
    }
    std::optional<glm::vec2> hand_point() const
    {
        return endfall::hand::instance ? endfall::hand::instance->pointing_at() : std::nullopt;
    }

    ask what_is_asked() const
    {
        ask a;
        a.step = tutorial().step();
        a.message = open_message();
        if (const endfall::click_filter_helper* filter = click_filter()) {
            a.filtering = true;
            a.acceptable = filter->m_acceptable_object.get();
        }
        a.hand = hand_point();
        if (const endfall::story_ui_4* t = tree()) {
            a.acceptable_slider_position = t->m_acceptable_slider_position;
            a.acceptable_node = t->m_acceptable_node;
        }
        return a;
    }

    // The player does what is asked, once: closes the open message, or taps where the hand
    // points; then lets the game settle. Without anything asked, a frame passes. True when the
    // player acted; what was asked is in m_asked.
    bool act()
    {
        const ask a = what_is_asked();
        if (a.message.empty() && !a.hand) {
            play();
            return false;
        }
        m_asked.push_back(a);
        if (m_on_ask) m_on_ask(a);
        tap(a.message.empty() ? *a.hand : engine::ui::rect_transform_center(*ui(a.message + "/Window/ok")));
        play(settle_frames);
        return true;
    }

    // The player follows the tutorial until `done` holds (checked before each act) or `frames`
    // frames have passed; false on the time running out.
    bool follow_until(const std::function<bool()>& done, int frames = 20000)
    {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            act();
        }
        return done();
    }
    bool follow_to_step(int step)
    {
        return follow_until([&] { return tutorial().step() == step; });
    }

    // The steps at which something was asked, each run of the same step once.
    std::vector<int> asked_steps() const
    {
        std::vector<int> steps;
        for (const ask& a : m_asked)
            if (steps.empty() || steps.back() != a.step) steps.push_back(a.step);
        return steps;
    }

    static constexpr int settle_frames = 10;
    fs::path m_real_root, m_custom_root;
    engine::input::scripted_input m_input;
    std::vector<ask> m_asked;
    std::function<void(const ask&)> m_on_ask; // sees what is asked right before the player acts
};

} // namespace tutorial_test

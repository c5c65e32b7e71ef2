// The whole tutorial on a new install, played as the hand asks: at every step the hand points at
// the one thing the click filter lets through, and the script ends with the tutorial done.
#include "tutorial_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tutorial_test;

namespace {

// What one step shows the player: the object the click filter lets through and the one the hand
// points at. `none` for the filter: no filter is up; `blocked`: up, letting nothing through.
enum class thing {
    none,
    blocked,
    planet,
    marker,
    points_button,
    slider_slot,
    focus_panel,
    offered_node,
    buy_button,
    close_button,
    gathering_button,
    menu_button
};

struct step_shows {
    int step;
    const char* message; // "" for none
    thing filter;
    thing hand;
    // A button the player taps first, by mistake: the filter lets nothing happen.
    thing decoy = thing::none;
};

// In the order a player meets them; 11 to 13 come once for each of the two purchases.
const step_shows script[] = {
    {3, endfall::tutorial_message_ui::message_ui_id_0, thing::planet, thing::none},
    {4, "", thing::planet, thing::marker},
    {5, "", thing::points_button, thing::points_button, thing::menu_button},
    {7, endfall::tutorial_message_ui::message_ui_id_1, thing::none, thing::none},
    {8, "", thing::blocked, thing::slider_slot},
    {11, "", thing::focus_panel, thing::offered_node},
    {12, "", thing::buy_button, thing::buy_button, thing::gathering_button},
    // The kill-speed window opens above the filter: its close button takes the tap itself.
    {13, "", thing::buy_button, thing::close_button},
    {17, "", thing::gathering_button, thing::gathering_button},
    {19, endfall::tutorial_message_ui::message_ui_id_2, thing::none, thing::none},
};

struct tutorial_script : tutorial_fixture {
    engine::scene::object* object_of(thing t) const
    {
        endfall::story_ui_4* s = tree();
        endfall::gathering_ui* p = planet();
        switch (t) {
        case thing::planet: return p ? p->m_center_panel.get() : nullptr;
        case thing::points_button: return p ? &p->m_evolving1_button->owner() : nullptr;
        case thing::focus_panel: return s ? &s->m_focus_panel->owner() : nullptr;
        case thing::buy_button: return s ? &s->m_buy_button->owner() : nullptr;
        case thing::close_button: return endfall::kill_speed_ui::m_current_close_button.get();
        case thing::gathering_button: return s ? &s->m_gathering_button->owner() : nullptr;
        case thing::menu_button: return p ? p->m_menu_button_object.get() : nullptr;
        default: return nullptr;
        }
    }
    // Where the hand should point for `t`, in screen pixels from the lower left.
    std::optional<glm::vec2> point_of(thing t, const ask& a) const
    {
        endfall::story_ui_4* s = tree();
        switch (t) {
        case thing::none: return std::nullopt;
        case thing::marker: {
            const endfall::gathering_ui::point* first = planet()->first_live_point();
            if (!first) return std::nullopt;
            return first->m_viewport_position * glm::vec2(engine::input::state().screen_size());
        }
        case thing::slider_slot: return glm::vec2(s->get_slider_world_position(a.acceptable_slider_position));
        case thing::offered_node: return s->get_node_screen_position(*a.acceptable_node);
        default: {
            const engine::scene::object* o = object_of(t);
            if (!o) return std::nullopt;
            return engine::ui::rect_transform_center(*o);
        }
        }
    }
};

TEST_F(tutorial_script, every_step_points_at_what_the_click_filter_lets_through)
{
    start_tutorial_game();
    int checked = 0;
    std::map<int, bool> decoyed;
    const auto check = [&](const ask& a) {
        const auto row =
            std::find_if(std::begin(script), std::end(script), [&](const step_shows& s) { return s.step == a.step; });
        ASSERT_NE(row, std::end(script)) << "the player was asked something at step " << a.step;
        SCOPED_TRACE("step " + std::to_string(a.step));
        ++checked;
        EXPECT_EQ(a.message, row->message);
        EXPECT_EQ(a.filtering, row->filter != thing::none);
        EXPECT_EQ(a.acceptable, object_of(row->filter));
        const std::optional<glm::vec2> expected = point_of(row->hand, a);
        ASSERT_EQ(a.hand.has_value(), expected.has_value());
        if (!expected) return;
        // The hand is placed when its step begins; its target may have moved a few pixels since
        // (a button's bounce, the end of the camera's glide), far less than a fingertip.
        EXPECT_NEAR(a.hand->x, expected->x, 4.0f);
        EXPECT_NEAR(a.hand->y, expected->y, 4.0f);
        // The hand points inside what the filter lets through.
        const auto* rect = a.acceptable && row->hand != thing::close_button
                               ? a.acceptable->get_component<engine::ui::rect_transform>()
                               : nullptr;
        if (rect) {
            EXPECT_TRUE(rect->contains_world_point(*a.hand)) << "the hand is outside " << a.acceptable->name();
        }
        if (row->hand == thing::slider_slot) {
            EXPECT_EQ(a.acceptable_slider_position, 2);
        }
        if (row->hand == thing::offered_node) {
            const auto offered = tree()->get_available_nodes();
            const auto payable = std::find_if(offered.begin(), offered.end(),
                                              [&](const auto* n) { return m_app->m_game->can_buy(*n->m_tree_node); });
            ASSERT_NE(payable, offered.end());
            EXPECT_EQ(a.acceptable_node, *payable) << "the first node for sale that the player can pay";
        }
        if (engine::scene::object* decoy = object_of(row->decoy); decoy && !decoyed[a.step]) {
            decoyed[a.step] = true;
            const bool tree_shown = tree()->is_visible();
            tap(engine::ui::rect_transform_center(*decoy));
            play(settle_frames);
            EXPECT_EQ(tutorial().step(), a.step) << "a tap on " << decoy->name();
            EXPECT_FALSE(shown("menu/Window")) << "a tap on " << decoy->name();
            EXPECT_EQ(tree()->is_visible(), tree_shown) << "a tap on " << decoy->name();
        }
    };
    m_on_ask = check;
    ASSERT_TRUE(follow_until([&] { return !tutorial().running(); })) << "stopped at step " << tutorial().step();

    EXPECT_EQ(asked_steps(), (std::vector<int>{3, 4, 5, 7, 8, 11, 12, 13, 11, 12, 13, 17, 19}));
    EXPECT_EQ(checked, static_cast<int>(m_asked.size()));
    EXPECT_FALSE(m_app->m_state.tutorial) << "the progress no longer owes the tutorial";
    EXPECT_NE(read(progress_file()).find("<tutorial>false</tutorial>"), std::string::npos);
    EXPECT_EQ(click_filter(), nullptr);
    EXPECT_FALSE(hand_point());
    EXPECT_FALSE(m_app->m_game->is_paused()) << "the game goes on";
}

} // namespace

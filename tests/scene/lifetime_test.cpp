// Lifetime rules of the scene: callback order, destroy during an update, handles that report
// absent, copies with behaviours and re-pointed handles.
#include "scene_fixture.hpp"

#include <gtest/gtest.h>

using namespace scene_test;

namespace {

struct lifetime : testing::Test {
    world w;
    std::vector<std::string> journal;
    void SetUp() override
    {
        register_test_types();
        recorder::s_journal = &journal;
    }
    void TearDown() override { recorder::s_journal = nullptr; }
    recorder& add_recorder(object& o) { return o.add_component<recorder>(); }
};

using strings = std::vector<std::string>;

TEST_F(lifetime, callbacks_run_in_order_over_two_frames)
{
    object& a = w.create("a");
    add_recorder(a);
    EXPECT_EQ(journal, (strings{"a:created", "a:wake", "a:enable"}));
    object& b = w.create("b");
    add_recorder(b);
    journal.clear();
    w.tick(0.1f);
    EXPECT_EQ(journal, (strings{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
    journal.clear();
    w.tick(0.1f);
    EXPECT_EQ(journal, (strings{"a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(lifetime, inactive_objects_wake_when_first_activated)
{
    object& parent = w.create("parent");
    parent.set_active(false);
    object& child = w.create("child", &parent);
    add_recorder(child);
    w.tick(0.1f);
    EXPECT_EQ(journal, strings{"child:created"});
    journal.clear();
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());

    parent.set_active(true);
    EXPECT_EQ(journal, (strings{"child:wake", "child:enable"}));
    journal.clear();
    parent.set_active(false);
    parent.set_active(true);
    EXPECT_EQ(journal, (strings{"child:disable", "child:enable"})); // wake only once
    journal.clear();
    w.tick(0.1f);
    EXPECT_EQ(journal, (strings{"child:start", "child:update", "child:late"}));
}

TEST_F(lifetime, disabled_behaviour_wakes_but_neither_enables_nor_updates)
{
    object& o = w.create("o");
    o.set_active(false);
    auto& r = add_recorder(o);
    r.set_enabled(false);
    journal.clear();
    o.set_active(true);
    w.tick(0.1f);
    EXPECT_EQ(journal, strings{"o:wake"});
    journal.clear();
    r.set_enabled(true);
    w.tick(0.1f);
    EXPECT_EQ(journal, (strings{"o:enable", "o:start", "o:update", "o:late"}));
}

TEST_F(lifetime, destroy_during_update_takes_effect_at_once_and_frees_at_frame_end)
{
    object& killer = w.create("killer");
    object& victim = w.create("victim");
    object& victim_child = w.create("victim_child", &victim);
    add_recorder(victim_child);
    handle<object> victim_handle(victim);
    handle<object> child_handle(victim_child);
    bool armed = false;
    add_recorder(killer).on_update = [&](recorder&) {
        if (!armed) return;
        w.destroy(victim);
        // Gone from the hierarchy and from every handle at once...
        EXPECT_EQ(w.root_count(), 1u);
        EXPECT_FALSE(victim_handle);
        EXPECT_FALSE(child_handle);
        // ...but still readable through a raw pointer until the frame ends.
        EXPECT_EQ(victim.name(), "victim");
        EXPECT_TRUE(victim.destroyed());
        EXPECT_FALSE(victim_child.active_in_hierarchy());
    };
    add_recorder(victim); // after the killer in the update order
    w.tick(0.1f);
    journal.clear();
    armed = true;
    w.begin_frame(0.1f);
    w.run_updates();
    // The victim's behaviours were told, and the victim did not update after its destruction.
    EXPECT_EQ(journal, (strings{"victim_child:update", "killer:update", "victim:disable", "victim:destroy",
                                "victim_child:disable", "victim_child:destroy", "killer:late"}));
    w.run_routines();
    w.end_frame(); // ASan reports any later use of the freed objects
    EXPECT_EQ(w.find_including_inactive("victim"), nullptr);
}

TEST_F(lifetime, object_destroying_itself_in_update_finishes_that_update)
{
    object& o = w.create("o");
    add_recorder(o).on_update = [&](recorder& self) {
        self.owner().destroy();
        EXPECT_TRUE(self.destroyed());
        EXPECT_EQ(self.owner().name(), "o");
    };
    w.tick(0.1f);
    w.end_frame();
    EXPECT_EQ(w.root_count(), 0u);
    journal.clear();
    w.tick(0.1f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(lifetime, handles_stay_absent_when_the_slot_is_reused)
{
    handle<object> old;
    handle<linked> old_component;
    {
        object& o = w.create("first");
        old = o;
        old_component = o.add_component<linked>();
        w.destroy(o);
        w.end_frame();
    }
    // New entities take the freed slots; the old handles must not see them.
    for (int i = 0; i < 4; ++i) w.create("new").add_component<linked>();
    EXPECT_FALSE(old);
    EXPECT_FALSE(old_component);
    EXPECT_EQ(old.get(), nullptr);
    handle<object> none;
    EXPECT_TRUE(none.absent());
}

TEST_F(lifetime, destroying_a_component_alone_leaves_its_object)
{
    object& o = w.create("o");
    auto& r = add_recorder(o);
    handle<recorder> h(r);
    journal.clear();
    r.destroy();
    EXPECT_EQ(journal, (strings{"o:disable", "o:destroy"}));
    EXPECT_FALSE(h);
    EXPECT_EQ(o.get_component<recorder>(), nullptr);
    w.tick(0.1f);
    w.end_frame();
    EXPECT_EQ(o.components().size(), 0u);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(lifetime, copy_takes_the_subtree_with_fields_and_repoints_inner_handles)
{
    object& outside = w.create("outside");
    object& root = w.create("root");
    object& panel = w.create("panel", &root);
    object& hidden = w.create("hidden", &root);
    hidden.set_active(false);
    panel.set_local_position({1, 2, 3});
    auto& rec = add_recorder(panel);
    auto& l = root.add_component<linked>();
    l.count = 7;
    l.target = panel;
    l.partner = rec;
    l.group = {handle<object>(panel), handle<object>(outside)};
    l.runtime_only = 5;
    rec.set_enabled(false);

    object& ui = w.create("ui");
    w.create("earlier", &ui);
    journal.clear();
    object& copy = w.copy(root, &ui);

    EXPECT_EQ(copy.parent(), &ui);
    EXPECT_EQ(copy.sibling_index(), 1); // last child
    object* copied_panel = copy.find("panel");
    ASSERT_NE(copied_panel, nullptr);
    ASSERT_NE(copy.find("hidden"), nullptr);
    EXPECT_FALSE(copy.find("hidden")->active_self());
    EXPECT_EQ(copied_panel->local_position(), glm::vec3(1, 2, 3));

    auto* cl = copy.get_component<linked>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->count, 7);
    EXPECT_EQ(cl->target.get(), copied_panel);                             // inside: the copy
    EXPECT_EQ(cl->partner.get(), copied_panel->get_component<recorder>()); // component handle too
    ASSERT_EQ(cl->group.size(), 2u);
    EXPECT_EQ(cl->group[0].get(), copied_panel);
    EXPECT_EQ(cl->group[1].get(), &outside); // outside the subtree: unchanged
    EXPECT_EQ(cl->runtime_only, 0);
    EXPECT_TRUE(cl->target_seen_at_wake); // wake ran after the handles were set
    EXPECT_FALSE(copied_panel->get_component<recorder>()->enabled());
    // The original is untouched.
    EXPECT_EQ(l.target.get(), &panel);
    EXPECT_EQ(root.parent(), nullptr);
    // The disabled recorder copy was made and woke, but was not enabled.
    EXPECT_EQ(journal, (strings{"panel:created", "panel:wake"}));
}

TEST_F(lifetime, copy_of_an_inactive_template_stays_asleep_until_activated)
{
    object& ui = w.create("ui");
    object& tmpl = w.create("dialog", &ui);
    tmpl.set_active(false);
    add_recorder(tmpl);
    journal.clear();
    object& copy = w.copy(tmpl, &ui);
    EXPECT_EQ(journal, strings{"dialog:created"});
    journal.clear();
    EXPECT_FALSE(copy.active_in_hierarchy());
    copy.set_active(true);
    EXPECT_EQ(journal, (strings{"dialog:wake", "dialog:enable"}));
}

// Runs a callback of the test when it is destroyed.
struct farewell : behaviour {
    std::function<void(farewell&)> then;
    void on_destroy() override
    {
        if (then) then(*this);
    }
};

TEST_F(lifetime, objects_made_under_a_dying_parent_go_with_it)
{
    object& parent = w.create("parent");
    handle<object> late;
    handle<recorder> late_recorder;
    parent.add_component<farewell>().then = [&](farewell& self) {
        // A behaviour tidying up on its way out parks something under its own object.
        object& made = w.create("late", &self.owner());
        late = made;
        late_recorder = add_recorder(made);
        w.create("late_child", &made);
    };
    w.destroy(parent);
    EXPECT_FALSE(late);
    EXPECT_FALSE(late_recorder);
    EXPECT_EQ(w.root_count(), 0u);
    w.end_frame();
    journal.clear();
    w.tick(0.1f); // ASan reports an update of the freed recorder
    w.end_frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(lifetime, copy_into_its_own_subtree_copies_the_tree_as_it_was)
{
    object& list = w.create("list");
    object& item = w.create("item", &list);
    w.create("label", &item);
    auto& l = list.add_component<linked>();
    l.target = item;

    object& copy = w.copy(list, &item);
    EXPECT_EQ(copy.parent(), &item);
    EXPECT_EQ(item.child_count(), 2u);
    EXPECT_EQ(item.child(1).name(), "list");
    ASSERT_EQ(copy.child_count(), 1u);
    object& copied_item = copy.child(0);
    EXPECT_EQ(copied_item.name(), "item");
    ASSERT_EQ(copied_item.child_count(), 1u); // the label only, not the copy itself
    EXPECT_EQ(copied_item.child(0).name(), "label");
    EXPECT_EQ(copy.get_component<linked>()->target.get(), &copied_item);

    object& self_copy = w.copy(item, &item);
    EXPECT_EQ(self_copy.parent(), &item);
    EXPECT_EQ(self_copy.child_count(), 2u); // the label and the copy of the list, as they were
}

// Owns something elsewhere in the scene and takes it down when its memory goes (as a window
// object owned by a screen does).
struct owner_of : behaviour {
    handle<object> owned;
    ~owner_of() override
    {
        if (object* o = owned.get()) o->destroy();
    }
};

TEST_F(lifetime, memory_freed_at_frame_end_may_destroy_more)
{
    for (int round = 0; round < 3; ++round) {
        object& screen = w.create("screen");
        object& window = w.create("window");
        object& panel = w.create("panel");
        screen.add_component<owner_of>().owned = window;
        window.add_component<owner_of>().owned = panel;
        handle<object> window_handle(window), panel_handle(panel);
        w.destroy(screen);
        w.end_frame(); // frees the screen, whose owner destroys the window, whose owner...
        EXPECT_FALSE(window_handle);
        w.end_frame();
        EXPECT_FALSE(panel_handle);
        w.end_frame();
        EXPECT_EQ(w.root_count(), 0u);
    }
}

} // namespace

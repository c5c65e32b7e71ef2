// Reading templates and the scene file: a whole inline sample, includes, and the errors that
// must name their file and line instead of dropping part of a window.
#include "engine/res/resources.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/template_reader.hpp"
#include "scene_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace scene_test;

namespace {

// Reads XML into a world and compares the resulting objects, components and handles, or the error
// list of a template_error, with what the text says. Several tests share the sample below, so its
// names, key values and clip order are part of their expectations. The templates fixture registers
// the component types before a read, and the included fixture adds a resources folder for tests
// that load by path. Tests that care about waking read an inactive tree first and activate it
// afterwards. The last test builds its clips in code to change an animator while it is applying a
// track.
constexpr const char* sample = R"(<?xml version="1.0"?>
<!-- a dialog with a panel that pops in -->
<object name="dialog" active="false">
  <linked count="3" target="Window/Ok" partner="Window" group="Window, Window/Ok, ."/>
  <object name="Window" position="0 10" scale="0.5" rotation="0 0 90">
    <recorder enabled="false"/>
    <animator default="idle">
      <clip name="idle" duration="0"><track property="scale"><key time="0" value="1 1 1"/></track></clip>
      <clip name="pressed" duration="0.2" next="idle">
        <track target="Ok" property="position">
          <key time="0" value="0 0 0" ease="out_quad"/>
          <key time="0.2" value="0 -8 0"/>
        </track>
      </clip>
      <trigger name="down" clip="pressed"/>
    </animator>
    <object name="Ok"/>
  </object>
</object>
)";

struct templates : testing::Test {
    world w;
    // Declared after w because its initializer creates the object in that world.
    object& ui = w.create("ui");
    void SetUp() override
    {
        register_test_types();
        register_components(registry());
    }
    // The errors of reading `xml`, and a check that nothing of it stayed in the world.
    std::vector<std::string> errors_of(const std::string& xml)
    {
        // Compared with the count afterwards instead of zero, so the check also holds when ui
        // already has children.
        const std::size_t before = ui.child_count();
        try {
            read_template(w, xml, "ui/test.xml", &ui);
        } catch (const template_error& e) {
            EXPECT_EQ(ui.child_count(), before) << "a failed template left objects behind";
            return e.errors;
        }
        // A read that succeeds is recorded as a failure, and the empty result makes callers check
        // the size before they index it.
        ADD_FAILURE() << "no error for:\n" << xml;
        return {};
    }
};

TEST_F(templates, sample_builds_the_whole_tree_with_fields_and_handles)
{
    object& dialog = read_template(w, sample, "ui/dialog.xml", &ui);
    EXPECT_EQ(dialog.parent(), &ui);
    EXPECT_FALSE(dialog.active_self());
    object* window = dialog.find("Window");
    ASSERT_NE(window, nullptr);
    object* ok = window->find("Ok");
    ASSERT_NE(ok, nullptr);
    // Two numbers leave z at 0, and the single scale number 0.5 applies to all three axes.
    EXPECT_EQ(window->local_position(), glm::vec3(0, 10, 0));
    EXPECT_EQ(window->local_scale(), glm::vec3(0.5f));
    // glm's Euler angles are in radians, and the trip through a quaternion rounds, hence the
    // conversion and the tolerance.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(window->local_rotation()).z), 90.0f, 1e-3f);

    auto* l = dialog.get_component<linked>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->count, 3);
    // Handle paths start at the object that holds the component: "Window/Ok" is looked up from
    // dialog, and "." in the group is dialog itself.
    EXPECT_EQ(l->target.get(), ok);
    EXPECT_EQ(l->partner.get(), window->get_component<recorder>());
    ASSERT_EQ(l->group.size(), 3u);
    EXPECT_EQ(l->group[2].get(), &dialog);
    // enabled is accepted on recorder although that type registers no fields, so it is not looked
    // up among them.
    EXPECT_FALSE(window->get_component<recorder>()->enabled());

    auto* a = window->get_component<animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->clips.size(), 2u);
    // Clips keep their order in the XML, so index 1 is "pressed"; its first key carries the curve
    // that leads to the second key.
    EXPECT_EQ(a->clips[1].tracks[0].keys[0].curve, ease::out_quad);
    EXPECT_TRUE(a->has_trigger("down"));

    // The template is inactive: nothing woke. Once shown, wake sees the handles already set.
    EXPECT_FALSE(l->target_seen_at_wake);
    dialog.set_active(true);
    EXPECT_TRUE(l->target_seen_at_wake);
}

TEST_F(templates, animator_plays_the_clip_of_a_trigger_then_its_next)
{
    object& dialog = read_template(w, sample, "ui/dialog.xml", &ui);
    dialog.set_active(true);
    object& ok = *dialog.find_path("Window/Ok");
    auto& a = *dialog.find("Window")->get_component<animator>();
    w.tick(0.0f); // start: the default clip
    EXPECT_EQ(a.current_clip()->name, "idle");
    a.set_trigger("down");
    EXPECT_EQ(a.current_clip()->name, "pressed");
    w.tick(0.1f);
    // 0.1 s of the 0.2 s between the keys is halfway; out_quad gives 0.75 there, so y is about -6.
    EXPECT_NEAR(ok.local_position().y, -8.0f * evaluate(ease::out_quad, 0.5f), 1e-4f);
    w.tick(0.15f); // past the end: the last key holds, then the next clip takes over
    // The clock stands at 0.1 + 0.15 = 0.25 s, beyond the 0.2 s duration. "idle" has a track for
    // the scale of Window only, so it does not move Ok away from -8.
    EXPECT_FLOAT_EQ(ok.local_position().y, -8.0f);
    EXPECT_EQ(a.current_clip()->name, "idle");
    a.set_trigger("no such trigger"); // logged, ignored
    EXPECT_EQ(a.current_clip()->name, "idle");

    // A copy carries the clips (they are data of the template, not runtime state).
    object& copy = w.copy(dialog, &ui);
    auto* copied = copy.find("Window")->get_component<animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clips.size(), 2u);
    EXPECT_TRUE(copied->has_trigger("down"));
}

TEST_F(templates, sampling_holds_before_the_first_key_and_after_the_last)
{
    animation_track track;
    track.property = "scale";
    // The first key lies at 0.1 s, not 0, so that a sample at time 0 falls before it.
    track.keys = {{0.1f, {1.0f}, ease::linear}, {0.3f, {3.0f}, ease::linear}};
    EXPECT_EQ(animator::sample(track, 0.0f), std::vector<float>{1.0f});
    // 0.2 is halfway from 0.1 to 0.3, so the linear curve gives 1 + 0.5 * (3 - 1) = 2.
    EXPECT_FLOAT_EQ(animator::sample(track, 0.2f)[0], 2.0f);
    EXPECT_EQ(animator::sample(track, 9.0f), std::vector<float>{3.0f});
}

TEST_F(templates, every_error_is_reported_with_its_file_and_line)
{
    struct row {
        const char* xml;
        const char* expected; // part of the message, after "ui/test.xml:<line>: "
        int line;
    };
    const row rows[] = {
        {"<object name=\"a\">\n  <imgae/>\n</object>", "unknown element <imgae>", 2},
        {"<object name=\"a\" actve=\"false\"/>", "<object> has no attribute \"actve\"", 1},
        {"<object name=\"a\">\n\n  <linked cout=\"3\"/>\n</object>", "<linked> has no field \"cout\" (fields: count",
         3},
        {"<object name=\"a\">\n  <linked count=\"three\"/>\n</object>",
         "<linked> count: \"three\" is not a whole number", 2},
        {"<object name=\"a\" active=\"yes\"/>", "active: \"yes\" is not true or false", 1},
        {"<object name=\"a\" scale=\"1 2\"/>", "scale: \"1 2\" is not 1 or 3 numbers", 1},
        {"<object name=\"a\">\n  <linked target=\"Missing\"/>\n</object>", "no object \"Missing\" under \"a\"", 2},
        {"<object name=\"a\">\n  <linked/>\n  <object name=\"b\">\n</object>", "malformed XML", 4},
        {"<object/>", "<object> needs a name", 1},
        {"<object name=\"a\">hello</object>", "unexpected text in <object>", 1},
        {"<object name=\"a\"><linked><x/></linked></object>", "<linked> holds no elements; found <x>", 1},
        {"<object name=\"a\"><recorder enabled=\"maybe\"/></object>", "enabled: \"maybe\" is not true or false", 1},
        {"<object name=\"a\"/><object name=\"b\"/>", "a template holds only one <object>", 1},
        {"<scene/>", "a template holds one <object>, not <scene>", 1},
        {"<object name=\"a\">\n<include template=\"../etc/passwd\"/>\n</object>",
         "\"../etc/passwd\" is not a resource path", 2},
        {"<object name=\"a\">\n<include template=\"ui/absent\"/>\n</object>", "no template \"ui/absent\"", 2},
        {"<object name=\"a\"><animator>\n<clip name=\"c\" duration=\"1\"><track property=\"wobble\"><key time=\"0\" "
         "value=\"1\"/></track></clip>\n</animator></object>",
         "no animated property \"wobble\"", 2},
        {"<object name=\"a\"><animator>\n<trigger name=\"up\" clip=\"missing\"/>\n</animator></object>",
         "trigger \"up\" names no clip \"missing\"", 2},
        {"<object name=\"a\"><animator><clip name=\"c\" duration=\"1\"><track property=\"scale\">\n<key time=\"0.5\" "
         "value=\"1 1 1\"/>\n<key time=\"0.2\" value=\"1 1 1\"/>\n</track></clip></animator></object>",
         "keys must be in time order", 3},
        {"<object name=\"a\"><animator><clip name=\"c\" duration=\"1\"><track property=\"scale\">\n<key time=\"0\" "
         "value=\"1 1\"/>\n</track></clip></animator></object>",
         "value of \"scale\": \"1 1\" is not 3 numbers", 2},
        {"<object name=\"a\"><animator><clip name=\"c\" duration=\"1\"><track target=\"Nope\" "
         "property=\"scale\">\n<key time=\"0\" value=\"1 1 1\"/>\n</track></clip></animator></object>",
         "animator track target \"Nope\" is not under \"a\"", 1},
        {"<object name=\"a\"><animator default=\"idle\"/></object>", "default clip \"idle\" does not exist", 1},
        {"<object name=\"a\">\n  <linked group=\".\" count=\"1\" group=\"., .\"/>\n</object>",
         "<linked> has the attribute \"group\" twice", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.xml);
        const std::vector<std::string> errors = errors_of(r.xml);
        // Guards the errors[0] below; as an ASSERT it leaves the test, so the remaining rows are
        // not tried.
        ASSERT_FALSE(errors.empty());
        const std::string prefix = "ui/test.xml:" + std::to_string(r.line) + ": ";
        // rfind with position 0 can match only at the start, which makes this a prefix test; a
        // result of 0 means the message begins with file and line.
        EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(r.expected), std::string::npos) << errors[0];
    }
}

TEST_F(templates, all_errors_of_a_file_are_collected)
{
    const auto errors = errors_of("<object name=\"a\">\n  <imgae/>\n  <linked cout=\"1\" count=\"x\"/>\n  <object "
                                  "name=\"b\" size=\"2\"/>\n</object>");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find(":2: unknown element <imgae>"), std::string::npos);
    EXPECT_NE(errors[1].find(":3: <linked> has no field \"cout\""), std::string::npos);
    EXPECT_NE(errors[2].find(":3: <linked> count:"), std::string::npos);
    EXPECT_NE(errors[3].find(":4: <object> has no attribute \"size\""), std::string::npos);
}

// Includes and the scene file read from a resources folder of the test's own.
struct included : templates {
    // Taken while the fixture is constructed, before SetUp changes the root, so TearDown can put
    // the old one back for later tests.
    std::filesystem::path original = engine::res::root();
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "endfall_template_test";
    void SetUp() override
    {
        // This override hides the base SetUp, so the component types would stay unregistered
        // without the explicit call.
        templates::SetUp();
        // Files left by an earlier test or run could satisfy an include that should be missing.
        // The directories are made here because an ofstream does not create them.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "ui" / "parts");
        engine::res::set_root(folder);
    }
    void TearDown() override { engine::res::set_root(original); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load. A path in a missing directory writes nothing and raises no error.
    void write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }
};

TEST_F(included, include_puts_another_template_in_place_with_its_own_handles)
{
    write("ui/parts/close.xml",
          "<object name=\"close\">\n  <linked target=\"Icon\"/>\n  <object name=\"Icon\"/>\n</object>\n");
    // The attributes on the include replace the name and active state of the included root, so the
    // handle below must say "Close/Icon", not "close/Icon".
    write("ui/menu.xml",
          "<object name=\"menu\">\n  <include template=\"ui/parts/close\" name=\"Close\" active=\"false\"/>\n"
          "  <linked target=\"Close/Icon\"/>\n</object>\n");
    object& menu = load_template(w, "ui/menu", &ui);
    object* close = menu.find("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->active_self());
    EXPECT_EQ(close->get_component<linked>()->target.get(), close->find("Icon")); // from the included root
    EXPECT_EQ(menu.get_component<linked>()->target.get(), close->find("Icon"));
}

TEST_F(included, errors_in_an_included_file_name_that_file_and_cycles_are_caught)
{
    write("ui/parts/bad.xml", "<object name=\"bad\">\n\n  <linked count=\"x\"/>\n</object>\n");
    write("ui/loop.xml", "<object name=\"loop\">\n  <include template=\"ui/loop\"/>\n</object>\n");
    // Both returns must have type std::string for the lambda's return type to be deduced, so the
    // fallback is not a bare literal. A load that succeeds shows up as "no error" in the
    // comparison.
    auto first_error = [&](const char* path) {
        try {
            load_template(w, path, &ui);
        } catch (const template_error& e) {
            return e.errors.at(0);
        }
        return std::string("no error");
    };
    write("ui/uses_bad.xml", "<object name=\"x\"><include template=\"ui/parts/bad\"/></object>");
    // The line is the one inside the included file; the including file is not named in the
    // message.
    EXPECT_EQ(first_error("ui/uses_bad"), "ui/parts/bad.xml:3: <linked> count: \"x\" is not a whole number");
    EXPECT_EQ(first_error("ui/loop"), "ui/loop.xml:2: template \"ui/loop\" includes itself");
    // There is no text to point into, so the message has a file name but no line.
    EXPECT_EQ(first_error("ui/nothing"), "ui/nothing.xml: missing resource: ui/nothing");
    EXPECT_EQ(ui.child_count(), 0u);
}

TEST_F(included, scene_file_adds_its_roots_and_wakes_them_once_complete)
{
    write("ui/dialog.xml", "<object name=\"dialog\"><recorder/></object>");
    write(
        "scene.xml",
        "<scene>\n  <object name=\"camera\"><linked target=\".\"/></object>\n"
        "  <object name=\"Canvas\">\n    <include template=\"ui/dialog\" active=\"false\"/>\n  </object>\n</scene>\n");
    std::vector<std::string> journal;
    recorder::s_journal = &journal;
    load_scene(w, "scene");
    // Cleared while journal is still alive: the recorder stays in the fixture's world, which
    // outlives this function, and a later callback would write to a destroyed vector.
    recorder::s_journal = nullptr;
    ASSERT_EQ(w.root_count(), 3u); // "ui" of the fixture, then the scene's two roots
    object* camera = w.find("camera");
    ASSERT_NE(camera, nullptr);
    // The target "." is the camera itself. Seeing it in wake shows that handles are resolved
    // before the roots wake.
    EXPECT_TRUE(camera->get_component<linked>()->target_seen_at_wake);
    object* dialog = w.find_path("Canvas/dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->active_self());
    EXPECT_EQ(journal, std::vector<std::string>{"dialog:created"}); // inactive: not woken

    // "ok" is valid and comes before the bad element, so this checks that a root already read does
    // not survive the failure.
    write("broken.xml", "<scene>\n  <object name=\"ok\"/>\n  <camera/>\n</scene>");
    try {
        load_scene(w, "broken");
        ADD_FAILURE() << "no error";
    } catch (const template_error& e) {
        EXPECT_EQ(e.errors.at(0), "broken.xml:3: unknown element <camera> in <scene>");
    }
    w.end_frame();
    // An ordinary find could miss an object that was merely left inactive, so the lookup includes
    // those too.
    EXPECT_EQ(w.find_including_inactive("ok"), nullptr);
}

TEST_F(included, handles_in_each_scene_root_are_paths_from_that_root)
{
    // "Panel" exists only under the second root; resolving from the first root, or from the world,
    // would not find it by this path.
    write("scene.xml", "<scene>\n  <object name=\"camera\"><object name=\"Lens\"/></object>\n"
                       "  <object name=\"Canvas\">\n    <linked target=\"Panel\"/>\n    <object name=\"Panel\"/>\n"
                       "  </object>\n</scene>\n");
    load_scene(w, "scene");
    object* canvas = w.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->get_component<linked>()->target.get(), canvas->find("Panel"));
}

TEST_F(templates, a_template_under_a_destroyed_parent_fails_and_leaves_the_world_working)
{
    object& gone = w.create("gone", &ui);
    // No end_frame runs before the read, so gone is passed as a parent that is destroyed but whose
    // frame is not over.
    w.destroy(gone);
    // Accepts any standard exception, not just template_error, since the fault lies in the parent
    // and not in the XML.
    EXPECT_THROW(read_template(w, sample, "ui/dialog.xml", &gone), std::exception);
    // Later objects still wake and take part.
    std::vector<std::string> journal;
    recorder::s_journal = &journal;
    w.create("after").add_component<recorder>();
    recorder::s_journal = nullptr;
    // Adding a component to an active object runs these three callbacks at once; "start" is absent
    // because no tick follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"after:created", "after:wake", "after:enable"}));
}

// Switches its animator to another clip when its object is hidden.
struct switcher : behaviour {
    // Not owned. It is set after add_component returns, so it is null until then and on_disable
    // has to check it.
    animator* target = nullptr;
    void on_disable() override
    {
        if (target) target->play("short");
    }
};

TEST_F(templates, animator_survives_a_clip_change_made_by_its_own_track)
{
    object& a = w.create("a");
    object& hidden = w.create("Hidden", &a);
    w.create("Other", &a);
    auto& anim = a.add_component<animator>();
    hidden.add_component<switcher>().target = &anim;
    animation_clip hide{"hide", 1.0f, false, "", {}};
    // A value of 0 on the "active" property switches the object off, which calls on_disable in the
    // middle of applying this clip.
    hide.tracks.push_back({"Hidden", "active", {{0.0f, {0.0f}, ease::linear}}});
    // Gives the clip a second track, so there is still one left to apply when the first has
    // changed the clip.
    hide.tracks.push_back({"Other", "scale", {{0.0f, {2.0f, 2.0f, 2.0f}, ease::linear}}});
    animation_clip shorter{"short", 1.0f, false, "", {}};
    shorter.tracks.push_back({"", "position", {{0.0f, {0.0f, 5.0f, 0.0f}, ease::linear}}});
    anim.clips = {hide, shorter};
    anim.play("hide"); // its first track hides "Hidden", whose behaviour plays "short" at once
    EXPECT_EQ(anim.current_clip()->name, "short");
    // No tick has run, so play itself applied the first key of "short", and the rest of "hide" did
    // not undo it.
    EXPECT_FLOAT_EQ(a.local_position().y, 5.0f);
    EXPECT_FALSE(hidden.active_self());
}

} // namespace

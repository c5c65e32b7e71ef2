// Template clips on UI properties: a window that fades its group alpha in when it appears, colour and
// alpha tracks on images and texts checked at their keys, between them and after the end, and the
// fade example of docs/templates.md.
#include "ui_fixture.hpp"

#include "engine/res/resources.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/ui/draw_pass.hpp"
#include "ui/ui_components.hpp"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace ui_test {
namespace {

// A toast that fades in when it appears ("up" from appearing_animation_helper) and whose icon and
// label change colour on "flash".
constexpr const char* k_toast = R"(<object name="Toast">
  <rect_transform size_delta="600 120"/>
  <canvas_group alpha="1"/>
  <appearing_animation_helper/>
  <animator>
    <clip name="fade_in" duration="0.5">
      <track property="alpha"><key time="0" value="0"/><key time="0.5" value="1"/></track>
    </clip>
    <clip name="flash" duration="1">
      <track target="Icon" property="color">
        <key time="0" value="1 1 1 1" ease="out_quad"/><key time="1" value="1 0 0 0.5"/>
      </track>
      <track target="Label" property="color"><key time="0" value="0 0 0 1"/><key time="1" value="1 0.5 0 0"/></track>
      <track target="Badge" property="alpha"><key time="0" value="1"/><key time="0.5" value="0.2"/></track>
    </clip>
    <trigger name="up" clip="fade_in"/>
    <trigger name="flash" clip="flash"/>
  </animator>
  <object name="Icon"><rect_transform size_delta="100 100"/><image color="0.3 0.3 0.3 1"/></object>
  <object name="Label"><rect_transform size_delta="400 100"/><text text="Saved" color="0.2 0.2 0.2 1"/></object>
  <object name="Badge"><rect_transform size_delta="50 50"/><image color="0 1 0 1"/></object>
</object>)";

class animation_test : public ui_fixture {
protected:
    animation_test()
    {
        scene::register_components(scene::registry());
        endfall::register_ui_components(scene::registry());
        toast = &scene::read_template(w, k_toast, "toast.xml", root);
        animator = toast->get_component<scene::animator>();
    }

    glm::vec4 color_of(const char* path) { return toast->find_path(path)->get_component<ui::graphic>()->color; }

    scene::object* toast = nullptr;
    scene::animator* animator = nullptr;
};

TEST_F(animation_test, a_window_fades_in_when_it_appears)
{
    ASSERT_NE(animator, nullptr);
    auto& group = *toast->get_component<ui::canvas_group>();
    EXPECT_EQ(group.alpha, 1.0f); // nothing plays before the first frame
    w.tick(0.0f);                 // start: the helper fires "up", and the first key shows at once
    ASSERT_NE(animator->current_clip(), nullptr);
    EXPECT_EQ(animator->current_clip()->name, "fade_in");
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);

    // Time since the trigger, and the alpha then: between the keys, on the last, held after it.
    const std::vector<std::pair<float, float>> expected = {{0.125f, 0.25f}, {0.25f, 0.5f}, {0.375f, 0.75f},
                                                           {0.5f, 1.0f},    {0.75f, 1.0f}, {2.0f, 1.0f}};
    float now = 0.0f;
    for (const auto& [time, alpha] : expected) {
        w.tick(time - now);
        now = time;
        EXPECT_NEAR(group.alpha, alpha, 1e-5f) << "at " << time << " s";
    }
    EXPECT_FALSE(animator->playing());

    // The group's alpha reaches what is drawn; firing again starts over from transparent.
    animator->set_trigger("up");
    w.tick(0.25f);
    ui::draw_list list;
    ui::draw_ui(w, list);
    ASSERT_GT(list.quad_count(), 0u);
    EXPECT_EQ(list.vertices[0].color, gfx::color32::from({0.3f, 0.3f, 0.3f, 0.5f})); // the icon, at half
}

TEST_F(animation_test, colour_and_alpha_tracks_drive_images_and_texts)
{
    w.tick(1.0f); // the fade is over
    animator->set_trigger("flash");
    // out_quad between the icon's keys: 1 - (1 - t)^2.
    auto out_quad = [](float t) { return 1.0f - (1.0f - t) * (1.0f - t); };
    struct step {
        float time;
        glm::vec4 icon, label;
        float badge_alpha;
    };
    const std::vector<step> steps = {
        {0.0f, {1, 1, 1, 1}, {0, 0, 0, 1}, 1.0f},
        {0.25f,
         {1, 1 - out_quad(0.25f), 1 - out_quad(0.25f), 1 - 0.5f * out_quad(0.25f)},
         {0.25f, 0.125f, 0, 0.75f},
         0.6f},
        {0.5f, {1, 0.25f, 0.25f, 0.625f}, {0.5f, 0.25f, 0, 0.5f}, 0.2f},
        {1.0f, {1, 0, 0, 0.5f}, {1, 0.5f, 0, 0}, 0.2f},
        {1.5f, {1, 0, 0, 0.5f}, {1, 0.5f, 0, 0}, 0.2f},
    };
    float now = 0.0f;
    for (const step& s : steps) {
        w.tick(s.time - now);
        now = s.time;
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(color_of("Icon")[c], s.icon[c], 1e-5f) << "icon channel " << c << " at " << s.time << " s";
            EXPECT_NEAR(color_of("Label")[c], s.label[c], 1e-5f) << "label channel " << c << " at " << s.time << " s";
        }
        // Alpha on an object without a group is its graphic's colour alpha; the rest of the colour stays.
        EXPECT_NEAR(color_of("Badge").a, s.badge_alpha, 1e-5f) << "at " << s.time << " s";
        EXPECT_EQ(glm::vec3(color_of("Badge")), glm::vec3(0, 1, 0));
    }
    // The toast's own group was not touched by the flash.
    EXPECT_FLOAT_EQ(toast->get_component<ui::canvas_group>()->alpha, 1.0f);
}

TEST_F(animation_test, the_fade_example_of_the_template_docs_plays_as_described)
{
    std::ifstream in(res::root() / ".." / "docs" / "templates.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string text = doc.str();
    const std::size_t at = text.find("```xml\n<object name=\"Toast\">");
    ASSERT_NE(at, std::string::npos) << "docs/templates.md has no fade example";
    const std::size_t begin = at + 7;
    const std::string xml = text.substr(begin, text.find("```", begin) - begin);

    scene::object& panel = scene::read_template(w, xml, "docs/templates.md", root);
    auto& group = *panel.get_component<ui::canvas_group>();
    w.tick(0.0f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    w.tick(0.15f);
    EXPECT_NEAR(group.alpha, 0.75f, 1e-5f); // out_quad halfway
    w.tick(0.15f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);

    panel.get_component<scene::animator>()->set_trigger("flash");
    w.tick(0.1f);
    EXPECT_NEAR(panel.find("Label")->get_component<ui::text>()->color.g, 0.2f, 1e-5f);
    w.tick(0.3f);
    EXPECT_EQ(panel.find("Label")->get_component<ui::text>()->color, glm::vec4(1));
}

TEST_F(animation_test, a_colour_key_needs_four_numbers)
{
    scene::object& before = *toast;
    try {
        scene::read_template(w,
                             R"(<object name="Bad"><rect_transform/><image/><animator>
  <clip name="tint" duration="1"><track property="color"><key time="0" value="1 0 0"/></track></clip>
</animator></object>)",
                             "bad.xml", root);
        FAIL() << "a three-number colour key was read";
    } catch (const scene::template_error& e) {
        ASSERT_FALSE(e.errors.empty());
        EXPECT_NE(e.errors.front().find("bad.xml:2:"), std::string::npos) << e.errors.front();
        EXPECT_NE(e.errors.front().find("value of \"color\""), std::string::npos) << e.errors.front();
    }
    EXPECT_EQ(root->child_count(), 1u); // nothing of the bad template stayed
    EXPECT_EQ(&root->child(0), &before);
}

} // namespace
} // namespace ui_test

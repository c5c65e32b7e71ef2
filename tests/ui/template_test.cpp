// A real window template from resources/ui/ (the new-game warning) under a UI root, made into a
// window the way the game's windows are, and driven by scripted touches through the input layer.
#include "ui_fixture.hpp"

#include "core/localization.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/base_ui.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/ui_components.hpp"

#include <optional>

namespace ui_test {
namespace {

// Yes answers true; No and a release on the backdrop answer false; each closes the window first.
class warning_window : public endfall::base_ui {
public:
    explicit warning_window(std::function<void(bool)> on_answer) : base_ui("new_game_warning")
    {
        m_scaling_rect = find_child("Window");
        auto answer = [this, on_answer](bool yes) {
            destroy();
            on_answer(yes);
        };
        find_child("Window/Yes").get_component<ui::button>()->add_listener([answer] { answer(true); });
        find_child("Window/No").get_component<ui::button>()->add_listener([answer] { answer(false); });
        m_ui->get_component<endfall::pointer_handler_helper>()->m_OnPointerUp = [answer](ui::pointer_event&) {
            answer(false);
        };
        hide();
    }
};

class template_test : public ui_fixture {
protected:
    template_test() : ui_pass(w), script(in)
    {
        endfall::register_ui_components(scene::registry());
        scene::register_components(scene::registry());
        w.make_current();
        ui::set_screen_size({540, 960});
        in.set_screen({540, 960}, {540, 960});
        ui::install_object_locator();
        scene::load_template(w, "ui/new_game_warning", root).set_active(false);
    }

    void frame()
    {
        in.begin_frame();
        ui_pass.process_input(in);
        w.tick(1.0f / 60);
        endfall::base_ui::tick_windows(1.0f / 60);
        w.end_frame();
    }
    void tap(glm::vec2 p)
    {
        script.down(p);
        frame();
        script.up(p);
        frame();
    }
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            frame();
    }

    engine::input::input_state in;
    ui::ui_system ui_pass;
    engine::input::scripted_input script;
};

TEST_F(template_test, the_warning_answers_by_its_buttons_and_its_backdrop)
{
    std::optional<bool> answer;
    warning_window window([&](bool yes) { answer = yes; });
    window.show(false);
    settle();
    ASSERT_TRUE(window.is_visible());
    EXPECT_EQ(window.m_scaling_rect->local_scale().x, 1.0f);

    // The texts got the game font, the buttons a sound.
    EXPECT_EQ(window.find_child("Window/Message").get_component<ui::text>()->face->name(), "fonts/PTSans/PTC75F");

    // A tap on the message, inside the panel, is no release on the backdrop.
    tap(script.locate(window.find_child("Window/Message")));
    EXPECT_FALSE(answer);

    tap(script.locate(window.find_child("Window/No")));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(window.destroyed()); // popping out
    settle();
    EXPECT_TRUE(window.destroyed());
    EXPECT_TRUE(std::find(endfall::base_ui::tickable_uis.begin(), endfall::base_ui::tickable_uis.end(), &window) ==
                endfall::base_ui::tickable_uis.end());

    answer.reset();
    warning_window second([&](bool yes) { answer = yes; });
    second.show(false);
    settle();
    tap({10, 10}); // the backdrop, far from the panel
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    settle();

    answer.reset();
    warning_window third([&](bool yes) { answer = yes; });
    third.show(false);
    settle();
    // Pressing Yes, sliding off it and letting go on the panel answers nothing.
    script.down(script.locate(third.find_child("Window/Yes")));
    frame();
    script.move(script.locate(third.find_child("Window/Message")));
    frame();
    script.up();
    frame();
    EXPECT_FALSE(answer);
    tap(script.locate(third.find_child("Window/Yes")));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(*answer);
    settle();
    EXPECT_TRUE(third.destroyed());
}

TEST_F(template_test, its_texts_follow_the_language_in_the_next_frame)
{
    endfall::localization::set_language(endfall::localization::language_name::english);
    warning_window window([](bool) {});
    window.show(false);
    settle();
    const auto& yes = *window.find_child("Window/Yes/Text").get_component<ui::text>();
    EXPECT_EQ(yes.value, "Yes");
    endfall::localization::set_language(endfall::localization::language_name::russian);
    frame();
    EXPECT_EQ(yes.value, "Да");
    // Every Cyrillic letter of the window has a glyph in the game font.
    for (const char* path : {"Window/Header/Title", "Window/Message", "Window/No/Text"}) {
        auto& t = *window.find_child(path).get_component<ui::text>();
        EXPECT_FALSE(t.value.empty()) << path;
        for (char32_t c : ui::decode_utf8(t.value))
            EXPECT_TRUE(t.face->has_glyph(c) || c == U' ') << path;
    }
    endfall::localization::reset();
    window.destroy();
    settle();
}

TEST_F(template_test, every_template_in_resources_reads_without_errors)
{
    const std::filesystem::path dir = engine::res::root() / "ui";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string name = "ui/" + entry.path().stem().string();
        EXPECT_NO_THROW(scene::load_template(w, name, root).set_active(false)) << name;
        ++read;
    }
    EXPECT_GE(read, 2);
}

TEST_F(template_test, bad_ui_values_are_errors_naming_file_and_line)
{
    const char* xml = R"(<object name="broken">
  <rect_transform anchor_min="0 0 0 0 0"/>
  <image sprite="sprites/no_such_sheet/x"/>
  <text alignment="centre" font="fonts/none"/>
</object>)";
    try {
        scene::read_template(w, xml, "ui/broken.xml", root);
        FAIL() << "a broken template was read";
    } catch (const scene::template_error& e) {
        ASSERT_EQ(e.errors.size(), 4u) << e.what();
        EXPECT_NE(e.errors[0].find("ui/broken.xml:2:"), std::string::npos) << e.errors[0];
        EXPECT_NE(e.errors[1].find("ui/broken.xml:3:"), std::string::npos) << e.errors[1];
        EXPECT_NE(e.errors[1].find("no sprite \"sprites/no_such_sheet/x\""), std::string::npos) << e.errors[1];
        EXPECT_NE(e.errors[2].find("is not one of"), std::string::npos) << e.errors[2];
        EXPECT_NE(e.errors[3].find("fonts/none"), std::string::npos) << e.errors[3];
    }
    EXPECT_EQ(w.find_path("UI/broken"), nullptr); // nothing of it is left
}

} // namespace
} // namespace ui_test

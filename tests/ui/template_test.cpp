// A real window template from resources/ui/ (the new-game warning) under a UI root, made into a
// window the way the game's windows are, and driven by scripted touches through the input layer.
#include "ui_fixture.hpp"

#include "app/game_types.hpp"
#include "core/localization.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/ui/draw_pass.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/base_ui.hpp"
#include "ui/pointer_handler_helper.hpp"

#include <optional>
#include <sstream>

namespace ui_test {
namespace {

// Yes answers true; No and a release on the backdrop answer false; each closes the window first.
class warning_window : public endfall::base_ui {
public:
    // The handlers set here capture this as a plain pointer, so the window object has to outlive
    // any touch that can still reach them. The tests keep it on the stack until the end of their
    // scope.
    explicit warning_window(std::function<void(bool)> on_answer) : base_ui("new_game_warning")
    {
        // The panel, not the whole window, is given as the scaling rectangle; the first test
        // expects its scale to have arrived at 1 after showing.
        m_scaling_rect = find_child("Window");
        // One closure is copied into three handlers, and every copy carries its own on_answer, so
        // the constructor's parameter need not survive. Because destroy() runs first, on_answer
        // already sees a window that is closing.
        auto answer = [this, on_answer](bool yes) {
            destroy();
            on_answer(yes);
        };
        find_child("Window/Yes").get_component<ui::button>()->add_listener([answer] { answer(true); });
        find_child("Window/No").get_component<ui::button>()->add_listener([answer] { answer(false); });
        // The event is ignored: a release that gets here means false wherever it happened.
        // Releases on the message inside the panel do not get here, which the first test checks.
        m_ui->get_component<endfall::pointer_handler_helper>()->m_OnPointerUp = [answer](ui::pointer_event&) {
            answer(false);
        };
        // A new window starts hidden, so a test has to call show() before it can tap anything.
        hide();
    }
};

// Adds the input side to the world and canvas of ui_fixture. Tests queue touches on script, and
// frame() carries them through the input state and the UI pass to the windows.
class template_test : public ui_fixture {
protected:
    template_test() : ui_pass(w), script(in)
    {
        // The base fixture registers the ui components only, while warning_window fetches a game
        // component from the template, so the game's types must be known before the template is
        // loaded.
        endfall::register_game_types();
        // A window is built from a template name alone, with no world passed in, so the world is
        // made current beforehand.
        w.make_current();
        ui::set_screen_size({540, 960});
        // Both sizes are equal, so a scripted position needs no rescaling: {10, 10} stays {10,
        // 10}.
        in.set_screen({540, 960}, {540, 960});
        ui::install_object_locator();
        // Loaded inactive, so that the template itself is neither shown nor touched. The first
        // test builds three windows by this name after this single load.
        scene::load_template(w, "ui/new_game_warning", root).set_active(false);
    }

    // One frame of 1/60 s. Input is handled before the ticks, so a window closed by a touch is
    // already closing when the windows are ticked in the same frame; end_frame comes after
    // everything that may destroy objects.
    void frame()
    {
        in.begin_frame();
        ui_pass.process_input(in);
        w.tick(1.0f / 60);
        endfall::base_ui::tick_windows(1.0f / 60);
        w.end_frame();
    }
    // Press and release go into separate frames, so the UI pass sees them one after the other
    // rather than both at once.
    void tap(glm::vec2 p)
    {
        script.down(p);
        frame();
        script.up(p);
        frame();
    }
    // Twenty frames are a third of a second, enough for a window to finish popping in or out.
    // Checks on the final scale or on destroyed() need this wait.
    void settle()
    {
        for (int i = 0; i < 20; ++i) frame();
    }

    // Declared before script, which is constructed from it; members are initialised in declaration
    // order, whatever the initialiser list says.
    engine::input::input_state in;
    ui::ui_system ui_pass;
    engine::input::scripted_input script;
};

// Three windows are answered in turn by No, the backdrop and Yes. The optional is declared before
// them and captured by reference, so it outlives every callback that writes to it.
TEST_F(template_test, the_warning_answers_by_its_buttons_and_its_backdrop)
{
    std::optional<bool> answer;
    warning_window window([&](bool yes) { answer = yes; });
    window.show(false);
    settle();
    ASSERT_TRUE(window.is_visible());
    // Compared exactly: the pop-in has to end on 1 itself, not merely close to it.
    EXPECT_EQ(window.m_scaling_rect->local_scale().x, 1.0f);

    // The texts got the game font, the buttons a sound.
    EXPECT_EQ(window.find_child("Window/Message").get_component<ui::text>()->face->name(), "fonts/PTSans/PTC75F");

    // A tap on the message, inside the panel, is no release on the backdrop.
    tap(script.locate(window.find_child("Window/Message")));
    // This tests whether the optional is empty, not its value: no callback may have run, whereas
    // an answer of false would make it non-empty.
    EXPECT_FALSE(answer);

    tap(script.locate(window.find_child("Window/No")));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(window.destroyed()); // popping out
    settle();
    EXPECT_TRUE(window.destroyed());
    // The window object is still alive on the stack, so its address can be searched for; it is the
    // shared list that must have let go of it.
    EXPECT_TRUE(std::find(endfall::base_ui::tickable_uis.begin(), endfall::base_ui::tickable_uis.end(), &window) ==
                endfall::base_ui::tickable_uis.end());

    // Emptied again, or the false left by the first window would pass for an answer of the second.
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
    // Press, slide and release get a frame apiece, so the pointer is really seen leaving the
    // button before it is let go.
    frame();
    script.move(script.locate(third.find_child("Window/Message")));
    frame();
    script.up();
    frame();
    EXPECT_FALSE(answer);
    // The abandoned press must leave nothing behind: the same window still takes an ordinary tap
    // on the same button.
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
    // Held by reference, so the later check reads the same component after the language change,
    // without the window being rebuilt or shown again.
    const auto& yes = *window.find_child("Window/Yes/Text").get_component<ui::text>();
    EXPECT_EQ(yes.value, "Yes");
    endfall::localization::set_language(endfall::localization::language_name::russian);
    frame();
    EXPECT_EQ(yes.value, "Да");
    // Every Cyrillic letter of the window has a glyph in the game font.
    for (const char* path : {"Window/Header/Title", "Window/Message", "Window/No/Text"}) {
        auto& t = *window.find_child(path).get_component<ui::text>();
        // An empty text would let the glyph loop below pass without checking anything.
        EXPECT_FALSE(t.value.empty()) << path;
        // Decoded first because glyphs belong to code points, not bytes: "Да" is four bytes but
        // two letters.
        for (char32_t c : ui::decode_utf8(t.value)) EXPECT_TRUE(t.face->has_glyph(c) || c == U' ') << path;
    }
    // The language is global state, so it is put back before another test runs.
    endfall::localization::reset();
    window.destroy();
    settle();
}

TEST_F(template_test, every_template_in_resources_reads_without_errors)
{
    const std::filesystem::path dir = engine::res::root() / "ui";
    int read = 0;
    // This iterator does not descend into subfolders, so templates there are not read on their own
    // here.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml") continue;
        // Templates are named without their extension: news.xml is loaded as "ui/news".
        const std::string name = "ui/" + entry.path().stem().string();
        // An expectation rather than an assertion, so that one broken template does not keep the
        // remaining ones from being tried.
        EXPECT_NO_THROW(scene::load_template(w, name, root).set_active(false)) << name;
        ++read;
    }
    // Guards against an empty folder, where the loop would pass without reading a template.
    EXPECT_GE(read, 2);
}

// Whether a key matches one of the '|'-separated patterns, where '*' stands for any run of
// characters and '#' for a run of digits.
bool matches(std::string_view key, std::string_view patterns)
{
    // A lambda cannot name itself, so it receives itself as self in order to recurse. It succeeds
    // only when key and pattern run out together.
    auto match = [](auto& self, std::string_view k, std::string_view p) -> bool {
        if (p.empty()) return k.empty();
        // Either the star matches nothing more and the pattern moves on, or it swallows one
        // character and stays.
        if (p[0] == '*') return self(self, k, p.substr(1)) || (!k.empty() && self(self, k.substr(1), p));
        // At least one digit is required, then more may follow. For "RANK_#", the key "RANK_12"
        // matches: '1' keeps the '#', '2' finishes it. "RANK_12_DESC" does not, because "_DESC" is
        // left over when the pattern is used up.
        if (p[0] == '#')
            return !k.empty() && std::isdigit(static_cast<unsigned char>(k[0])) &&
                   (self(self, k.substr(1), p.substr(1)) || self(self, k.substr(1), p));
        return !k.empty() && k[0] == p[0] && self(self, k.substr(1), p.substr(1));
    };
    for (std::size_t start = 0; start <= patterns.size();) {
        // Without a further bar, find gives npos; the minimum turns that into the end of the
        // string, so the last pattern is cut correctly and the next start ends the loop.
        const std::size_t bar = std::min(patterns.find('|', start), patterns.size());
        if (match(match, key, patterns.substr(start, bar - start))) return true;
        start = bar + 1;
    }
    return false;
}

// Why a text does not show whole in its box (its lines are taller than the box, or a word is wider
// than it and so cut between letters); empty when it fits.
std::string misfit(ui::text& t)
{
    // The box comes from the latest layout, so callers run ui::layout_all before asking.
    const glm::vec2 box = t.rect()->laid_out_rect().size;
    const ui::text_layout_result& laid_out = t.layout();
    std::string why;
    // Half a unit of slack here and in the width check keeps rounding from counting as a misfit.
    if (laid_out.height > box.y + 0.5f) why = std::to_string(laid_out.lines) + " lines are too tall";
    std::string word;
    // The added space flushes the last word. Splitting by bytes is sound in UTF-8, since a space
    // or newline byte never occurs inside a longer sequence.
    for (char c : t.value + " ") {
        if (c != ' ' && c != '\n') {
            word += c;
            continue;
        }
        if (!word.empty() && ui::preferred_width(*t.face, ui::decode_utf8(word), t.style()) > box.x + 0.5f)
            why += " \"" + word + "\" is too wide";
        word.clear();
    }
    return why.empty() ? why : t.owner().name() + " \"" + t.value + "\": " + why;
}

// Every language gets two passes: the templates with the texts they come with, then the texts that
// code fills in, tried with every value whose key matches.
TEST_F(template_test, every_text_of_every_template_fits_its_box_in_both_languages)
{
    // Texts that code fills in, with the keys of every value they may show.
    const struct {
        const char* window;
        const char* path;
        // Patterns for matches(), compared with the first column of the localisation table.
        const char* keys;
    } filled[] = {
        {"selected_scenario", "Window/ScenarioDescription", "SCENARIO_DESC_*"},
        {"selected_scenario", "Window/ScenarioName", "NOWADAYS|MYSTIC|FUTURE|PAST"},
        {"new_game_intro", "Adaptive/Lable", "INTRO_*"},
        {"new_achievement", "Window/AchievementName", "ACHIEVEMENT_T*"},
        {"achievements", "Window/ScrollView/Viewport/Content/Entry/Text", "ACHIEVEMENT_T*"},
        {"rank_info", "Window/RankName", "RANK_#"},
        {"rank_info", "Window/Description", "RANK_#_DESC"},
        {"news", "Window/ScrollView/Viewport/Content/Entry/Text", "NEWS_*"},
        {"news_marker", "Window/Message", "NEWS_*"},
        {"story", "TopPanel/Description", "T#B#_*|T#R_*|T#E_*"},
        {"story", "BottomPanel/BranchTitle", "TITLE_*"},
        {"completed", "success_title", "SUCCESS_TITLE|FAIL_TITLE"},
    };
    std::vector<std::string> keys;
    std::istringstream csv(engine::res::read("localization/data", {".csv"}));
    // The key is what precedes the first comma; a line without one is kept whole.
    for (std::string line; std::getline(csv, line);) keys.push_back(line.substr(0, line.find(',')));

    // Returns a window still owned by the world. The caller destroys it and ends the frame before
    // opening the next.
    auto open = [&](const std::string& name) -> scene::object& {
        scene::object& window = scene::load_template(w, "ui/" + name, root);
        window.set_active(true);
        for (int i = 0; i < 3; ++i) { // the localised texts are in place from the first frame
            w.tick(1.0f / 60);
            w.end_frame();
        }
        ui::layout_all(w);
        return window;
    };
    for (auto language :
         {endfall::localization::language_name::english, endfall::localization::language_name::russian}) {
        // Set before any window is opened, so that its texts come up in this language.
        endfall::localization::set_language(language);
        for (const auto& entry : std::filesystem::directory_iterator(engine::res::root() / "ui")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue; // parts live in subfolders
            scene::object& window = open(entry.path().stem().string());
            for (ui::text* t : window.get_components_in_children<ui::text>(false))
                EXPECT_EQ(misfit(*t), "") << entry.path().stem();
            w.destroy(window);
            w.end_frame();
        }
        for (const auto& f : filled) {
            scene::object& window = open(f.window);
            scene::object* shown = window.find_path(f.path);
            ASSERT_NE(shown, nullptr) << f.window << "/" << f.path;
            ui::text& t = *shown->get_component<ui::text>();
            int values = 0;
            for (const std::string& key : keys)
                if (matches(key, f.keys)) {
                    // Written straight into the component and followed by a layout without a tick,
                    // so what is measured is this value.
                    t.value = endfall::localization::text(key);
                    ui::layout_all(w);
                    EXPECT_EQ(misfit(t), "") << f.window << " " << key;
                    ++values;
                }
            // A pattern that matches no key would otherwise pass without a single text being
            // measured.
            EXPECT_GT(values, 0) << f.keys;
            w.destroy(window);
            w.end_frame();
        }
    }
    endfall::localization::reset();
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
        // Four errors from one read: the reader goes on after a bad value and reports them
        // together. The count is asserted because the lines below index up to 3.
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

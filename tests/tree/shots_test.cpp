// The four real trees on a small and a large phone, a phone with a notch and a desktop window, in
// English and Russian: every node of a branch lies inside the focus panel once the branch is
// framed, and every text of the window fits its box. On request the same views are drawn on GL
// and written for review.
#include "core/helpers.hpp"
#include "engine/gfx/image.hpp"
#include "engine/ui/graphic.hpp"
#include "model/game.hpp"
#include "tree_host.hpp"

#include <cstdlib>
#include <functional>

namespace {

namespace fs = std::filesystem;
using endfall::state;
using endfall::story_ui_4;

class tree_shots : public tree_host::host {
protected:
    fs::path folder() const { return std::getenv("TREE_SHOTS"); }

    void shoot(const std::string& name)
    {
        engine::gfx::renderer& r = renderer();
        r.set_target(nullptr);
        r.clear(glm::vec4(0, 0, 0, 1), true);
        // The frame's camera, as the scene's render leaves it for the views drawn after it.
        r.set_camera(&endfall::helpers::main_camera());
        m_screen_ui->draw(*m_canvas, 0);
        m_canvas->flush(false, false);
        m_canvas->clear();
        m_ui->draw(r);
        fs::create_directories(folder());
        engine::gfx::write_png(folder() / (name + ".png"), r.read_pixels(nullptr), 3);
    }

    // Buys `node` as a player does: a tap on it, the buy button, the glide, the window closed.
    void buy(story_ui_4::node& n)
    {
        tap(screen_of(n));
        ASSERT_EQ(m_screen_ui->m_selected, &n) << n.m_loc_desc;
        m_screen_ui->take();
        settle();
        for (auto& w : m_screen_ui->m_windows) static_cast<endfall::kill_speed_ui&>(*w).close();
        frames(15);
    }

    // Every drawn node of the current branch inside the focus panel, by at least half a disc.
    void expect_branch_inside(const std::string& where)
    {
        story_ui_4& s = *m_screen_ui;
        const engine::ui::rect2 focus = s.m_focus_panel->world_rect();
        const auto& camera = endfall::helpers::main_camera();
        const float pixels_per_unit = static_cast<float>(m_screen.y) / (2 * s.m_orthographic_size);
        const float half_disc = s.m_radius * 0.5f * pixels_per_unit;
        std::vector<story_ui_4::node*> nodes;
        for (state st : {state::locked, state::unlocked, state::activated, state::disabled})
            story_ui_4::get_nodes(nodes, *s.root(), st);
        for (const story_ui_4::node* n : nodes) {
            if (n == s.root() && !story_ui_4::root_drawn(*n)) continue;
            const glm::vec2 p(camera.world_to_screen_point(glm::vec3(n->m_orig_pos, 0)));
            EXPECT_TRUE(p.x - half_disc >= focus.min.x && p.x + half_disc <= focus.max().x &&
                        p.y - half_disc >= focus.min.y && p.y + half_disc <= focus.max().y)
                << where << ": " << n->m_loc_desc << " at " << p.x << ", " << p.y << " outside " << focus.min.x << ".."
                << focus.max().x << " × " << focus.min.y << ".." << focus.max().y;
        }
    }

    // Every text of the window within its rectangle (no line under the box's lower edge).
    void expect_texts_fit(const std::string& where)
    {
        for (engine::ui::text* t : m_screen_ui->m_ui->get_components_in_children<engine::ui::text>(false)) {
            if (t->value.empty()) continue;
            const engine::ui::rect2 box = t->rect()->rect();
            EXPECT_LE(t->preferred_height(), box.size.y + 1)
                << where << ": \"" << t->value << "\" in " << t->owner().path();
        }
    }

    // Opens every branch in turn and checks it; then buys the first branch's head and option,
    // selects the next node, and calls `after` at each of the views worth a picture.
    void play(const std::string& tag, const std::function<void(const std::string&)>& after)
    {
        story_ui_4& s = *m_screen_ui;
        s.show(0);
        settle();
        for (std::size_t b = 0; b < s.m_branches.size(); ++b) {
            s.m_current_branch = static_cast<int>(b);
            s.show(2);
            settle();
            expect_branch_inside(tag + " branch " + std::to_string(b));
        }
        s.show(0);
        settle();
        after(tag + "_start");
        story_ui_4::node& head = *s.root();
        buy(head);
        buy(*head.m_children.front());
        tap(screen_of(*head.m_children.front()->m_children.back()));
        frame();
        expect_branch_inside(tag + " bought");
        expect_texts_fit(tag);
        after(tag + "_bought");
        s.show(1);
        settle();
        tap(screen_of(*s.root()));
        frame();
        expect_texts_fit(tag + " resistance");
        after(tag + "_resistance");
        buy(*s.root());
        tap(screen_of(*s.root()->m_children.front()));
        frame();
        expect_branch_inside(tag + " resistance bought");
        after(tag + "_resistance_bought");
        s.show(0);
        settle();
        tap(screen_of(*head.m_children.front()->m_children.back()));
        s.take();
        settle();
        frames(20);
        after(tag + "_kill_speed");
    }

    // Every scenario in both languages at both phone sizes, on GL or the null backend.
    void every_tree(bool gl, const std::function<void(const std::string&)>& after)
    {
        struct screen {
            glm::ivec2 size;
            std::optional<engine::ui::pixel_rect> safe_area;
            const char* name;
        };
        // Phones small and large, one with a notch of 80 pixels at the top, and a desktop window.
        const screen screens[] = {{{540, 960}, std::nullopt, "540x960"},
                                  {{1080, 1920}, std::nullopt, "1080x1920"},
                                  {{1080, 2280}, engine::ui::pixel_rect{0, 0, 1080, 2200}, "1080x2280_notch"},
                                  {{1920, 1080}, std::nullopt, "1920x1080"}};
        for (const screen& on : screens) {
            m_screen = on.size;
            m_safe_area = on.safe_area;
            if (!make_scene(gl)) GTEST_SKIP() << "no offscreen GL context";
            m_canvas = std::make_unique<endfall::canvas>();
            for (int language : {0, 1}) {
                endfall::localization::set_language(language);
                for (const char* scenario : {"nowadays", "mystic", "future", "past"}) {
                    open(scenario, 60);
                    play(std::string(scenario) + "_" + on.name + (language ? "_ru" : "_en"), after);
                    m_screen_ui.reset();
                }
            }
            m_canvas.reset();
            reset_scene();
        }
        endfall::localization::set_language(0);
    }

    std::unique_ptr<endfall::canvas> m_canvas;
};

TEST_F(tree_shots, every_node_and_text_fits_on_every_screen_in_both_languages)
{
    every_tree(false, [](const std::string&) {});
}

// Pictures for looking at, on GL: TREE_SHOTS=folder ctest -R tree (slow under the sanitizers).
TEST_F(tree_shots, pictures_for_review)
{
    if (!std::getenv("TREE_SHOTS")) GTEST_SKIP() << "TREE_SHOTS names the folder for the pictures";
    every_tree(true, [this](const std::string& name) { shoot(name); });
}

} // namespace

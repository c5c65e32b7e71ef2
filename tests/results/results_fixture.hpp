// A world with the game's real result, rank and achievement templates under a UI root, the texts of
// a language, a controller with its progress in a folder of its own, and a won game.
#pragma once
#include "app/endfall_application.hpp"
#include "app/user_files.hpp"
#include "core/localization.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/screen.hpp"
#include "model/game.hpp"
#include "ui/base_ui.hpp"
#include "app/game_types.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace results_test {

using namespace engine;

class results_fixture : public ::testing::Test {
protected:
    results_fixture()
    {
        endfall::register_game_types();
        ui::set_screen_size({1080, 1920});
        w.make_current();
        root = &w.create("UI");
        root->add_component<ui::canvas>();
        for (const char* name : {"completed", "ranks", "rank_info", "rank_locked_info", "click_filter", "achievements",
                                 "new_achievement", "opened_scenario", "report"})
            scene::load_template(w, std::string("ui/") + name, root).set_active(false);
        for (const char* effect : {"rank_unlocked", "all_ranks_unlocked"})
            scene::load_template(w, std::string("ui/effects/") + effect, root);

        m_dir = std::filesystem::path(testing::TempDir()) /
                ("endfall_results_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::device::set_data_directory(m_dir);
        app = std::make_unique<endfall::endfall_application>(nullptr);
        endfall::localization::set_language(0);
        frame(0.0f);
    }
    ~results_fixture() override
    {
        app.reset();
        w.destroy_all();
        w.end_frame();
        endfall::base_ui::tickable_uis.clear();
        endfall::base_ui::destroying_uis.clear();
        engine::device::set_data_directory({});
        std::filesystem::remove_all(m_dir);
    }

    // One frame as the controller runs it: the world (starts, routines, tweens), then the windows.
    void frame(float dt)
    {
        w.tick(dt);
        endfall::base_ui::tick_windows(dt);
        w.end_frame();
    }
    void run(float seconds, float dt = 0.05f)
    {
        for (float t = 0; t < seconds - 1e-4f; t += dt) frame(dt);
    }

    static void click(const scene::object& o)
    {
        auto* b = o.get_component<ui::button>();
        ASSERT_NE(b, nullptr) << o.name();
        b->press();
    }
    static std::string text_of(const scene::object& o)
    {
        const auto* t = o.get_component<ui::text>();
        return t ? t->value : "<no text on " + o.name() + ">";
    }
    // The progress as the file holds it now.
    endfall::application_data saved_progress() const
    {
        auto stored = endfall::user_files::load_progress(endfall::user_files::application_data_file_name());
        return stored ? *stored : endfall::application_data{};
    }

    // A game of the catalogue's first scenario won with one strong disaster bought.
    std::unique_ptr<endfall::game> won_game(bool humanity_escaped = false)
    {
        const auto catalogue = endfall::scenarios::load();
        auto data = endfall::game::new_game_data(catalogue.m_scenarios.front(), 1);
        auto g = std::make_unique<endfall::game>(nullptr, *data, catalogue);
        if (humanity_escaped) {
            g->add_disaster("SLOW", 0.05f);
            while (!g->is_people_managed_to_escape()) g->tick(0.5f);
            for (int i = 0; i < 200; ++i) g->tick(0.5f); // 13 people get away each tick from now
        }
        g->add_disaster("STRONG", 400.0f);
        while (g->tick(0.05f) != endfall::game_state::win) {}
        return g;
    }

    scene::world w;
    scene::object* root = nullptr;
    std::unique_ptr<endfall::endfall_application> app;
    std::filesystem::path m_dir;
};

} // namespace results_test

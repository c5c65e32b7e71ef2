// A headless host with the game's real scene and a fresh data directory, and the controller made
// and started in it, as the entry behaviour does; helpers that press buttons and run frames.
#pragma once
#include "app/endfall_application.hpp"
#include "app/game_config.hpp"
#include "app/game_types.hpp"
#include "app/script_runner.hpp"
#include "app/user_files.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "sound/sounds.hpp"
#include "sound/ui_sound_helper.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/ui_components.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace flow_test {

class flow_fixture : public testing::Test {
protected:
    // Under testing::TempDir(), which is the test program's own folder (tests/support).
    explicit flow_fixture(const char* data_directory = "endfall_flow_test")
        : m_data(std::filesystem::path(testing::TempDir()) / data_directory)
    {
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        engine::device::set_data_directory(m_data);
        endfall::game_screens() = {};
    }
    ~flow_fixture() override
    {
        m_app.reset();
        m_host.reset();
        endfall::game_screens() = {};
        endfall::sounds::reset();
        endfall::localization::set_language(0);
        engine::device::set_data_directory({});
        std::filesystem::remove_all(m_data);
    }

    // The host, the scene and the controller, started (the start menu is up).
    void start()
    {
        engine::host::settings settings;
        settings.headless = true;
        m_host = std::make_unique<engine::host::game_host>(settings);
        endfall::register_game_types(engine::scene::registry());
        engine::scene::load_scene(m_host->world());
        // These tests play as a player who has had the tutorial (tests/tutorial plays it).
        if (!m_with_tutorial) {
            if (engine::scene::object* tutorial = m_host->world().find("Tutorial")) tutorial->destroy();
        }
        m_app = std::make_unique<endfall::endfall_application>(nullptr);
        m_app->start();
        frames(1);
    }

    // `count` frames of `dt`: the world's behaviours, then the controller's step, as the entry
    // behaviour runs it.
    void frames(int count, float dt = 0.0166f)
    {
        for (int i = 0; i < count; ++i) {
            m_host->world().tick(dt);
            m_app->tick(0, dt);
        }
    }

    engine::scene::object* ui(std::string_view path) const { return endfall::find_ui_object(m_host->world(), path); }
    bool shown(std::string_view path) const
    {
        const engine::scene::object* o = ui(path);
        return o && o->active_in_hierarchy();
    }
    // What a tap on the button does; fails the test when it is not there to be tapped.
    void press(std::string_view path)
    {
        engine::scene::object* o = ui(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->active_in_hierarchy()) << path;
        auto* b = o->get_component<engine::ui::button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->is_interactable()) << path;
        b->press();
    }
    void release_on_backdrop(std::string_view window)
    {
        engine::scene::object* o = ui(window);
        ASSERT_NE(o, nullptr) << window;
        auto* handler = o->get_component<endfall::pointer_handler_helper>();
        ASSERT_TRUE(handler && handler->m_OnPointerUp) << window;
        engine::ui::pointer_event event;
        handler->m_OnPointerUp(event);
    }
    std::string text(std::string_view path) const
    {
        const engine::scene::object* o = ui(path);
        const auto* t = o ? o->get_component<engine::ui::text>() : nullptr;
        return t ? t->value : std::string("<no text at ") + std::string(path) + ">";
    }

    // A scenario's entry in the list, then Play in its description.
    void choose_scenario(std::string_view name)
    {
        press("scenarios/Adaptive/ScrollView/Viewport/Content/" + std::string(name));
        press("selected_scenario/Window/Play");
    }

    // From the start menu into a running game of the first scenario, past its intro.
    void start_first_scenario()
    {
        press("start/New");
        frames(1);
        choose_scenario("nowadays");
        frames(70); // the intro's Continue shows after a second
        press("new_game_intro/Adaptive/Continue");
        frames(1);
    }

    std::filesystem::path saved_game() const { return m_data / "game_data.xml"; }
    std::filesystem::path progress_file() const { return m_data / "application_data.xml"; }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::filesystem::path& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    std::filesystem::path m_data;
    bool m_with_tutorial = false;
    std::unique_ptr<engine::host::game_host> m_host;
    std::unique_ptr<endfall::endfall_application> m_app;
};

} // namespace flow_test

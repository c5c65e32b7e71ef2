// The button sound behaviour on buttons, on objects without one, and in copies of a template.
#include "audio/generated_clips.hpp"
#include "engine/audio/audio.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/components.hpp"
#include "sound/sounds.hpp"
#include "sound/ui_sound_helper.hpp"

#include <gtest/gtest.h>

using endfall::sounds;
using endfall::ui_sound_helper;
namespace scene = engine::scene;

namespace {

// Checks that ui_sound_helper turns a press of a button on the same object into an effect of the
// sound player. SetUp prepares two short clips, the null backend, the component registry and a
// switch that says yes. Each test builds objects in m_world, ticks it once so that they start and
// the helper can attach its listener, and then presses the button. The results are read back
// through played().
class button_sound : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"button_click", "button_back"})
            m_resources.write(std::string("sounds/") + name + ".wav", test_clips::wav_bytes(0.2));
        engine::res::set_root(m_resources.path());
        engine::audio::clear_clip_cache();
        engine::audio::open(engine::audio::backend_kind::null);
        engine::ui::register_components(scene::registry());
        endfall::register_sound_components(scene::registry());
        endfall::register_sound_components(scene::registry()); // a second call is harmless
        sounds::reset();
        sounds::set_use_sounds([] { return true; });
    }
    void TearDown() override
    {
        // The world is emptied before the player is reset, so objects and their listeners go while
        // the sound side is still set up.
        m_world.destroy_all();
        m_world.end_frame();
        sounds::reset();
        sounds::set_use_sounds(nullptr);
        engine::audio::clear_clip_cache();
    }

    // Gives clip names in the order they were played. These tests never call sounds::tick, so
    // earlier effects stay listed.
    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        if (sounds::effects())
            for (const auto& e : *sounds::effects()) names.push_back(e.m_source->get_clip()->name());
        return names;
    }

    test_clips::temporary_directory m_resources;
    scene::world m_world;
};

TEST_F(button_sound, a_click_plays_the_chosen_sound_read_at_the_click)
{
    scene::object& o = m_world.create("Close");
    auto& b = o.add_component<engine::ui::button>();
    auto& helper = o.add_component<ui_sound_helper>();
    EXPECT_EQ(helper.m_sound, sounds::sound_name::button_click);
    EXPECT_EQ(b.listener_count(), 0u); // added when the object starts
    m_world.tick(0.016f);
    ASSERT_EQ(b.listener_count(), 1u);
    b.press();
    // The sound is changed after the listener was added; the second press must use the new value,
    // so the listener cannot have kept the old one.
    helper.m_sound = sounds::sound_name::button_back;
    b.press();
    EXPECT_EQ(played(), (std::vector<std::string>{"sounds/button_click", "sounds/button_back"}));
    // The button outlives the helper here, and a press after that must add no effect.
    helper.destroy();
    b.press();
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(button_sound, without_a_button_it_does_nothing)
{
    scene::object& o = m_world.create("Label");
    o.add_component<ui_sound_helper>();
    m_world.tick(0.016f);
    // A null list, not merely an empty one, shows that no effect was ever asked for.
    EXPECT_FALSE(sounds::effects());
}

TEST_F(button_sound, a_copy_keeps_the_sound_and_gets_its_own_single_listener)
{
    const scene::type_info* type = scene::registry().find("ui_sound_helper");
    ASSERT_TRUE(type);
    scene::object& original = m_world.create("Back");
    original.add_component<engine::ui::button>();
    auto& helper = static_cast<ui_sound_helper&>(original.add_component(*type));
    scene::field_context context;
    // parse returns an error text, empty on success. The unknown name below must give an error and
    // leave the value parsed here in place.
    EXPECT_EQ(type->field("m_sound")->parse(helper, "button_back", context), "");
    EXPECT_NE(type->field("m_sound")->parse(helper, "button_front", context), "");
    EXPECT_EQ(helper.m_sound, sounds::sound_name::button_back);

    // The copy is made before the first tick, so both objects start in that tick and each helper
    // attaches to its own button. One listener and one played sound show that the copy did not
    // also take over the original's.
    scene::object& copy = m_world.copy(original, nullptr);
    m_world.tick(0.016f);
    auto* copied_button = copy.get_component<engine::ui::button>();
    ASSERT_TRUE(copied_button);
    EXPECT_EQ(copied_button->listener_count(), 1u);
    copied_button->press();
    EXPECT_EQ(played(), (std::vector<std::string>{"sounds/button_back"}));
}

} // namespace

// The sound player's effects, groups and music rules, on the null backend with generated clips.
#include "audio/generated_clips.hpp"
#include "engine/audio/audio.hpp"
#include "engine/res/resources.hpp"
#include "sound/sounds.hpp"

#include <gtest/gtest.h>

using endfall::sounds;
using group = sounds::group;
using sound_name = sounds::sound_name;
using music_name = sounds::music_name;

namespace {

// Runs the sound player against small generated clips in a temporary folder, with time moved by
// hand through engine::audio::advance. SetUp writes the clips, sets the root, empties the clip
// cache, opens the null backend and resets the player, in that order, so that each test starts
// with no effects and no music. The tests then call the static sounds functions and read the
// outcome from the effect list, the music source and the backend's count of playing sources. The
// player, the cache and the backend are shared by the whole program, which is why TearDown resets
// the player and empties the cache again.
class sound_player : public testing::Test {
protected:
    void SetUp() override
    {
        // The ten names 0 to 9 are the whole table; the test of missing clips uses 10 and -1 as
        // the values just outside it.
        for (int i = 0; i <= 9; ++i)
            m_resources.write(std::string(sounds::sound_path(sound_name(i))) + ".wav", test_clips::wav_bytes(0.5));
        m_resources.write("sounds/scenario/background/past_0.ogg", test_clips::ogg_bytes(2.0));
        m_resources.write("music/ambient_menu.ogg", test_clips::ogg_bytes(1.0));
        m_resources.write("music/ambient_game.wav", test_clips::wav_bytes(1.5));
        // "music/music2" (intro) is left out to show what a missing track does.
        engine::res::set_root(m_resources.path());
        engine::audio::clear_clip_cache();
        engine::audio::open(engine::audio::backend_kind::null);
        sounds::reset();
        // The callback reads m_sounds_on through this fixture at the moment it is asked, so a test
        // can flip the switch by assigning the member. TearDown has to replace it, because it must
        // not outlive the fixture.
        sounds::set_use_sounds([this] { return m_sounds_on; });
    }
    void TearDown() override
    {
        sounds::reset();
        sounds::set_use_sounds(nullptr);
        engine::audio::clear_clip_cache();
    }

    // The list does not exist before the first effect and counts as 0 here, so a test that cares
    // about the difference looks at sounds::effects() itself.
    std::size_t effect_count() const { return sounds::effects() ? sounds::effects()->size() : 0; }

    test_clips::temporary_directory m_resources;
    bool m_sounds_on = true;
};

TEST_F(sound_player, effects_overlap_and_leave_at_the_first_tick_after_they_end)
{
    EXPECT_FALSE(sounds::effects()); // nothing until first use
    // A tick with no list yet must be harmless.
    sounds::tick();
    sounds::play(sound_name::button_click);
    sounds::play(sound_name::button_click);
    ASSERT_EQ(effect_count(), 2u);
    EXPECT_EQ(engine::audio::playing_count(), 2u);
    const auto& first = *sounds::effects()->at(0).m_source;
    EXPECT_FALSE(first.loop());
    EXPECT_EQ(first.get_clip()->name(), "sounds/button_click");
    EXPECT_EQ(sounds::effects()->at(0).m_group, group::default_group);

    // The clips last 0.5 seconds: at 0.4 the tick keeps both, and 0.2 more brings them to 0.6,
    // past their end.
    engine::audio::advance(0.4);
    sounds::tick();
    EXPECT_EQ(effect_count(), 2u);
    engine::audio::advance(0.2);
    EXPECT_EQ(effect_count(), 2u); // ended, but still listed until the tick
    sounds::tick();
    // Once made, the list stays, even when its last effect has left it.
    ASSERT_TRUE(sounds::effects());
    EXPECT_TRUE(sounds::effects()->empty());
}

TEST_F(sound_player, an_ogg_effect_without_a_sound_device_is_timed_and_not_decoded)
{
    sounds::play_sound("sounds/scenario/background/past_0", group::scenario_ambient);
    ASSERT_EQ(effect_count(), 1u);
    const auto& played = *sounds::effects()->at(0).m_source;
    // No samples means that nothing was decoded, yet the backend still knows the length: the
    // source plays at 1.9 seconds and has ended at 2.1.
    EXPECT_TRUE(played.get_clip()->samples().empty());
    engine::audio::advance(1.9);
    EXPECT_TRUE(played.is_playing());
    engine::audio::advance(0.2);
    sounds::tick();
    EXPECT_EQ(effect_count(), 0u) << "it ends after its two seconds";
}

TEST_F(sound_player, remove_group_stops_the_background_and_keeps_the_click)
{
    sounds::play_sound("sounds/scenario/background/past_0", group::scenario_ambient);
    // Halfway through its two seconds the background is still playing, so its disappearance below
    // comes from remove_group and not from its own end.
    engine::audio::advance(1.0);
    sounds::play(sound_name::button_click);
    sounds::remove_group(group::scenario_ambient);
    ASSERT_EQ(effect_count(), 1u);
    EXPECT_EQ(sounds::effects()->at(0).m_group, group::default_group);
    EXPECT_TRUE(sounds::effects()->at(0).m_source->is_playing());
    EXPECT_EQ(engine::audio::playing_count(), 1u);
}

TEST_F(sound_player, the_switch_is_asked_for_every_effect_and_playing_ones_finish)
{
    int asked = 0;
    // This replaces the fixture's callback with one that also counts the questions. It refers to a
    // local variable, so it may be called only while this test runs.
    sounds::set_use_sounds([&] {
        ++asked;
        return m_sounds_on;
    });
    sounds::play(sound_name::point_appeared);
    EXPECT_GT(asked, 0);
    m_sounds_on = false;
    const int before = asked;
    sounds::play(sound_name::point_gathered);
    sounds::play_sound("sounds/scenario/background/past_0", group::scenario_ambient);
    sounds::play_sound(sounds::get_clip_by_name(sound_name::story_buy), group::default_group);
    // Three requests are made while the switch is off, one through each way of playing: by name,
    // by path and by clip. At least one question for each is required; the exact number is left
    // open.
    EXPECT_GE(asked, before + 3);
    ASSERT_EQ(effect_count(), 1u);
    EXPECT_TRUE(sounds::effects()->at(0).m_source->is_playing());

    sounds::set_use_sounds(nullptr); // no application to ask: silent
    // With the flag back on, the silence can come only from the absent callback.
    m_sounds_on = true;
    sounds::play(sound_name::point_gathered);
    EXPECT_EQ(effect_count(), 1u);
}

TEST_F(sound_player, missing_clips_and_names_outside_the_table_play_nothing)
{
    // The file exists but holds no valid audio, which is a different failure from the absent file
    // tried below. The cache is emptied so that the clip is read from the new contents.
    m_resources.write("sounds/story_buy.wav", "not a wav");
    engine::audio::clear_clip_cache();
    sounds::play(sound_name::story_buy);
    sounds::play(sound_name(10));
    sounds::play(sound_name(-1));
    sounds::play_sound("sounds/scenario/T1B1", group::default_group);
    sounds::play_sound("../outside", group::default_group);
    EXPECT_EQ(effect_count(), 0u);
    // A name outside the table gives a null clip, while the last name inside it still gives a real
    // one.
    EXPECT_FALSE(sounds::get_clip_by_name(sound_name(10)));
    EXPECT_TRUE(sounds::get_clip_by_name(sound_name::sound_achievement));
    EXPECT_EQ(engine::audio::playing_count(), 0u);
}

TEST_F(sound_player, music_loops_on_one_source_and_restarts_when_asked_again)
{
    sounds::play_ambient_music(music_name::menu);
    const engine::audio::source* music = sounds::music();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->get_clip()->name(), "music/ambient_menu");
    EXPECT_EQ(music->volume(), 1.0f);
    engine::audio::advance(2.5); // past the end of a one-second track: it loops
    EXPECT_TRUE(music->is_playing());
    // Two full rounds of the one-second track take 2.0 of the 2.5 seconds, which leaves the
    // position at 0.5.
    EXPECT_NEAR(music->time(), 0.5, 0.01);

    sounds::play_ambient_music(music_name::menu);
    EXPECT_EQ(sounds::music(), music); // the same source
    EXPECT_EQ(music->time(), 0.0);
    EXPECT_TRUE(music->is_playing());

    sounds::play_ambient_music(music_name::game);
    EXPECT_EQ(music->get_clip()->name(), "music/ambient_game");
    // A count of one shows that the new track took the place of the old one instead of playing
    // over it.
    EXPECT_EQ(engine::audio::playing_count(), 1u);
}

TEST_F(sound_player, an_ogg_track_streams_so_starting_and_switching_decode_nothing)
{
    // Both files now exist under the same name. The length tells which was chosen: 20 seconds for
    // the .ogg, 1.5 for the .wav.
    m_resources.write("music/ambient_game.ogg", test_clips::ogg_bytes(20.0)); // found before the .wav
    engine::audio::clear_clip_cache();
    sounds::play_ambient_music(music_name::menu);
    const engine::audio::clip_ptr menu = sounds::music()->get_clip();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->is_streamed());
    EXPECT_TRUE(menu->samples().empty());
    EXPECT_NEAR(menu->duration(), 1.0, 0.01);
    EXPECT_TRUE(sounds::music()->is_playing());

    sounds::play_ambient_music(music_name::game);
    ASSERT_TRUE(sounds::music()->get_clip());
    EXPECT_TRUE(sounds::music()->get_clip()->samples().empty());
    EXPECT_NEAR(sounds::music()->get_clip()->duration(), 20.0, 0.01);
    sounds::play_ambient_music(music_name::menu);
    // Compares the clip pointers: coming back to the menu track must give the very same clip, not
    // an equal one read again.
    EXPECT_EQ(sounds::music()->get_clip(), menu) << "a track's bytes are read once a run";
    EXPECT_EQ(engine::audio::playing_count(), 1u);
}

TEST_F(sound_player, music_started_before_the_device_opened_starts_again_on_it)
{
    sounds::play_ambient_music(music_name::menu);
    ASSERT_TRUE(sounds::music()->is_playing());
    engine::audio::open(engine::audio::backend_kind::null); // a new backend: its sources stopped
    EXPECT_FALSE(sounds::music()->is_playing());
    // The player still holds its source and track after the backend is replaced, so the restart
    // needs no track name.
    sounds::restart_music();
    EXPECT_TRUE(sounds::music()->is_playing());
    EXPECT_TRUE(sounds::music()->loop());
    sounds::stop_ambient_music();
    sounds::restart_music(); // no track: nothing to start
    EXPECT_EQ(engine::audio::playing_count(), 0u);
}

TEST_F(sound_player, a_missing_or_unknown_track_leaves_the_source_silent)
{
    // One name is valid but has no file, the other lies outside the known tracks. The menu track
    // is started before each, so the silence shows that the old track was dropped and did not play
    // on.
    for (music_name name : {music_name::intro, music_name(3)}) {
        sounds::play_ambient_music(music_name::menu);
        sounds::play_ambient_music(name);
        ASSERT_TRUE(sounds::music());
        EXPECT_FALSE(sounds::music()->get_clip());
        EXPECT_FALSE(sounds::music()->is_playing());
        EXPECT_EQ(engine::audio::playing_count(), 0u);
    }
}

TEST_F(sound_player, music_volume_follows_the_switch_and_remembers_while_off)
{
    sounds::set_ambient_music_volume(0.5f); // no source: not remembered
    sounds::enable_music(true);
    EXPECT_FALSE(sounds::music());
    // The 0.5 set above was dropped, so the volume is still the default of 1.
    EXPECT_EQ(sounds::ambient_volume(), 1.0f);

    sounds::play_ambient_music(music_name::menu);
    sounds::enable_music(false);
    EXPECT_EQ(sounds::music()->volume(), 0.0f);
    // While music is off the new volume is only stored: the source stays at 0, and switching music
    // on applies 0.3.
    sounds::set_ambient_music_volume(0.3f); // the menu window opens over muted music
    EXPECT_EQ(sounds::music()->volume(), 0.0f);
    sounds::enable_music(true);
    EXPECT_FLOAT_EQ(sounds::music()->volume(), 0.3f);
    sounds::set_ambient_music_volume(1.0f); // music on: at once
    EXPECT_FLOAT_EQ(sounds::music()->volume(), 1.0f);

    // A muted track stays muted across a change of track; the source keeps its volume.
    sounds::enable_music(false);
    sounds::play_ambient_music(music_name::game);
    EXPECT_EQ(sounds::music()->volume(), 0.0f);
    EXPECT_TRUE(sounds::music()->is_playing());
}

TEST_F(sound_player, stopping_music_destroys_the_source_and_the_next_starts_at_full_volume)
{
    sounds::play_ambient_music(music_name::menu);
    sounds::enable_music(false);
    sounds::stop_ambient_music();
    EXPECT_FALSE(sounds::music());
    EXPECT_EQ(engine::audio::playing_count(), 0u);
    // Had this call been remembered, the next track would start muted and the last check would
    // read 0.
    sounds::enable_music(false); // ignored with no source
    sounds::play_ambient_music(music_name::menu);
    EXPECT_EQ(sounds::music()->volume(), 1.0f);
}

TEST_F(sound_player, the_end_of_a_game_clears_the_background_and_plays_victory)
{
    sounds::play_ambient_music(music_name::game);
    sounds::play_sound("sounds/scenario/background/past_0", group::scenario_ambient);
    sounds::play(sound_name::point_gathered);
    sounds::remove_group(group::scenario_ambient);
    sounds::stop_ambient_music();
    sounds::play(sound_name::sound_victory);
    // The gathered point is in the default group, so it survives the removal and is joined by the
    // victory sound. The playing count is also 2, which shows that neither music nor background is
    // left.
    ASSERT_EQ(effect_count(), 2u);
    EXPECT_EQ(sounds::effects()->back().m_source->get_clip()->name(), "sounds/sound_victory");
    EXPECT_EQ(engine::audio::playing_count(), 2u);
}

} // namespace

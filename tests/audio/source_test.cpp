// Sources on the null backend (exact positions) and on SDL2_mixer with the dummy driver.
#include "audio/generated_clips.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/source.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using namespace engine::audio;

namespace {

// Plays sources on two backends and checks their position, volume, looping and the number of
// playing voices. On the null backend the clock moves when a test calls advance, so times can be
// compared almost exactly. On the mixer with SDL's dummy driver sound runs in real time, so those
// tests poll until a clip has ended. The open backend is shared by the whole process: a test opens
// it before playing and closes it at the end, and playing_count covers all its sources. A
// driver_environment must exist before open, because it picks the driver that SDL will start.
clip_ptr tone_clip(double seconds)
{
    return decode_wav("tone", test_clips::wav_bytes(seconds));
}

class null_sources : public testing::Test {
protected:
    // open returns the backend it really opened; a failed ASSERT in SetUp makes googletest skip
    // the test body.
    void SetUp() override { ASSERT_EQ(open(backend_kind::null), backend_kind::null); }
    void TearDown() override { close(); }
};

TEST_F(null_sources, a_one_shot_plays_until_its_clip_ends)
{
    source s;
    EXPECT_EQ(s.volume(), 1.0f);
    s.play(); // no clip: nothing
    EXPECT_FALSE(s.is_playing());
    s.set_clip(tone_clip(0.5));
    s.play();
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(playing_count(), 1u);
    advance(0.3);
    EXPECT_NEAR(s.time(), 0.3, 1e-9);
    EXPECT_TRUE(s.is_playing());
    // The two steps add up to 0.6 s, past the 0.5 s clip, so the source stops and its time goes
    // back to 0 instead of staying at the end.
    advance(0.3);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(playing_count(), 0u);
}

TEST_F(null_sources, a_loop_wraps_and_play_restarts_from_the_beginning)
{
    source s;
    s.set_clip(tone_clip(0.5));
    s.set_loop(true);
    s.play();
    // 1.2 s is two whole passes of the 0.5 s clip and 0.2 s of the third.
    advance(1.2);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    // Playing a source that already plays rewinds its one voice; a second voice would make the
    // count 2.
    s.play();
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(playing_count(), 1u);
}

TEST_F(null_sources, volume_is_clamped_and_kept_and_a_new_clip_stops)
{
    source s;
    s.set_clip(tone_clip(0.5));
    s.play();
    // Volumes are held to 0..1: -1 becomes 0 and 7 becomes 1, and changing them must not interrupt
    // the sound.
    for (auto [given, kept] : std::vector<std::pair<float, float>>{{0.3f, 0.3f}, {-1.0f, 0.0f}, {7.0f, 1.0f}}) {
        s.set_volume(given);
        EXPECT_EQ(s.volume(), kept);
    }
    EXPECT_TRUE(s.is_playing());
    s.set_clip(tone_clip(0.5));
    EXPECT_FALSE(s.is_playing());
}

TEST_F(null_sources, destroying_or_closing_stops_playback)
{
    // Held by pointer so that it can be destroyed in mid-play while the other source lives on.
    auto first = std::make_unique<source>();
    source second;
    first->set_clip(tone_clip(1));
    second.set_clip(tone_clip(1));
    first->play();
    second.play();
    EXPECT_EQ(playing_count(), 2u);
    first.reset();
    EXPECT_EQ(playing_count(), 1u);
    // Opening again without close starts a fresh backend, so the source must notice that the voice
    // it held is gone.
    open(backend_kind::null);
    EXPECT_FALSE(second.is_playing());
    second.stop(); // a voice of the old backend is simply gone
    second.play();
    EXPECT_TRUE(second.is_playing());
}

// SDL reads SDL_AUDIODRIVER when the audio subsystem starts, so each case sets it first.
class driver_environment {
public:
    explicit driver_environment(const char* driver)
    {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~driver_environment()
    {
        if (m_old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    }

private:
    // Empty when there was no earlier value; the destructor then removes the variable instead of
    // setting it.
    std::string m_old;
};

TEST(mixer_sources, no_device_falls_back_to_null_with_one_warning)
{
    driver_environment driver("no_such_driver");
    // Starts capturing before open, which is where the warning is written.
    test_clips::captured_log log;
    EXPECT_EQ(open(backend_kind::automatic), backend_kind::null);
    EXPECT_EQ(backend_name(), "null");
    EXPECT_EQ(log.count("warning: "), 1u) << log.text();
    EXPECT_EQ(log.count("warning: audio: no sound device"), 1u);
    source s; // and sound still "plays" for whoever checks
    s.set_clip(tone_clip(0.2));
    s.play();
    EXPECT_TRUE(s.is_playing());
    close();
}

TEST(mixer_sources, the_dummy_device_plays_stops_and_grows_its_channels)
{
    driver_environment driver("dummy");
    ASSERT_EQ(open(backend_kind::mixer), backend_kind::mixer);
    EXPECT_EQ(backend_name(), "mixer");
    const clip_ptr tone = tone_clip(0.05);
    const clip_ptr long_tone = tone_clip(30);

    std::vector<std::unique_ptr<source>> many;
    // SDL2_mixer starts with 8 channels, so 40 sources at once play only if more are allocated.
    // The 30 s tone keeps them all busy during the checks.
    for (int i = 0; i < 40; ++i) {
        many.push_back(std::make_unique<source>());
        many.back()->set_clip(long_tone);
        many.back()->set_volume(0.5f);
        many.back()->play();
    }
    for (const auto& s : many) EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(playing_count(), 40u);
    many[3]->stop();
    many[5].reset();
    EXPECT_FALSE(many[3]->is_playing());
    // One of the 40 was stopped and one destroyed, which leaves 38.
    EXPECT_EQ(playing_count(), 38u);
    many.clear();
    EXPECT_EQ(playing_count(), 0u);

    source short_one;
    short_one.set_clip(tone);
    short_one.play();
    EXPECT_TRUE(short_one.is_playing());
    // The dummy driver consumes audio in real time; wait for the 50 ms tone to run out.
    for (int i = 0; i < 500 && short_one.is_playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 500 sleeps of 10 ms, about 5 s, so a tone that never ends fails here
    // instead of hanging the run.
    EXPECT_FALSE(short_one.is_playing());
    EXPECT_EQ(playing_count(), 0u);
    close();
    EXPECT_EQ(backend_name(), "null");
}

TEST(mixer_sources, a_streamed_track_plays_on_the_music_stream_and_the_next_one_replaces_it)
{
    driver_environment driver("dummy");
    ASSERT_EQ(open(backend_kind::mixer), backend_kind::mixer);
    const std::string long_bytes = test_clips::ogg_bytes(5.0), short_bytes = test_clips::ogg_bytes(0.1);
    const auto long_track = std::make_shared<const clip>("long", long_bytes, ogg_duration("long", long_bytes));
    const auto short_track = std::make_shared<const clip>("short", short_bytes, ogg_duration("short", short_bytes));
    source effect, first, second;
    effect.set_clip(tone_clip(5));
    effect.play();
    first.set_clip(long_track);
    // A looping track never ends by itself, so when it stops below, the second track must have
    // replaced it.
    first.set_loop(true);
    first.play();
    EXPECT_TRUE(first.is_playing());
    EXPECT_EQ(playing_count(), 2u);
    second.set_clip(short_track);
    second.set_volume(0.3f);
    second.play();
    EXPECT_FALSE(first.is_playing()) << "one music stream: the new track ends the old";
    EXPECT_TRUE(second.is_playing());
    EXPECT_TRUE(effect.is_playing()) << "effects play beside the stream";
    // A track that does not loop ends with its stream.
    for (int i = 0; i < 500 && second.is_playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(second.is_playing());
    // The one still playing is the 5 s effect.
    EXPECT_EQ(playing_count(), 1u);
    close();
}

TEST(mixer_sources, an_effect_is_decoded_for_a_sound_device_and_only_timed_without_one)
{
    test_clips::temporary_directory resources;
    resources.write("sounds/chime.ogg", test_clips::ogg_bytes(0.4));
    resources.write("sounds/beep.wav", test_clips::wav_bytes(0.2));
    engine::res::set_root(resources.path());
    // Clips cached by earlier tests must not answer for the files written here.
    clear_clip_cache();

    ASSERT_EQ(open(backend_kind::null), backend_kind::null);
    const clip_ptr timed = load_effect("sounds/chime");
    ASSERT_TRUE(timed);
    EXPECT_TRUE(timed->samples().empty()) << "nothing decoded for the null backend";
    EXPECT_NEAR(timed->duration(), 0.4, 0.01);
    source s;
    s.set_clip(timed);
    s.play();
    // 0.35 s is short of the 0.4 s clip; the next step reaches 0.45 s, past its end even with the
    // 0.01 s tolerance.
    advance(0.35);
    EXPECT_TRUE(s.is_playing());
    advance(0.1);
    EXPECT_FALSE(s.is_playing()) << "it ends when its length has played";
    const clip_ptr wav = load_effect("sounds/beep");
    ASSERT_TRUE(wav);
    EXPECT_NEAR(wav->duration(), 0.2, 0.01);
    EXPECT_FALSE(load_effect("sounds/absent"));

    driver_environment driver("dummy");
    ASSERT_EQ(open(backend_kind::mixer), backend_kind::mixer);
    // The same name was loaded without samples under the null backend; that clip must not be
    // handed out again now.
    const clip_ptr heard = load_effect("sounds/chime");
    ASSERT_TRUE(heard);
    EXPECT_FALSE(heard->is_streamed()) << "an effect plays beside the music stream, decoded";
    // Samples are counted over all channels, so dividing by the channels and then by the rate
    // gives seconds.
    EXPECT_NEAR(double(heard->samples().size()) / output_channels / output_rate, 0.4, 0.01);
    close();
    clear_clip_cache();
}

} // namespace

// Clip decoding, conversion to the output format and loading by resource path.
#include "audio/generated_clips.hpp"
#include "engine/audio/clip.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

using namespace engine::audio;

namespace {

// Checks decoding first on bytes in memory, then loading by resource path. The parameterized test
// turns generated tones into clips with both decoders, and the error tests feed the decoders
// damaged or cut bytes. The loading tests write the same kind of tones under a temporary resources
// root and go through load_clip, load_stream and preload_clip. Loaded clips are cached across
// calls, so the cache is cleared before and after each of those tests. A case's label is also its
// test name and may hold only letters, digits and underscores.
struct decode_case {
    const char* label;
    bool ogg;
    double seconds;
    int rate;
    int channels;
};

// GoogleTest wants one fixture class per suite, so plain TEST cases cannot share this suite's
// name; the error tests use clip_decoding_errors.
class clip_decoding : public testing::TestWithParam<decode_case> {};

TEST_P(clip_decoding, gives_stereo_at_the_output_rate_with_the_same_length)
{
    const decode_case& c = GetParam();
    const std::string bytes = c.ogg ? test_clips::ogg_bytes(c.seconds, c.rate, c.channels)
                                    : test_clips::wav_bytes(c.seconds, c.rate, c.channels);
    const clip_ptr result = c.ogg ? decode_ogg(c.label, bytes) : decode_wav(c.label, bytes);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name(), c.label);
    // A whole number of output frames: mono input has to be spread over both channels, with no odd
    // sample left at the end.
    EXPECT_EQ(result->samples().size() % output_channels, 0u);
    EXPECT_NEAR(result->duration(), c.seconds, 0.01);
    // The tone survives: a silent or garbled conversion would have no loud samples.
    int loudest = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (std::int16_t s : result->samples()) loudest = std::max(loudest, std::abs(int(s)));
    // The tone peaks at half of full scale, about 16383. The limits leave room for Vorbis loss and
    // resampling, but adding two channels together would give about 32766 and fail.
    EXPECT_GT(loudest, 12000);
    EXPECT_LT(loudest, 20000);
    // What a streamed track reads from the headers alone.
    if (c.ogg) {
        EXPECT_NEAR(ogg_duration(c.label, bytes), result->duration(), 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(formats, clip_decoding,
                         testing::Values(decode_case{"wav_mono_22k", false, 0.25, 22050, 1},
                                         decode_case{"wav_stereo_44k", false, 0.5, 44100, 2},
                                         decode_case{"wav_mono_48k", false, 0.1, 48000, 1},
                                         decode_case{"ogg_stereo_44k", true, 0.5, 44100, 2},
                                         decode_case{"ogg_mono_22k", true, 0.3, 22050, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(clip_decoding_errors, damaged_bytes_raise_clip_error_naming_the_clip)
{
    const std::string ogg = test_clips::ogg_bytes(0.5);
    const std::string wav = test_clips::wav_bytes(0.5);
    std::string noisy(4096, '\0');
    // A fixed scramble of the index, so the noise is the same on every run. Its first byte is 0,
    // so it can start with neither "OggS" nor "RIFF".
    for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i] = char((i * 2654435761u) >> 13);
    std::string wav_bad_rate = wav;
    // Bytes 24 to 27 hold the sample rate: 12 bytes of RIFF header, 8 of chunk header, then 2 each
    // for format and channel count.
    wav_bad_rate[24] = wav_bad_rate[25] = wav_bad_rate[26] = wav_bad_rate[27] = 0; // 0 Hz

    // Both decoders get each input, so each also meets the other's format. The 40 bytes of Ogg end
    // inside the first page, and the 30 bytes of WAV end inside the format chunk.
    for (const std::string& bytes : {std::string(), noisy, ogg.substr(0, 40), wav.substr(0, 30), wav_bad_rate}) {
        try {
            decode_ogg("sounds/damaged", bytes);
            ADD_FAILURE() << "ogg decoder accepted " << bytes.size() << " bytes";
        } catch (const clip_error& error) {
            EXPECT_NE(std::string(error.what()).find("sounds/damaged"), std::string::npos);
        }
        EXPECT_THROW(decode_wav("sounds/damaged", bytes), clip_error) << bytes.size() << " bytes";
    }
}

TEST(clip_decoding_errors, an_ogg_length_that_cannot_be_read_raises_clip_error)
{
    const std::string ogg = test_clips::ogg_bytes(0.5);
    std::string noisy(4096, '\0');
    for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i] = char((i * 2654435761u) >> 13);
    for (const std::string& bytes : {std::string(), noisy, ogg.substr(0, 40)})
        EXPECT_THROW(ogg_duration("music/damaged", bytes), clip_error) << bytes.size() << " bytes";
}

TEST(clip_decoding_errors, a_cut_ogg_keeps_what_was_whole)
{
    const std::string ogg = test_clips::ogg_bytes(3.0);
    // Cut in the middle of the last page, so every page before it is whole.
    const std::size_t last_page = ogg.rfind("OggS");
    const clip_ptr cut = decode_ogg("cut", ogg.substr(0, last_page + (ogg.size() - last_page) / 2));
    ASSERT_TRUE(cut);
    // The lower limit shows that the whole pages were decoded, the upper one that the cut tail was
    // not made up.
    EXPECT_GT(cut->duration(), 0.5);
    EXPECT_LT(cut->duration(), 2.9);
}

class clip_loading : public testing::Test {
protected:
    void SetUp() override
    {
        // The two "both" files differ in length, 0.3 against 0.1 seconds, so the duration tells
        // which one was loaded. The broken file starts like an Ogg page and then stops.
        m_resources.write("sounds/beep.wav", test_clips::wav_bytes(0.2));
        m_resources.write("sounds/tune.ogg", test_clips::ogg_bytes(0.2));
        m_resources.write("sounds/both.ogg", test_clips::ogg_bytes(0.3));
        m_resources.write("sounds/both.wav", test_clips::wav_bytes(0.1));
        m_resources.write("sounds/broken.ogg", "OggS but nothing else");
        engine::res::set_root(m_resources.path());
        // The tests reuse the same paths under different roots, so a clip cached earlier could
        // otherwise stand in for the new file.
        clear_clip_cache();
    }
    void TearDown() override { clear_clip_cache(); }

    test_clips::temporary_directory m_resources;
};

TEST_F(clip_loading, finds_ogg_before_wav_and_caches)
{
    const clip_ptr beep = load_clip("sounds/beep");
    ASSERT_TRUE(beep);
    EXPECT_NEAR(beep->duration(), 0.2, 0.01);
    // The pointers are compared: a second load must return the same clip, not an equal one decoded
    // again.
    EXPECT_EQ(load_clip("sounds/beep"), beep);
    ASSERT_TRUE(load_clip("sounds/tune"));
    ASSERT_TRUE(load_clip("sounds/both"));
    EXPECT_NEAR(load_clip("sounds/both")->duration(), 0.3, 0.01);
}

TEST_F(clip_loading, missing_damaged_and_unsafe_paths_give_none_with_one_warning_each)
{
    test_clips::captured_log log;
    // Each path is asked for twice, yet five warnings are expected and not ten: a failed path has
    // to be remembered.
    for (const char* path : {"sounds/absent", "sounds/broken", "../sounds/beep", "/etc/passwd", ""}) {
        EXPECT_FALSE(load_clip(path)) << path;
        EXPECT_FALSE(load_clip(path)) << path;
    }
    EXPECT_EQ(log.count("warning: audio: "), 5u) << log.text();
    EXPECT_EQ(log.count("missing resource: sounds/absent"), 1u);
    EXPECT_EQ(log.count("sounds/broken: not an Ogg Vorbis stream"), 1u);
}

TEST_F(clip_loading, music_streams_from_ogg_and_falls_back_to_a_decoded_wav)
{
    test_clips::captured_log log;
    const clip_ptr tune = load_stream("sounds/tune");
    ASSERT_TRUE(tune);
    EXPECT_TRUE(tune->is_streamed());
    EXPECT_TRUE(tune->samples().empty());
    EXPECT_NEAR(tune->duration(), 0.2, 0.01);
    EXPECT_EQ(load_stream("sounds/tune"), tune);

    // There is no beep.ogg, so the WAV is decoded whole and its samples are in memory, unlike
    // those of the streamed tune.
    const clip_ptr beep = load_stream("sounds/beep");
    ASSERT_TRUE(beep);
    EXPECT_FALSE(beep->is_streamed());
    EXPECT_FALSE(beep->samples().empty());

    for (const char* path : {"sounds/absent", "sounds/broken", "../sounds/tune"}) {
        EXPECT_FALSE(load_stream(path)) << path;
        EXPECT_FALSE(load_stream(path)) << path;
    }
    EXPECT_EQ(log.count("warning: audio: "), 3u) << log.text();
}

TEST_F(clip_loading, a_preloaded_clip_is_the_one_later_loads_get_and_stays)
{
    m_resources.write("music/long.ogg", test_clips::ogg_bytes(8.0)); // over the always-kept size
    // A weak pointer does not keep the clip alive. The returned owner is gone at the end of this
    // statement, so the clip survives only if the cache itself holds it.
    std::weak_ptr<const clip> first = load_clip("music/long");
    EXPECT_TRUE(first.expired()); // nobody holds it: not kept

    preload_clip("music/long");
    preload_clip("music/long");                                    // a second preload of the same path is nothing
    std::weak_ptr<const clip> preloaded = load_clip("music/long"); // waits for the worker if need be
    EXPECT_FALSE(preloaded.expired());                             // kept for the run
    EXPECT_NEAR(preloaded.lock()->duration(), 8.0, 0.01);
    EXPECT_EQ(load_clip("music/long"), preloaded.lock());
    // A clip a source already holds is kept as it is, not decoded again.
    const clip_ptr held = load_clip("sounds/tune");
    preload_clip("sounds/tune");
    EXPECT_EQ(load_clip("sounds/tune"), held);
}

TEST_F(clip_loading, a_preload_of_a_missing_clip_warns_once_and_gives_none)
{
    test_clips::captured_log log;
    preload_clip("music/absent");
    // Waits until the worker is done with the path, so the failed preload itself comes before the
    // loads that follow.
    wait_for_preloads();
    EXPECT_FALSE(load_clip("music/absent"));
    preload_clip("music/absent");
    EXPECT_FALSE(load_clip("music/absent"));
    EXPECT_EQ(log.count("missing resource: music/absent"), 1u) << log.text();
}

} // namespace

// The synthesiser: pitch names, the score notation and its errors, seamless loops, Vorbis files,
// and that the catalogue makes every sound the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "synth/audio_io.hpp"
#include "synth/score.hpp"
#include "synth/sounds.hpp"

namespace {

// Checks the synthesiser from its smallest part to its whole output: pitch names, score parsing
// and its error positions, rendering, file round trips, and finally the catalogue. The catalogue
// tests build the real sounds from the score directory and judge them through measured figures,
// such as peak, tail and energy shares, or through loudness envelopes compared pair by pair. They
// split the catalogue by the loop flag and the word "background" in the path, so one-shot effects
// and long-playing sounds get different limits.
TEST(Pitch, NamesMapToMidiNumbers)
{
    // Numbers follow 12 * (octave + 1) + semitone above C: Bb2 is 12 * 3 + 10 = 46, and B-1 is 12
    // * 0 + 11 = 11, which also covers a negative octave.
    const std::pair<const char*, float> cases[] = {{"A4", 69}, {"C4", 60}, {"C#3", 49}, {"Bb2", 46},
                                                   {"E1", 28}, {"A0", 21}, {"B-1", 11}};
    for (const auto& [name, midi] : cases) EXPECT_EQ(synth::parse_pitch(name), midi) << name;
    // Each breaks one rule: an unknown letter, a missing octave, a lower-case letter or a second
    // octave digit.
    for (const char* bad : {"H2", "C", "C#", "c4", "C44", "A#"})
        EXPECT_THROW(synth::parse_pitch(bad), synth::score_error) << bad;
}

const char* header = "tempo 120\nsteps 2\ntrack p pad loose=6 pan=-0.5\ntrack k kick\n";

TEST(Score, ReadsPatternsHoldsChordsAndTheSong)
{
    const auto s = synth::parse_score(std::string(header) +
                                          "pattern A # the verse\np: A3+C4 - - . | E4! . . .\nk: x . X o | . . . .\n"
                                          "pattern B\np: A2 - F#2 -\nsong A B\nsong A\n",
                                      "t.score");
    EXPECT_FLOAT_EQ(s.tracks[0].loose, 6);
    EXPECT_FLOAT_EQ(s.tracks[0].pan, -0.5f);
    // Eight steps, because the bar sign "|" takes no time.
    EXPECT_EQ(s.pattern_steps.at("A"), 8);
    EXPECT_EQ(s.pattern_steps.at("B"), 4);
    // The second song line adds to the first instead of replacing it, giving 8 + 4 + 8 = 20 steps.
    EXPECT_EQ(s.song, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(s.total_steps(), 20);
    // At 120 beats a minute and 2 steps a beat, a step lasts 60 / 120 / 2 = 0.25 s.
    EXPECT_DOUBLE_EQ(s.seconds(), 20 * 0.25);
    const auto& p = s.patterns.at("A").at("p");
    ASSERT_EQ(p.size(), 2u);
    // A chord is one note with two pitches, so the track has two entries, not three. Its length of
    // 3 is the starting step plus two holds.
    EXPECT_EQ(p[0].midi, (std::vector<float>{57, 60}));
    EXPECT_EQ(p[0].length, 3);
    EXPECT_EQ(p[1].step, 4);
    EXPECT_FLOAT_EQ(p[1].velocity, 1.0f);
    const auto& k = s.patterns.at("A").at("k");
    ASSERT_EQ(k.size(), 3u);
    EXPECT_FLOAT_EQ(k[1].velocity, 1.0f);
    EXPECT_FLOAT_EQ(k[2].velocity, 0.45f);
    const auto& b = s.patterns.at("B").at("p");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].midi, (std::vector<float>{42})); // F#2: a sharp, not a comment
}

TEST(Score, NamesTheLineOfEveryMistake)
{
    const std::pair<const char*, const char*> cases[] = {
        {"pattern A\np: A3 - .\nk: x . . .\nsong A\n", "t.score:8:"}, // tracks of different lengths (found at the song)
        {"pattern A\np: - A3\nsong A\n", "t.score:6:"},               // a hold with nothing before it
        {"track q drum\n", "t.score:5:"},                             // unknown instrument
        {"pattern A\nz: x\n", "t.score:6:"},                          // unknown track
        {"pattern A\np: A3\nsong A C\n", "t.score:7:"},               // unknown pattern
        {"pattern A\np: Q3\n", "t.score:6:"},                         // bad pitch
        {"tempo fast\n", "t.score:5:"},                               // bad number
        {"pattern A\np: A3\n", "t.score:6:"},                         // no song
    };
    for (const auto& [body, where] : cases) {
        // The message itself must be read for the file and line, so a plain check that something
        // is thrown would not be enough.
        try {
            synth::parse_score(std::string(header) + body, "t.score");
            ADD_FAILURE() << "accepted: " << body;
        } catch (const synth::score_error& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

TEST(Score, ALoopFoldsItsTailSoTheEndFlowsIntoTheStart)
{
    // A pad that starts on the last beat rings across the end of the loop.
    const std::string text = "tempo 120\nsteps 1\nspace wet=0.3\ntrack p pad vol=1 space=0.5\n"
                             "pattern A\np: A3 - . E3 - - . C4\nsong A\n";
    // Eight steps of half a second make 4 s, and C4 starts at 3.5 s, so its ring has to pass the
    // end.
    auto s = synth::parse_score(text, "loop.score");
    const auto looped = synth::render_score(s, 1);
    // The exact length shows that the tail is folded into the loop and not appended to it.
    EXPECT_EQ(looped.frames(), synth::samples(s.seconds()));
    EXPECT_LT(synth::measure(looped).seam, 3.f);

    // The counterexample: the same score without folding, cut to the same length, must show a much
    // worse seam. Without it, a seam measure that is always low would pass.
    s.loop = false;
    auto cut = synth::render_score(s, 1);
    cut.resize(looped.frames());
    EXPECT_GT(synth::measure(cut).seam, 3 * synth::measure(looped).seam);

    const auto again = synth::render_score(synth::parse_score(text, "loop.score"), 1);
    EXPECT_EQ(again.l, looped.l); // the same score and seed give the same samples
}

TEST(AudioFiles, VorbisRoundTripKeepsLengthAndShapeAndIsReproducible)
{
    synth::buffer b(synth::samples(0.5));
    for (int i = 0; i < b.frames(); ++i) {
        // The channels differ in pitch and level, so swapping or mixing them would show up in the
        // error below.
        b.l[i] = 0.5f * std::sin(synth::two_pi * 440.f * i / synth::rate);
        b.r[i] = 0.3f * std::sin(synth::two_pi * 660.f * i / synth::rate);
    }
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("synth_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto a = (dir / "a.ogg").string(), c = (dir / "c.ogg").string(), w = (dir / "w.wav").string();
    synth::write_ogg(a, b, 2, 0.3f);
    synth::write_ogg(c, b, 2, 0.3f);
    auto bytes = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Byte equality fails if anything random or time-based, such as a varying Ogg stream serial
    // number, gets into the file.
    EXPECT_EQ(bytes(a), bytes(c));
    const auto back = synth::read_audio(a);
    ASSERT_EQ(back.frames(), b.frames());
    double err = 0;
    for (int i = 0; i < b.frames(); ++i) err += std::pow(back.l[i] - b.l[i], 2) + std::pow(back.r[i] - b.r[i], 2);
    // The root mean square error over both channels, hence 2 * frames; Vorbis is lossy, so the
    // samples can't be compared exactly.
    EXPECT_LT(std::sqrt(err / (2 * b.frames())), 0.02);

    synth::write_wav(w, b, 1);
    const auto mono = synth::read_audio(w);
    ASSERT_EQ(mono.frames(), b.frames());
    // Writing one channel averages left and right. The tolerance is two steps of a 1/32768 scale.
    EXPECT_NEAR(mono.l[100], (b.l[100] + b.r[100]) / 2, 1.0 / 16384);
    EXPECT_EQ(mono.l, mono.r);

    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(dir / "bad.ogg") << "not a sound";
    EXPECT_THROW(synth::read_audio((dir / "bad.ogg").string()), std::runtime_error);
    EXPECT_THROW(synth::read_audio((dir / "x.mp3").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(Catalogue, MakesEverySoundTheGameLoadsOnce)
{
    const auto all = synth::catalogue(ENDFALL_SYNTH_SCORES);
    std::set<std::string> paths;
    for (const auto& s : all) EXPECT_TRUE(paths.insert(s.path).second) << "twice: " << s.path;
    std::vector<std::string> wanted{"sounds/button_click",      "sounds/story_slider",      "sounds/story_buy",
                                    "sounds/story_select",      "sounds/point_appeared",    "sounds/point_gathered",
                                    "sounds/button_back",       "sounds/sound_lose",        "sounds/sound_victory",
                                    "sounds/sound_achievement", "sounds/scenario/R_shield", "music/music2",
                                    "music/ambient_menu",       "music/ambient_game"};
    // Each scenario adds 1 + 6 + 6 paths, which with the 14 above makes 66. Branches count from 1,
    // backgrounds from 0.
    for (int t = 0; t < 4; ++t) {
        const auto& name = synth::scenario_names()[t];
        wanted.push_back("sounds/sound_R_" + name);
        for (int b = 1; b <= 6; ++b)
            wanted.push_back("sounds/scenario/T" + std::to_string(t + 1) + "B" + std::to_string(b));
        for (int i = 0; i < 6; ++i) wanted.push_back("sounds/scenario/background/" + name + "_" + std::to_string(i));
    }
    for (const auto& w : wanted) EXPECT_TRUE(paths.count(w)) << "missing: " << w;
    // With every wanted path already found, equal counts mean the catalogue has no extra ones.
    EXPECT_EQ(paths.size(), wanted.size());
}

TEST(Catalogue, EffectsStartAndEndInSilenceWithoutClipping)
{
    for (const auto& s : synth::catalogue(ENDFALL_SYNTH_SCORES)) {
        if (s.loop || s.path.find("background") != std::string::npos) continue;
        const auto m = synth::measure(s.make());
        EXPECT_LE(m.peak_db, -1.f) << s.path;
        EXPECT_GT(m.rms_db, -45.f) << s.path << " is nearly silent";
        EXPECT_LT(m.tail_db, -40.f) << s.path << " stops with a click";
        EXPECT_LT(m.seconds, 6.f) << s.path;
        EXPECT_LT(m.dc_db, -50.f) << s.path << " carries a DC offset";
    }
}

// The loudness of a sound in 50 ms frames over its first 4.5 s, its loudest frame 1.
std::vector<float> envelope(const synth::buffer& b)
{
    const int frame = synth::samples(0.05f);
    std::vector<float> e(90, 0.f);
    for (size_t k = 0; k < e.size(); ++k) {
        double sum = 0;
        // Frames past the end of the sound stay 0, so a difference in length also shows in the
        // shape.
        for (int i = static_cast<int>(k) * frame; i < std::min(b.frames(), static_cast<int>(k + 1) * frame); ++i)
            sum += b.l[i] * b.l[i] + b.r[i] * b.r[i];
        e[k] = static_cast<float>(std::sqrt(sum / frame));
    }
    const float top = *std::max_element(e.begin(), e.end());
    // Scaling by the loudest frame removes overall volume from the comparison; the floor avoids
    // dividing by zero for a silent buffer.
    for (float& x : e) x /= std::max(top, 1e-9f);
    return e;
}

TEST(Catalogue, EveryBranchClosesWithASoundOfItsOwnShapeOrLength)
{
    struct sting {
        std::string path;
        float seconds;
        std::vector<float> shape;
    };
    std::vector<sting> stings;
    // Searching backwards from position 0 tests for a prefix. The "T" keeps out R_shield and the
    // backgrounds in the same folder.
    for (const auto& s : synth::catalogue(ENDFALL_SYNTH_SCORES))
        if (s.path.rfind("sounds/scenario/T", 0) == 0) {
            const synth::buffer b = s.make();
            stings.push_back({s.path, static_cast<float>(b.frames()) / synth::rate, envelope(b)});
        }
    // Four scenarios of six branches; an empty list would let the pair loop pass without comparing
    // anything.
    ASSERT_EQ(stings.size(), 24u);
    // Two stings are alike when they last about as long and rise and fall the same way.
    for (size_t a = 0; a < stings.size(); ++a)
        for (size_t b = a + 1; b < stings.size(); ++b) {
            float distance = 0;
            for (size_t k = 0; k < stings[a].shape.size(); ++k)
                distance += std::fabs(stings[a].shape[k] - stings[b].shape[k]);
            // The mean gap per frame, from 0 to 1: a single frame that differs fully adds only
            // 1/90, about 0.011, so 0.05 needs a difference spread over several frames.
            distance /= static_cast<float>(stings[a].shape.size());
            const float longer = std::fabs(stings[a].seconds - stings[b].seconds);
            EXPECT_TRUE(longer >= 0.15f || distance >= 0.05f)
                << stings[a].path << " and " << stings[b].path << " sound alike: " << longer << " s apart, shapes "
                << distance << " apart";
        }
}

TEST(Catalogue, MusicAndBackgroundsKeepTheirWeightWhereAPhoneSpeakerPlays)
{
    // A phone's speaker plays little below 250 Hz; what plays for minutes must not live there.
    for (const auto& s : synth::catalogue(ENDFALL_SYNTH_SCORES)) {
        // The reverse of the filter in the effects test, so each catalogue entry is measured by
        // exactly one of the two.
        if (!s.loop && s.path.find("background") == std::string::npos) continue;
        const auto m = synth::measure(s.make());
        EXPECT_LE(m.low, 0.40f) << s.path << ": " << m.low * 100 << " % of its energy below 250 Hz";
        EXPECT_GE(m.mid, 0.40f) << s.path << ": its middle carries only " << m.mid * 100 << " %";
    }
}

} // namespace

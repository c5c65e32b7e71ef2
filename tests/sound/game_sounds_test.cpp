// The game's real sounds and music (made by scripts/content.sh) load and are audible: every name
// the player and its callers use, for every scenario.
#include "engine/audio/clip.hpp"
#include "engine/res/resources.hpp"
#include "sound/sounds.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using endfall::sounds;

namespace {

// Builds the resource paths of the effects that the first test loads, while the second walks the
// three music tracks. The fixture points the engine at the real resources and empties the clip
// cache around each test. Both tests then load every path and check its length, and its loudest
// sample through peak. The list holds 63 paths: 10 from the name table, 7 for each of four
// scenarios, 24 T and B pairs and the shield.
std::vector<std::string> every_game_sound()
{
    std::vector<std::string> paths;
    for (int i = 0; i <= 9; ++i) paths.emplace_back(sounds::sound_path(sounds::sound_name(i)));
    for (const char* scenario : {"nowadays", "mystic", "future", "past"}) {
        paths.push_back(std::string("sounds/sound_R_") + scenario);
        for (int i = 0; i <= 5; ++i)
            paths.push_back(std::string("sounds/scenario/background/") + scenario + "_" + std::to_string(i));
    }
    for (int t = 1; t <= 4; ++t)
        for (int b = 1; b <= 6; ++b) paths.push_back("sounds/scenario/T" + std::to_string(t) + "B" + std::to_string(b));
    paths.emplace_back("sounds/scenario/R_shield");
    return paths;
}

int peak(const engine::audio::clip& c)
{
    // A clip without samples gives 0 and so fails the loudness checks. The samples are widened to
    // int, so -32768 counts as 32768 instead of overflowing.
    int loudest = 0;
    for (std::int16_t s : c.samples()) loudest = std::max(loudest, std::abs(int(s)));
    return loudest;
}

class game_sounds : public testing::Test {
protected:
    void SetUp() override
    {
        const char* resources = std::getenv("ENDFALL_RESOURCES");
        // A fatal failure in SetUp keeps the test body from running, so nothing is loaded from an
        // unset root.
        ASSERT_TRUE(resources) << "ENDFALL_RESOURCES names the real resources (ctest sets it)";
        engine::res::set_root(resources);
        engine::audio::clear_clip_cache();
    }
    void TearDown() override { engine::audio::clear_clip_cache(); }
};

TEST_F(game_sounds, every_effect_loads_and_is_audible)
{
    for (const std::string& path : every_game_sound()) {
        const engine::audio::clip_ptr c = engine::audio::load_clip(path);
        // Stops the test at the first missing clip, since the checks below dereference it; those
        // only record a failure and go on.
        ASSERT_TRUE(c) << path;
        EXPECT_GT(c->duration(), 0.05) << path;
        EXPECT_LT(c->duration(), 20.0) << path;
        EXPECT_GT(peak(*c), 1000) << path;
    }
}

TEST_F(game_sounds, every_track_loads_and_is_long_enough_to_loop)
{
    for (auto name : {sounds::music_name::intro, sounds::music_name::menu, sounds::music_name::game}) {
        const std::string path(sounds::music_path(name));
        const engine::audio::clip_ptr c = engine::audio::load_clip(path);
        ASSERT_TRUE(c) << path;
        EXPECT_GT(c->duration(), 10.0) << path;
        EXPECT_GT(peak(*c), 1000) << path;
    }
}

} // namespace

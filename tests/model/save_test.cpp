// Saved play-throughs: the file round-trips byte for byte, and a continued game plays exactly like
// one that was never saved.
#include "core/serializer.hpp"
#include "engine/device/files.hpp"
#include "engine/device/random.hpp"
#include "model/game_creator.hpp"
#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a game in mid-play, writes it through game_creator, reads it back and compares. The
// checks work on three levels: the bytes of two successive saves, the element names and their
// order in the XML, and the further course of a game that was rebuilt from its file. The shared
// random generator is seeded in the last test, where two runs have to draw the same numbers.
endfall::game_data played_state()
{
    auto g = model_fixture::make_game();
    // Strengths that are easily damaged as text: one needs many significant digits, the other a
    // negative exponent.
    g.add_disaster("T1B1_PANDEMIC", 0.1234567f);
    g.add_disaster("T1B2_CLIMATE", 1e-7f);
    // One node in each of the three recorded states, so that all three lists have something to
    // save.
    g.set_node_state("T1B1_PANDEMIC", endfall::state::activated);
    g.set_node_state("T1B1_AIRBORNE", endfall::state::unlocked);
    g.set_node_state("T1B1_RESISTANT", endfall::state::disabled);
    g.add_obstacle(0.3f, 0);
    g.increase_points(17);
    auto& s = g.get_game_data();
    s.m_news.push_back({"NEWS_NOWADAYS_L0_1", 0});
    s.m_showen_news.push_back({"NEWS_NOWADAYS_L1_1", 1});
    s.m_dialog_showen = true;
    // 333 ticks make 5.55 seconds, which stops the game between whole seconds so that running
    // fractions have to survive the save as well.
    for (int i = 0; i < 333; ++i) g.tick(1.0f / 60.0f);
    return g.get_game_data();
}

} // namespace

TEST(save_file, save_load_save_gives_the_same_file)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / "endfall_save_test";
    std::filesystem::create_directories(dir);
    const auto first = (dir / "first.xml").string();
    const auto second = (dir / "second.xml").string();
    const auto state = played_state();
    endfall::game_creator::save_game_data(first, state);
    const auto loaded = endfall::game_creator::load_game_data(first, true);
    endfall::game_creator::save_game_data(second, loaded);
    // Equal files show that loading loses nothing that was written. A field that is not written at
    // all would be absent from both files, so some values are also compared directly below.
    EXPECT_EQ(engine::device::read_file(first), engine::device::read_file(second));

    EXPECT_EQ(loaded.m_disasters.size(), 2u);
    EXPECT_EQ(loaded.m_disasters[0].m_kill_speed, 0.1234567f) << "floats read back exactly";
    EXPECT_EQ(loaded.m_population, state.m_population);
    EXPECT_EQ(loaded.m_news[0].message, "NEWS_NOWADAYS_L0_1");
    EXPECT_EQ(loaded.m_showen_news[0].level, 1);
    EXPECT_TRUE(loaded.m_dialog_showen);
    std::filesystem::remove_all(dir);
}

TEST(save_file, field_names_follow_the_save_format)
{
    // The names are spelled out because a round trip cannot notice a renamed field: writer and
    // reader would change together, and only existing saves would stop loading.
    const std::string xml = endfall::serializer::to_string(played_state());
    for (const char* piece :
         {"<game_data>", "<m_disasters>", "<m_name>T1B1_PANDEMIC</m_name>",
          "<m_activated_nodes>T1B1_PANDEMIC</m_activated_nodes>", R"(<m_news message="NEWS_NOWADAYS_L0_1" level="0")",
          "<m_people_pray_dialog_showen>false<"})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
    EXPECT_LT(xml.find("<m_scenario_name>"), xml.find("<m_days>")) << "fields in format order";
    EXPECT_LT(xml.find("<m_escape_duration>"), xml.find("<m_difficulty_level>"));
}

TEST(save_file, a_continued_game_plays_like_one_never_saved)
{
    const auto catalogue = model_fixture::make_catalogue();
    const auto file = (std::filesystem::path(testing::TempDir()) / "endfall_continue.xml").string();
    const float dt = 1.0f / 60.0f;

    auto run = [&](bool save_midway) {
        // Both runs start from the same seed, and the generator is not reseeded after the load, so
        // a difference can only come from the save and load.
        engine::device::seed_shared_random(42);
        auto data = *endfall::game::new_game_data(catalogue.m_scenarios[0], 1);
        auto g = endfall::game_creator::create(nullptr, data, catalogue);
        g->add_disaster("D", 0.37f);
        g->add_obstacle(0.2f, 0);
        for (int i = 0; i < 1000; ++i) g->tick(dt);
        if (save_midway) {
            endfall::game_creator::save_game_data(file, g->get_game_data());
            // The old game is replaced by one made from the file and the catalogue alone. State
            // that the game keeps outside its saved data would be lost here and make the two runs
            // drift apart.
            g = endfall::game_creator::create(nullptr, endfall::game_creator::load_game_data(file, true), catalogue);
        }
        // Starts at 1000 to include the ticks already played, so both runs count from the
        // beginning. The limit ends the loop if a win does not come.
        int ticks = 1000;
        while (g->tick(dt) != endfall::game_state::win && ticks < 100000) ++ticks;
        // The whole saved state is compared as text, together with the tick count, so a win one
        // tick late fails the test too.
        return std::pair{endfall::serializer::to_string(g->get_game_data()), ticks};
    };
    const auto never_saved = run(false);
    const auto continued = run(true);
    EXPECT_EQ(continued.second, never_saved.second);
    EXPECT_EQ(continued.first, never_saved.first);
    std::filesystem::remove(file);
}

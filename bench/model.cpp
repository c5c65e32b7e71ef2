// The game model: one simulation tick, a text lookup, a scenario's tree loaded and adjusted, and a
// late play-through saved to and loaded from its file. Run with ENDFALL_RESOURCES set (or from the
// repository root) so that the shipped tree and table are found.
#include "core/localization.hpp"
#include "engine/device/random.hpp"
#include "model/game_creator.hpp"
#include "model/intermediates.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace endfall;

scenarios catalogue()
{
    static const scenarios loaded = scenarios::load();
    return loaded;
}

// A game deep into a play-through: 20 bought disasters, the population below the escape threshold.
game_data late_state()
{
    auto data = *game::new_game_data(*catalogue().get_scenario("nowadays"), 1);
    for (int i = 0; i < 20; ++i) {
        data.m_disasters.push_back({"T1B" + std::to_string(i % 6 + 1) + "_DISASTER_" + std::to_string(i), 0.3f});
        data.m_activated_nodes.push_back(data.m_disasters.back().m_name);
        data.m_unlocked_nodes.push_back(data.m_disasters.back().m_name + "_CHILD");
    }
    for (int i = 0; i < 30; ++i) data.m_news.push_back({"NEWS_NOWADAYS_L1_" + std::to_string(i), 1});
    data.m_population = data.m_initial_population / 2;
    return data;
}

void tick(benchmark::State& state)
{
    game g(nullptr, late_state(), catalogue());
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.tick(1e-9f));
    }
}
BENCHMARK(tick);

void lookup(benchmark::State& state)
{
    localization::set_language(localization::language_name::russian);
    const std::string_view keys[] = {"KILL_SPEED_UNITS", "T1B1_HOLIDAY_SEASON", "NEWS_PAST_L2_2", "NO_SUCH_KEY"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(localization::text(keys[i++ & 3]).size());
    }
}
BENCHMARK(lookup);

void load_tree(benchmark::State& state)
{
    const auto s = *catalogue().get_scenario("nowadays");
    for (auto _ : state) {
        intermediates tree(s, 1);
        benchmark::DoNotOptimize(tree.m_tree.m_roots.size());
    }
}
BENCHMARK(load_tree)->Unit(benchmark::kMicrosecond);

void save_and_load(benchmark::State& state)
{
    const auto file = (std::filesystem::temp_directory_path() / "endfall_bench_game_data.xml").string();
    game g(nullptr, late_state(), catalogue());
    for (int i = 0; i < 1000; ++i) g.tick(1.0f / 60.0f);
    for (auto _ : state) {
        game_creator::save_game_data(file, g.get_game_data());
        benchmark::DoNotOptimize(game_creator::load_game_data(file, true).m_population);
    }
    std::filesystem::remove(file);
}
BENCHMARK(save_and_load)->Unit(benchmark::kMicrosecond);

} // namespace

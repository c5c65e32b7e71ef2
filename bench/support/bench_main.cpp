// The main of every benchmark program: the engine knows the game by the game's own names, so
// $ENDFALL_RESOURCES names the resources as for the program.
#include "core/build_info.hpp"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    engine::device::set_game_names(endfall::engine_names());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

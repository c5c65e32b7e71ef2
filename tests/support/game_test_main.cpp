// The main of the game's test programs: the engine knows the game by the game's own names, as in the
// program, so $ENDFALL_RESOURCES (set by the test harness, cmake/targets.cmake) names the resources.
#include "core/build_info.hpp"
#include "private_temp_dir.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    engine::device::set_game_names(endfall::engine_names());
    testing::InitGoogleTest(&argc, argv);
    const endfall_tests::private_temp_dir temp_dir;
    return RUN_ALL_TESTS();
}

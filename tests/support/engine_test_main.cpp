// The main of the engine's test programs, which link the engine alone: no game gives the engine
// its names, so the tests name only the variable in which the harness (cmake/targets.cmake) puts
// the resources root. A test that needs a data folder names one itself.
#include "engine/device/game_names.hpp"
#include "private_temp_dir.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    engine::device::set_game_names({.data_folder = "", .resources_variable = "ENDFALL_RESOURCES", .gl_variable = ""});
    testing::InitGoogleTest(&argc, argv);
    const endfall_tests::private_temp_dir temp_dir;
    return RUN_ALL_TESTS();
}

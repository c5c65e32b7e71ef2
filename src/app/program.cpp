// The program's entry point: hands the command line to the game.
#include "app/build_info.hpp"
#include "engine/device/log.hpp"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("endfall %s\n", endfall::version());
        return 0;
    }
    engine::log::error("the game is not built yet");
    return 1;
}

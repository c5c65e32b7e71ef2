// An engine test that reaches into the game.
#include "engine/e.hpp"
#include "core/x.hpp"

// A scene file that reaches up into the game.
#pragma once
#include "engine/scene/b.hpp"
#include "core/x.hpp"

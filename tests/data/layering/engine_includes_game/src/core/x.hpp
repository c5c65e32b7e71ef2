// Below nothing but the engine.
#pragma once
#include "engine/scene/a.hpp"

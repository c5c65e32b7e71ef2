// A folder nobody placed in the layers.
#pragma once
#include "core/x.hpp"

// Below nothing but the engine.
#pragma once

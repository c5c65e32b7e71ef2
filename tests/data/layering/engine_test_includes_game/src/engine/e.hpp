// The engine alone.
#pragma once

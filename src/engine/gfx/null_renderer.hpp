// The null backend: no GPU, draws nothing, counts everything (render_stats) so tests and the headless
// game can check what would have been drawn.
#pragma once
#include "engine/gfx/renderer.hpp"

#include <memory>

namespace engine::gfx {

std::unique_ptr<renderer> create_null_renderer(glm::ivec2 screen_size);

} // namespace engine::gfx

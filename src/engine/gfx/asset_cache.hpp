// Internal: the per-kind caches behind clear_asset_cache (textures, sprite sheets, shaders).
#pragma once

namespace engine::gfx::detail {
void clear_textures();
void clear_sprite_sheets();
void clear_shaders();
} // namespace engine::gfx::detail

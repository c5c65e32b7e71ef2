// Sprite sheets: a picture "X.png" with named rectangles listed in "X.sprites" (docs/sprites.md).
#pragma once
#include "engine/gfx/texture.hpp"
#include "engine/gfx/types.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

// A pixel rectangle of a texture, measured from the texture's lower-left corner.
struct sprite {
    std::string name;
    std::shared_ptr<gfx::texture> texture;
    rect pixels;
    glm::vec4 border{0}; // nine-slice border in pixels: left, bottom, right, top

    // (u_start, v_start, u_size, v_size) of the rectangle in the texture.
    glm::vec4 uv_rect() const;
};

struct sprite_sheet {
    std::shared_ptr<gfx::texture> texture;
    std::vector<std::shared_ptr<const sprite>> sprites;

    std::shared_ptr<const sprite> find(std::string_view name) const;
};

// One line of a ".sprites" file that was refused, for the log and for tests.
struct sprite_list_error {
    int line = 0;
    std::string message;
};

// Reads the text of a ".sprites" file for a picture of the given size. Rectangles are converted to
// the lower-left origin. Bad lines are skipped and reported in `errors`.
std::vector<sprite> parse_sprite_list(std::string_view text, int picture_width, int picture_height,
                                      std::vector<sprite_list_error>& errors);

// The sheet at a resource path without extension (X.png + X.sprites), cached. Without a ".sprites"
// file the sheet holds one sprite, the whole picture, named after the file.
std::shared_ptr<const sprite_sheet> load_sprite_sheet(std::string_view path);

// A sprite by path: "sprites/grid" is the whole-picture sprite of that picture (or its only sprite);
// "sprites/buttons/play" is the sprite "play" of the sheet "sprites/buttons". Nothing when neither
// exists (logged).
std::shared_ptr<const sprite> load_sprite(std::string_view path);

} // namespace engine::gfx

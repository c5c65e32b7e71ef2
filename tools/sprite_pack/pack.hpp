// Packs named RGBA pictures into one sheet: places them, copies them in with extruded edges, and
// lists their rectangles. DOES NOT read or write files (main.cpp does).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprite_pack/sprite_list.hpp"

namespace art {

struct image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4, rows from the top
};

struct pack_input {
    std::string name;
    image picture;
    bool has_border = false;
    int left = 0, bottom = 0, right = 0, top = 0;
};

struct sheet {
    image picture;
    std::vector<sprite_rect> rects; // in input order
};

// Every sprite gets `extrude` pixels of its own edge colour around it (so filtering never pulls in a
// neighbour) and `gap` transparent pixels beyond that. The sheet is the narrowest power-of-two width
// (up to max_width) whose packing is no taller than it is wide, else max_width with a taller sheet;
// its height is a multiple of 4.
// Throws std::runtime_error when the pictures do not fit, or two share a name.
sheet pack_sprites(const std::vector<pack_input>& inputs, int extrude = 2, int gap = 2, int max_width = 4096);

} // namespace art

// A 2D position as text: "x;y" with '.' as decimal point in every locale.
#pragma once
#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace endfall {

struct Vector2Helper {
    // Removes spaces, splits at ';' and parses the first two parts as invariant floats (',' is a group
    // separator). The vector passed in is ignored. Throws parse_error quoting the text when malformed.
    static glm::vec2 FromString(glm::vec2 ignored, std::string_view value);
    // The shortest texts that read back as the same x and y, joined by ';'.
    static std::string ToString(glm::vec2 value);
};

} // namespace endfall

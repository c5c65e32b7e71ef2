// Position texts, shared with the binding's 2D vector fields.
#include "core/vector2_helper.hpp"

#include "core/binding.hpp"

namespace endfall {

glm::vec2 Vector2Helper::FromString(glm::vec2, std::string_view value)
{
    if (const auto parsed = data::parse_vec2(value)) return *parsed;
    throw parse_error("bad position: \"" + std::string(value) + "\" is not x;y");
}

std::string Vector2Helper::ToString(glm::vec2 value)
{
    return data::format_vec2(value);
}

} // namespace endfall

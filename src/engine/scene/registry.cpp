// The component registry and the parsing of the common field types from template text.
#include "engine/scene/registry.hpp"

#include "engine/scene/object.hpp"

#include <charconv>
#include <stdexcept>

namespace engine::scene {

// Keeps one heap-allocated description per C++ type and, for the types that have been claimed, a
// second index by name that points at the same descriptions. Registration runs entry and then
// claim, after which the builder fills in the fields; lookups by name or type then read the
// result. The parsers below turn template text into field values and share one convention: the
// returned string is the error message, and an empty one means success.
const field_info* type_info::field(std::string_view field_name) const
{
    // The first match in registration order wins, so a field taken over by inherit hides one of
    // the same name added after it.
    for (const field_info& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

type_info& component_registry::entry(std::type_index type, std::function<std::unique_ptr<component>()> make,
                                     bool is_behaviour)
{
    auto it = m_types.find(type);
    // A known type keeps its first description; the make and is_behaviour passed this time are
    // ignored.
    if (it != m_types.end()) return *it->second;
    auto info = std::make_unique<type_info>();
    info->name = type.name();
    info->cpp_type = type;
    info->make = std::move(make);
    info->is_behaviour = is_behaviour;
    // Taken before the move below empties info. The reference outlives rehashing because the map
    // owns a pointer to the description, which m_by_name and the builders rely on too.
    type_info& result = *info;
    m_types.emplace(type, std::move(info));
    return result;
}

void component_registry::claim(type_info& info, std::string name)
{
    // Both checks come before any change, so a throw leaves the description unclaimed and the name
    // index as it was.
    if (info.registered) throw std::logic_error("component type registered twice: " + info.name + " as " + name);
    if (m_by_name.count(name)) throw std::logic_error("component name registered twice: " + name);
    info.name = std::move(name);
    info.registered = true;
    m_by_name[info.name] = &info;
}

const type_info* component_registry::find(std::string_view name) const
{
    auto it = m_by_name.find(std::string(name));
    return it == m_by_name.end() ? nullptr : it->second;
}

// Unlike the lookup by name, this also finds types that were never claimed; callers that need a
// registration must check registered, as inherit does.
const type_info* component_registry::find(std::type_index type) const
{
    auto it = m_types.find(type);
    return it == m_types.end() ? nullptr : it->second.get();
}

std::vector<const type_info*> component_registry::registered_types() const
{
    // The order follows the hash map and is unspecified.
    std::vector<const type_info*> result;
    for (const auto& [name, info] : m_by_name) result.push_back(info);
    return result;
}

void component_registry::add_animated_property(std::string name, int width,
                                               std::function<void(object&, const float*)> set)
{
    m_properties[std::move(name)] = animated_property{width, std::move(set)};
}

const component_registry::animated_property* component_registry::find_animated_property(std::string_view name) const
{
    auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : &it->second;
}

component_registry& registry()
{
    static component_registry s_registry;
    return s_registry;
}

namespace detail {

std::string quote(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result.push_back('"');
    result.append(text);
    result.push_back('"');
    return result;
}

std::string parse_number(std::string_view text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a minus sign but no leading plus, so the plus is skipped here.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Parsing must consume the whole text: "1.5x" stops at the x and is refused.
    if (ec != std::errc() || ptr != end || begin == end) return detail::quote(text) + " is not a number";
    return {};
}

std::string parse_floats(std::string_view text, float* values, int count)
{
    int found = 0;
    std::size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        if (i == text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !separator(text[j])) ++j;
        // A further number after count are found leaves i short of the end, which the check after
        // the loop reports. With count 2, "1, 2 3" stops at the 3 and fails, while "1, 2 " passes
        // because trailing separators are skipped first.
        if (found == count) break;
        double v = 0.0;
        if (std::string error = parse_number(text.substr(i, j - i), v); !error.empty()) return error;
        // Numbers are stored as they are read, so an error later in the text leaves the earlier
        // ones written.
        values[found++] = static_cast<float>(v);
        i = j;
    }
    if (found != count || i < text.size()) return detail::quote(text) + " is not " + std::to_string(count) + " numbers";
    return {};
}

} // namespace detail

std::string field_traits<bool>::parse(std::string_view text, bool& value, field_context&)
{
    if (text == "true" || text == "1")
        value = true;
    else if (text == "false" || text == "0")
        value = false;
    else
        return detail::quote(text) + " is not true or false";
    return {};
}

std::string field_traits<int>::parse(std::string_view text, int& value, field_context&)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // "2.0" fails because parsing stops at the point; a number too large for int fails through ec
    // with the same message.
    if (ec != std::errc() || ptr != end || begin == end) return detail::quote(text) + " is not a whole number";
    return {};
}

std::string field_traits<float>::parse(std::string_view text, float& value, field_context&)
{
    double v = 0.0;
    if (std::string error = detail::parse_number(text, v); !error.empty()) return error;
    value = static_cast<float>(v);
    return {};
}

std::string field_traits<glm::vec4>::parse(std::string_view text, glm::vec4& value, field_context&)
{
    if (text.empty() || text.front() != '#') return detail::parse_floats(text, &value[0], 4);
    const std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8)
        return detail::quote(text) + " is not a colour (#rrggbb or #rrggbbaa)";
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0, 0, 0, 1};
    // Two hex digits per channel: "#ff8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0.
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        unsigned byte = 0;
        auto [ptr, ec] = std::from_chars(digits.data() + 2 * i, digits.data() + 2 * i + 2, byte, 16);
        // The pointer check catches a pair such as "1g", where one digit parses without an error.
        if (ec != std::errc() || ptr != digits.data() + 2 * i + 2)
            return detail::quote(text) + " is not a colour (#rrggbb or #rrggbbaa)";
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    value = {channels[0], channels[1], channels[2], channels[3]};
    return {};
}

std::string resolve_object_path(object& root, std::string_view path, object*& found)
{
    // found is overwritten in every case and is null when the path leads nowhere.
    found = path == "." ? &root : root.find_path(path);
    if (!found) return "no object " + detail::quote(path) + " under " + detail::quote(root.name());
    return {};
}

} // namespace engine::scene

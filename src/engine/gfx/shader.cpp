// The shader file reader and cache.
#include "engine/gfx/shader.hpp"

#include "engine/device/log.hpp"
#include "engine/gfx/asset_cache.hpp"
#include "engine/res/resources.hpp"

#include <map>

namespace engine::gfx {
namespace {

// Turns shader text into GLSL source for two stages plus a render state, and remembers the result
// by path. A lookup goes through find_shader, which on a cache miss reads the resource, hands the
// text to shader::parse and stores what comes back. Errors thrown while reading or parsing end
// there: they are logged and the shared fallback shader is stored in their place, so a bad path is
// reported once until the cache is cleared.
std::map<std::string, std::shared_ptr<shader>, std::less<>> s_shaders;

// Blanks at both ends go, but a carriage return is removed at the end alone, which lets files with
// CRLF line ends match the section names and setting values. The result is a view into the
// argument and must not outlive it.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The match is exact and case-sensitive, so "On", "true" or a missing value throws with the line
// number that parse passes in.
bool on_off(std::string_view value, int line)
{
    if (value == "on") return true;
    if (value == "off") return false;
    throw shader_error("line " + std::to_string(line) + ": expected on or off, got \"" + std::string(value) + "\"");
}

} // namespace

shader::shader(std::string name, std::string vertex_source, std::string fragment_source, render_state state)
    : gpu_resource(resource_kind::shader),
      m_name(std::move(name)),
      m_vertex_source(std::move(vertex_source)),
      m_fragment_source(std::move(fragment_source)),
      m_state(state)
{
}

// Walks the text line by line in two modes: settings until the first section marker, then raw
// stage source to the end. A setting left out keeps its render_state default, and one given twice
// takes the last value. Nothing of the text is kept by reference, so the caller may pass a view of
// a temporary.
shader shader::parse(std::string name, std::string_view text)
{
    render_state state;
    std::string stages[2];
    int stage = -1; // -1 header, 0 vertex, 1 fragment
    int line_number = 0;
    size_t start = 0;
    // The comparison is <= so that the last line is handled even without a newline; text that ends
    // in a newline yields one more, empty line, which does no harm in either mode.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        const std::string_view line = trim(raw);
        start = end + 1;
        ++line_number;
        if (line == "#vertex" || line == "#fragment") {
            stage = line == "#vertex" ? 0 : 1;
            // Keep line numbers of compiler messages equal to those of the file.
            stages[stage] += "#line " + std::to_string(line_number + 1) + "\n";
            continue;
        }
        if (stage >= 0) {
            // The untrimmed line goes in, to keep indentation and the compiler's column positions.
            stages[stage].append(raw);
            stages[stage] += '\n';
            continue;
        }
        if (line.empty() || line.starts_with("//")) continue;
        const size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        // A key without a value, such as "#cull" alone, gives an empty value, which the branches
        // below refuse.
        const std::string_view value = space == std::string_view::npos ? "" : trim(line.substr(space + 1));
        if (key == "#blend") {
            if (value == "opaque")
                state.blend = blend_mode::opaque;
            else if (value == "alpha")
                state.blend = blend_mode::alpha;
            else if (value == "additive")
                state.blend = blend_mode::additive;
            else if (value == "premultiplied")
                state.blend = blend_mode::premultiplied;
            else
                throw shader_error("line " + std::to_string(line_number) + ": unknown blend \"" + std::string(value) +
                                   "\"");
        } else if (key == "#depth_test") {
            state.depth_test = on_off(value, line_number);
        } else if (key == "#depth_write") {
            state.depth_write = on_off(value, line_number);
        } else if (key == "#cull") {
            if (value == "none")
                state.cull = cull_mode::none;
            else if (value == "back")
                state.cull = cull_mode::back;
            else if (value == "front")
                state.cull = cull_mode::front;
            else
                throw shader_error("line " + std::to_string(line_number) + ": unknown cull \"" + std::string(value) +
                                   "\"");
        } else {
            throw shader_error("line " + std::to_string(line_number) + ": unknown setting \"" + std::string(key) +
                               "\"");
        }
    }
    // Each marker writes a #line directive into its stage, so an empty string means the marker
    // never appeared. A marker with no code under it passes here.
    if (stages[0].empty() || stages[1].empty()) throw shader_error("needs both a #vertex and a #fragment section");
    return shader(std::move(name), std::move(stages[0]), std::move(stages[1]), state);
}

std::shared_ptr<shader> shader::fallback()
{
    // Built on the first call and then shared by every failed path. The static holds its own
    // reference, so clearing the cache does not destroy it.
    static const std::shared_ptr<shader> s_fallback = std::make_shared<shader>(
        "fallback",
        "layout(location = 0) in vec3 a_position;\n"
        "uniform mat4 u_model;\nuniform mat4 u_view;\nuniform mat4 u_projection;\n"
        "void main() { gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0); }\n",
        "out vec4 o_color;\nvoid main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }\n", render_state{});
    return s_fallback;
}

std::shared_ptr<shader> find_shader(std::string_view path)
{
    // The map's std::less<> allows a lookup by string_view without building a string.
    if (auto found = s_shaders.find(path); found != s_shaders.end()) return found->second;
    std::shared_ptr<shader> made;
    try {
        // parse runs before anything is stored, so a throw leaves made null and the cache
        // untouched. Exceptions other than the two caught below pass on to the caller.
        made = std::make_shared<shader>(shader::parse(std::string(path), res::read(path, {".shader"})));
    } catch (const res::missing_resource& missing) {
        log::error(std::string("shader: ") + missing.what());
    } catch (const shader_error& error) {
        log::error("shader " + std::string(path) + ": " + error.what());
    }
    if (!made) made = shader::fallback();
    s_shaders.emplace(std::string(path), made);
    return made;
}

namespace detail {
void clear_shaders()
{
    // Shaders still held elsewhere live on; the next find_shader for their path reads the file
    // again and returns a different object.
    s_shaders.clear();
}
} // namespace detail

} // namespace engine::gfx

// Shaders as resources: one text file per shader with its render state and both stages
// (docs/rendering.md gives the format). DOES NOT compile: the GL backend does, on first use.
#pragma once
#include "engine/gfx/gpu_resource.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::gfx {

enum class blend_mode : std::uint8_t { opaque, alpha, additive, premultiplied };
enum class cull_mode : std::uint8_t { none, back, front };

struct render_state {
    blend_mode blend = blend_mode::opaque;
    bool depth_test = true;
    bool depth_write = true;
    cull_mode cull = cull_mode::none;
    bool operator==(const render_state&) const = default;
};

struct shader_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class shader : public gpu_resource {
public:
    shader(std::string name, std::string vertex_source, std::string fragment_source, render_state state);

    // Reads the text of a shader file; throws shader_error naming the line that is wrong.
    static shader parse(std::string name, std::string_view text);

    // A shader that paints everything magenta, for a shader that is missing or does not compile.
    static std::shared_ptr<shader> fallback();

    const std::string& name() const { return m_name; }
    const std::string& vertex_source() const { return m_vertex_source; }
    const std::string& fragment_source() const { return m_fragment_source; }
    const render_state& state() const { return m_state; }
    bool is_fallback() const { return m_name == "fallback"; }

private:
    std::string m_name;
    std::string m_vertex_source;
    std::string m_fragment_source;
    render_state m_state;
};

// The shader at a resource path without extension (".shader"), cached. A missing or malformed file is
// logged and answered with the fallback shader.
std::shared_ptr<shader> find_shader(std::string_view path);

} // namespace engine::gfx

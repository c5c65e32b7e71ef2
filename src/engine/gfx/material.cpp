// Material parameters: a short list searched by name (a handful per material).
#include "engine/gfx/material.hpp"

namespace engine::gfx {

// Keeps a shader and a list of named, typed values for it. The setters go through one lookup that
// reuses or adds an entry, so a name occurs once; the getters search the same list and check the
// kind before reading. A null shader is replaced by the fallback at construction, which also
// covers a null result from the lookup by path.
material::material(std::shared_ptr<gfx::shader> shader) : m_shader(shader ? std::move(shader) : shader::fallback())
{
}

std::shared_ptr<material> material::from_shader(std::string_view path)
{
    return std::make_shared<material>(find_shader(path));
}

// The reference is good until the next entry is added, since the vector may move; the setters
// write through it at once.
material_parameter& material::slot(std::string_view name, parameter_kind kind)
{
    for (auto& p : m_parameters) {
        if (p.name == name) {
            // The last setter decides the kind: after set_int and then set_float on one name,
            // get_int gives 0, though the old integer is still stored.
            p.kind = kind;
            return p;
        }
    }
    material_parameter& added = m_parameters.emplace_back();
    added.name = std::string(name);
    added.kind = kind;
    return added;
}

void material::set_texture(std::string_view name, std::shared_ptr<gfx::texture> value)
{
    slot(name, parameter_kind::texture).texture = std::move(value);
}

void material::set_vector(std::string_view name, const glm::vec4& value)
{
    slot(name, parameter_kind::vector).vector = value;
}
void material::set_int(std::string_view name, int value)
{
    slot(name, parameter_kind::integer).integer = value;
}
void material::set_float(std::string_view name, float value)
{
    slot(name, parameter_kind::floating).floating = value;
}
void material::set_matrix(std::string_view name, const glm::mat4& value)
{
    slot(name, parameter_kind::matrix).matrix = value;
}

const material_parameter* material::find(std::string_view name) const
{
    for (const auto& p : m_parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<gfx::texture> material::get_texture(std::string_view name) const
{
    const auto* p = find(name);
    // Null can mean a missing name, another kind or a texture set to null; find tells them apart.
    return p && p->kind == parameter_kind::texture ? p->texture : nullptr;
}

glm::vec4 material::get_vector(std::string_view name) const
{
    const auto* p = find(name);
    return p && p->kind == parameter_kind::vector ? p->vector : glm::vec4(0);
}

int material::get_int(std::string_view name) const
{
    const auto* p = find(name);
    return p && p->kind == parameter_kind::integer ? p->integer : 0;
}

glm::mat4 material::get_matrix(std::string_view name) const
{
    const auto* p = find(name);
    // The default is the identity, not zero as for vectors and integers.
    return p && p->kind == parameter_kind::matrix ? p->matrix : glm::mat4(1);
}

} // namespace engine::gfx

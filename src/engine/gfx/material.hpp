// Materials: a named shader plus texture, vector, integer, float and matrix parameters. A mesh renderer
// holds a shared material and, once something changes it for one object, its own instance (a copy).
#pragma once
#include "engine/gfx/shader.hpp"
#include "engine/gfx/texture.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {

enum class parameter_kind : std::uint8_t { texture, vector, integer, floating, matrix };

struct material_parameter {
    std::string name;
    parameter_kind kind = parameter_kind::vector;
    glm::vec4 vector{0};
    int integer = 0;
    float floating = 0;
    glm::mat4 matrix{1};
    std::shared_ptr<gfx::texture> texture;
};

class material {
public:
    explicit material(std::shared_ptr<gfx::shader> shader);
    // A material made from the shader resource at `path` (the fallback shader when it is missing).
    static std::shared_ptr<material> from_shader(std::string_view path);

    // A copy with the same shader and parameters, changed independently from now on.
    std::shared_ptr<material> instance() const { return std::make_shared<material>(*this); }

    const std::shared_ptr<gfx::shader>& shader() const { return m_shader; }

    void set_texture(std::string_view name, std::shared_ptr<gfx::texture> value);
    void set_vector(std::string_view name, const glm::vec4& value);
    void set_int(std::string_view name, int value);
    void set_float(std::string_view name, float value);
    void set_matrix(std::string_view name, const glm::mat4& value);

    // The parameter of that name, or nothing.
    const material_parameter* find(std::string_view name) const;
    std::shared_ptr<gfx::texture> get_texture(std::string_view name) const;
    glm::vec4 get_vector(std::string_view name) const;
    int get_int(std::string_view name) const;
    glm::mat4 get_matrix(std::string_view name) const;

    const std::vector<material_parameter>& parameters() const { return m_parameters; }

private:
    material_parameter& slot(std::string_view name, parameter_kind kind);

    std::shared_ptr<gfx::shader> m_shader;
    std::vector<material_parameter> m_parameters;
};

} // namespace engine::gfx

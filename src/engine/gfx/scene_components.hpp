// The graphics components of scene objects: the camera, the mesh renderer, the sphere collider and
// the light, registered for templates by register_components. Field names for templates are in
// docs/rendering.md.
#pragma once
#include "engine/gfx/camera.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/raycast.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/registry.hpp"

#include <memory>
#include <optional>
#include <string>

namespace engine::gfx {

// A camera whose pose is its object's transform; its screen is the current renderer's.
class camera_component : public scene::component, public camera {
public:
    glm::vec3 position() const override;
    glm::quat rotation() const override;
    glm::ivec2 screen_size() const override;
    // Moves the object (the camera has no pose of its own).
    void set_pose(const glm::vec3& position, const glm::quat& rotation);

    int depth = 0; // cameras render in order of depth; the lowest is the main camera
    void on_destroy() override;
};

// Draws a mesh with a material at its object's transform.
class mesh_renderer : public scene::component {
public:
    // Template fields: the mesh by name ("sphere", "sphere 128 64", "quad"), the shader path, the
    // textures as "name=path" pairs split by ";", the draw order (lower first).
    std::string mesh_name = "sphere";
    std::string shader_path;
    std::string textures;
    int order = 0;

    std::shared_ptr<gfx::mesh> m_mesh;
    void set_shared_material(std::shared_ptr<gfx::material> m);
    const std::shared_ptr<gfx::material>& shared_material();
    // This object's own copy of the material, made on first use (parameters set here affect this
    // object only).
    gfx::material& material();
    // The material drawn with: the instance when there is one, else the shared one.
    const gfx::material* active_material() const;

private:
    // Mesh and material are made from the fields on first use (fields set by a template or by code
    // after the component was added are all in by then).
    void build();
    std::shared_ptr<gfx::material> m_shared;
    std::shared_ptr<gfx::material> m_instance;
};

class sphere_collider : public scene::component {
public:
    glm::vec3 center{0}; // in the object's own space
    float radius = 0.5f; // in the object's own space; scaled by the largest axis scale

    std::optional<ray_hit> raycast(const ray& r, float max_distance) const;
};

// A point light; shaders get the position of the first active one as "u_light_position".
class light : public scene::component {
public:
    glm::vec4 color{1, 1, 1, 1};
    float intensity = 1;
};

void register_components(scene::component_registry& registry);

} // namespace engine::gfx

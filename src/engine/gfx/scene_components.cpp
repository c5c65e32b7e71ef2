// The graphics components and their registration.
#include "engine/gfx/scene_components.hpp"

#include "engine/device/log.hpp"
#include "engine/gfx/renderer.hpp"
#include "engine/scene/object.hpp"

#include <algorithm>
#include <sstream>

namespace engine::gfx {
namespace {

// Ties scene objects to drawing and hit tests: cameras that take their pose from the owning
// object, renderers that turn text fields into a mesh and a material, and spheres tested in world
// space. The text fields are only read when shared_material finds no material and calls build,
// which looks up the mesh and splits the texture list with the help of trim. Changing those fields
// afterwards does not alter what was built. An instance made by material() then takes precedence
// over the shared material.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::shared_ptr<mesh> mesh_by_name(const std::string& name)
{
    std::istringstream words(name);
    std::string kind;
    words >> kind;
    if (kind == "sphere") {
        // A count left out keeps its default, since reading at the end of the text leaves the
        // variable alone: "sphere 128" gives 128 by 64. The clamps bound what is given: "sphere 2
        // 5000" gives 3 by 1024.
        int segments = 96, rings = 64;
        words >> segments >> rings;
        return std::make_shared<mesh>(mesh::sphere(1, std::clamp(segments, 3, 1024), std::clamp(rings, 2, 1024)));
    }
    if (kind == "quad") {
        auto m = std::make_shared<mesh>();
        // A square of side 1 around the origin in the plane z = 0. The corners run clockwise seen
        // from +z with y up, and both triangles share the diagonal from corner 0 to corner 2.
        const glm::vec3 positions[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        const glm::vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
        m->set_positions(positions);
        m->set_uvs(uvs);
        m->set_triangles(triangles);
        return m;
    }
    log::error("mesh renderer: unknown mesh \"" + name + "\" (sphere, quad)");
    // An empty mesh instead of null, so m_mesh counts as made and build does not look the name up,
    // and log the error, a second time.
    return std::make_shared<mesh>();
}

} // namespace

glm::vec3 camera_component::position() const
{
    return owner().position();
}
glm::quat camera_component::rotation() const
{
    return owner().rotation();
}

glm::ivec2 camera_component::screen_size() const
{
    // The stored size serves only while no renderer exists.
    if (const renderer* r = renderer::current()) return r->screen_size();
    return m_screen_size;
}

void camera_component::set_pose(const glm::vec3& position, const glm::quat& rotation)
{
    owner().set_position(position);
    owner().set_rotation(rotation);
}

void camera_component::on_destroy()
{
    // The renderer holds a plain pointer to its camera, which would dangle after this. Nothing
    // changes there if another camera is active.
    if (renderer* r = renderer::current()) r->forget_camera(this);
}

void mesh_renderer::set_shared_material(std::shared_ptr<gfx::material> m)
{
    m_shared = std::move(m);
    // active_material prefers the instance, so an old one would hide the new material. Parameters
    // set on that instance are lost with it.
    m_instance.reset();
}

const std::shared_ptr<gfx::material>& mesh_renderer::shared_material()
{
    if (!m_shared) build();
    return m_shared;
}

gfx::material& mesh_renderer::material()
{
    // Going through shared_material makes sure there is a material to copy, building it from the
    // fields if need be.
    if (!m_instance) m_instance = shared_material()->instance();
    return *m_instance;
}

const gfx::material* mesh_renderer::active_material() const
{
    return m_instance ? m_instance.get() : m_shared.get();
}

void mesh_renderer::build()
{
    // A mesh assigned by code beforehand is kept, and mesh_name is then not read.
    if (!m_mesh) m_mesh = mesh_by_name(mesh_name);
    if (m_shared) return;
    m_shared = gfx::material::from_shader(shader_path.empty() ? "shaders/unlit" : shader_path);
    std::string_view rest = textures;
    while (!rest.empty()) {
        // Without a ";" find returns npos, which min turns into the length. "a=x.png; b=y.png"
        // first ends at 7 and leaves " b=y.png"; then end is 8, the full length, so rest becomes
        // empty and the loop stops.
        const size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view pair = trim(rest.substr(0, end));
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
        // A trailing or doubled ";" leaves an empty piece, which is no error.
        if (pair.empty()) continue;
        // Splits at the first "=", so a path may contain further ones.
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            log::error("mesh renderer: texture \"" + std::string(pair) + "\" needs the form name=path");
            continue;
        }
        // Surface pictures wrap around the sphere and are seen from far and near.
        texture_options options;
        options.mipmaps = true;
        options.wrap_u = wrap_mode::repeat;
        m_shared->set_texture(trim(pair.substr(0, equals)), load_texture(trim(pair.substr(equals + 1)), options));
    }
}

std::optional<ray_hit> sphere_collider::raycast(const ray& r, float max_distance) const
{
    const glm::mat4& to_world = owner().world_matrix();
    const glm::vec3 world_center = glm::vec3(to_world * glm::vec4(center, 1));
    // The first three columns of the matrix are the object's axes in world space, so their lengths
    // are its scales. Scales of 2, 3 and 1 with radius 0.5 give a world radius of 1.5; the result
    // stays a sphere under uneven scaling.
    const float scale = std::max({glm::length(glm::vec3(to_world[0])), glm::length(glm::vec3(to_world[1])),
                                  glm::length(glm::vec3(to_world[2]))});
    return raycast_sphere(world_center, radius * scale, r, max_distance);
}

void register_components(scene::component_registry& registry)
{
    // The four components are registered together, so one name stands for them all.
    if (registry.find("mesh_renderer")) return; // a second host in the same process
    // The strings are the names templates use; renaming one breaks the templates that set it,
    // while the member behind it can be renamed freely.
    registry.add<camera_component>("camera")
        .field("orthographic", &camera_component::m_orthographic)
        .field("orthographic_size", &camera_component::m_orthographic_size)
        .field("field_of_view", &camera_component::m_field_of_view)
        .field("near", &camera_component::m_near)
        .field("far", &camera_component::m_far)
        .field("background", &camera_component::m_background)
        .field("clear", &camera_component::m_clear)
        .field("depth", &camera_component::depth);
    registry.add<mesh_renderer>("mesh_renderer")
        .field("mesh", &mesh_renderer::mesh_name)
        .field("shader", &mesh_renderer::shader_path)
        .field("textures", &mesh_renderer::textures)
        .field("order", &mesh_renderer::order);
    registry.add<sphere_collider>("sphere_collider")
        .field("center", &sphere_collider::center)
        .field("radius", &sphere_collider::radius);
    registry.add<light>("light").field("color", &light::color).field("intensity", &light::intensity);
}

} // namespace engine::gfx

// The planet scene objects and their settings.
#include "render/planet_scene.hpp"

#include "engine/gfx/scene_components.hpp"
#include "engine/scene/world.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace endfall {

using namespace engine;

planet_scene_objects build_planet_scene(scene::world& world)
{
    planet_scene_objects made;

    made.camera = &world.create("Main Camera");
    auto& cam = made.camera->add_component<gfx::camera_component>();
    cam.m_field_of_view = 95;
    cam.m_near = 0.1f;
    cam.m_far = 1000;
    cam.m_background = glm::vec4(0, 0, 0, 1);
    // The planet screen's start: 2.2 in front, turned -60 degrees about up, then 40 about right.
    const glm::quat yaw = glm::angleAxis(glm::radians(-60.0f), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(40.0f), yaw * glm::vec3(1, 0, 0));
    const glm::quat turn = pitch * yaw;
    cam.set_pose(turn * glm::vec3(0, 0, -2.2f), turn);

    made.stars = &world.create("Stars");
    made.stars->set_local_scale(glm::vec3(100));
    auto& stars = made.stars->add_component<gfx::mesh_renderer>();
    stars.m_mesh_name = "sphere 48 24";
    stars.m_shader_path = "shaders/stars";
    stars.m_textures = "_sky=planet/sky";
    stars.m_order = -10;

    made.planet = &world.create("Planet");
    auto& planet = made.planet->add_component<gfx::mesh_renderer>();
    planet.m_mesh_name = "sphere 128 64";
    planet.m_shader_path = "shaders/planet";
    planet.m_textures = "_day=planet/day; _night=planet/night; _clouds=planet/clouds";
    made.planet->add_component<gfx::sphere_collider>().m_radius = 1;

    made.atmosphere = &world.create("Atmosphere");
    made.atmosphere->set_local_scale(glm::vec3(1.14f));
    auto& atmosphere = made.atmosphere->add_component<gfx::mesh_renderer>();
    atmosphere.m_mesh_name = "sphere 96 48";
    atmosphere.m_shader_path = "shaders/atmosphere";
    atmosphere.m_order = 10;

    made.sun = &world.create("Sun");
    made.sun->set_local_position(glm::vec3(-60, 45, -45));
    made.sun->add_component<gfx::light>();
    return made;
}

void spin_planet(scene::object& planet, float dt)
{
    const glm::quat step = glm::angleAxis(-glm::two_pi<float>() * dt / 24.0f, glm::normalize(glm::vec3(0.0001f, 1, 0.0001f)));
    planet.set_rotation(step * planet.rotation());
}

} // namespace endfall

// The planet scene objects and their settings.
#include "render/planet_scene.hpp"

#include "engine/gfx/scene_components.hpp"
#include "engine/scene/world.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace endfall {

using namespace engine;

namespace {

// The object of that name, or a new root object; `made` says which.
scene::object& find_or_create(scene::world& world, const char* name, bool& made)
{
    scene::object* found = world.find_including_inactive(name);
    made = !found;
    return found ? *found : world.create(name);
}

template <class T>
T* add_missing(scene::object& o)
{
    return o.get_component<T>() ? nullptr : &o.add_component<T>();
}

} // namespace

planet_scene_objects build_planet_scene(scene::world& world)
{
    planet_scene_objects objects;
    bool made = false;

    objects.camera = &find_or_create(world, "Main Camera", made);
    if (auto* cam = add_missing<gfx::camera_component>(*objects.camera)) {
        // Wide enough that the whole planet shows on a phone held upright.
        cam->m_field_of_view = 95;
        cam->m_near = 0.1f;
        cam->m_far = 1000;
        cam->m_background = glm::vec4(0, 0, 0, 1);
    }
    if (made) {
        // The planet screen's start: 2.2 in front, turned -60 degrees about up, then 40 about right.
        const glm::quat yaw = glm::angleAxis(glm::radians(-60.0f), glm::vec3(0, 1, 0));
        const glm::quat pitch = glm::angleAxis(glm::radians(40.0f), yaw * glm::vec3(1, 0, 0));
        const glm::quat turn = pitch * yaw;
        objects.camera->set_position(turn * glm::vec3(0, 0, -2.2f));
        objects.camera->set_rotation(turn);
    }

    objects.stars = &find_or_create(world, "Stars", made);
    if (made) objects.stars->set_local_scale(glm::vec3(100));
    if (auto* stars = add_missing<gfx::mesh_renderer>(*objects.stars)) {
        stars->mesh_name = "sphere 48 24";
        stars->shader_path = "shaders/stars";
        stars->textures = "_sky=planet/sky";
        stars->order = 5; // after the planet: its pixels fail the depth test early
    }

    objects.planet = &find_or_create(world, "Planet", made);
    if (auto* planet = add_missing<gfx::mesh_renderer>(*objects.planet)) {
        planet->mesh_name = "sphere 128 64";
        planet->shader_path = "shaders/planet";
        planet->textures = "_day=planet/day; _night=planet/night; _clouds=planet/clouds";
    }
    if (auto* collider = add_missing<gfx::sphere_collider>(*objects.planet)) collider->radius = 1;

    objects.atmosphere = &find_or_create(world, "Atmosphere", made);
    if (made) objects.atmosphere->set_local_scale(glm::vec3(1.14f));
    if (auto* atmosphere = add_missing<gfx::mesh_renderer>(*objects.atmosphere)) {
        atmosphere->mesh_name = "sphere 96 48";
        atmosphere->shader_path = "shaders/atmosphere";
        atmosphere->order = 10;
    }

    objects.sun = &find_or_create(world, "Sun", made);
    if (made) objects.sun->set_local_position(glm::vec3(-60, 45, -45));
    add_missing<gfx::light>(*objects.sun);
    return objects;
}

void spin_planet(scene::object& planet, float dt)
{
    const glm::quat step =
        glm::angleAxis(-glm::two_pi<float>() * dt / 24.0f, glm::normalize(glm::vec3(0.0001f, 1, 0.0001f)));
    // Normalised, or the rounding of a product a frame shrinks the quaternion (0.1 % an hour at 60 fps),
    // and with it the planet and its collider.
    planet.set_rotation(glm::normalize(step * planet.rotation()));
}

} // namespace endfall

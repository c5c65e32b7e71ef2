// The planet screen's scene objects: "Main Camera", "Stars", "Planet", "Atmosphere" and "Sun".
// The scene file places them; what it leaves out is filled in here: a missing object is made (with
// the planet screen's start pose, scale or position), and an object without its graphics component
// gets the one below (camera; mesh renderer with mesh, shader and textures; collider; light).
// So the scene file may give only names and poses, and the tests and benchmarks need no file.
#pragma once

namespace engine::scene {
class world;
class object;
} // namespace engine::scene

namespace endfall {

struct planet_scene_objects {
    engine::scene::object* camera = nullptr;
    engine::scene::object* stars = nullptr;
    engine::scene::object* planet = nullptr;
    engine::scene::object* atmosphere = nullptr;
    engine::scene::object* sun = nullptr;
};

planet_scene_objects build_planet_scene(engine::scene::world& world);

// Turns "Planet" as the planet screen does: once every 24 seconds about the world's (0.0001, 1,
// 0.0001), clockwise seen from above.
void spin_planet(engine::scene::object& planet, float dt);

} // namespace endfall

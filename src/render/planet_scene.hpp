// The planet screen's scene objects built in code: "Main Camera", "Stars", "Planet", "Atmosphere"
// and "Sun", as resources/scene.xml lays them out. Used where no scene file is read (the render
// tests, the benchmarks, the planet preview of --screenshot).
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

// The world: every scene object, the frame's lifecycle (wake, start, update, late update),
// routines and tweens, copy and destroy, finding objects, and the engine time with its scale.
//
// The host calls, once per frame, in this order:
//   world.begin_frame(unscaled_dt);    // frame time: scaled = unscaled × time_scale()
//   world.run_updates();               // start for newcomers, update(scaled dt), late_update
//   world.run_routines();              // routines (scaled time), then tweens
//   ... the camera renders ...
//   world.render_image(source, dest);  // on_render_image of every behaviour taking part
//   world.end_frame();                 // memory of destroyed objects and components is freed
// world.tick(unscaled_dt) does the first three in one call (for tests and headless runs).
// At quit: world.application_quit() (on_application_quit of every behaviour taking part, each even
// when one before it throws; the first failure is thrown on).
//
// DOES NOT own the renderer or the UI: those are components of other subsystems.
#pragma once
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/tween.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::scene {

struct frame_time {
    float delta = 0.0f;          // scaled by the time scale
    float unscaled_delta = 0.0f; // real frame time
    double time = 0.0;           // scaled time since the world began
    double unscaled_time = 0.0;
    std::uint64_t frame = 0; // frames begun so far
};

class world {
public:
    world();
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    // The world the game runs in (the one made last, or the one made current). Code without a
    // scene object at hand (window constructors) finds the scene through it.
    static world* current();
    void make_current();

    // ---- objects
    object& create(std::string name, object* parent = nullptr);
    std::size_t root_count() const { return m_roots.size(); }
    object& root(std::size_t index) const { return *m_roots[index]; }
    const std::vector<std::unique_ptr<object>>& roots() const { return m_roots; }

    // Copies `original` with its whole subtree, components and their registered fields; handles
    // inside the subtree point at the copies. The copy keeps the original's local transform and
    // active flags and becomes the last child of `parent` (a root when null). Wake and on_enable
    // run on the copy after it is complete, if it is active in the hierarchy.
    object& copy(const object& original, object* parent);

    // The object (with its subtree) leaves the hierarchy at once; on_disable and on_destroy run
    // now, every handle to it reports absent from now on, its memory goes at end_frame (at the
    // next one when a destructor run by end_frame destroys it).
    void destroy(object& target);
    void destroy(component& target);
    void destroy_all(); // every root; used when a scene is replaced

    // While a subtree is built in several steps (a template), wake and on_enable wait:
    // begin_build(), create and fill the objects, then end_build(tops) runs them on the subtrees.
    void begin_build() { ++m_building; }
    void end_build(const std::vector<object*>& tops);

    // Visits every object depth first in sibling order (roots in order); `visit` returns false to
    // stop. Inactive subtrees are skipped unless `include_inactive`.
    void for_each(const std::function<bool(object&)>& visit, bool include_inactive) const;
    // The first object active in the hierarchy with this name.
    object* find(std::string_view name) const;
    object* find_including_inactive(std::string_view name) const;
    // "Root/A/B" from the roots, one step at a time; inactive objects included.
    object* find_path(std::string_view path) const;
    template <class T>
    T* find_component(bool include_inactive = false) const
    {
        T* found = nullptr;
        for_each([&](object& o) { return !(found = o.get_component<T>()); }, include_inactive);
        return found;
    }
    template <class T>
    std::vector<T*> find_components(bool include_inactive = false) const
    {
        std::vector<T*> found;
        for (const auto& r : m_roots) r->get_components_in_children<T>(found, include_inactive);
        return found;
    }

    // ---- time
    float time_scale() const { return m_time_scale; }
    void set_time_scale(float scale); // negative values are taken as 0
    const frame_time& time() const { return m_time; }

    // ---- the frame
    void begin_frame(float unscaled_dt);
    void run_updates();
    void run_routines();
    void render_image(gfx::render_target* source, gfx::render_target* destination);
    void end_frame();
    void tick(float unscaled_dt);
    void application_quit();

    // ---- routines and tweens (object::start_routine and the tween helpers use these)
    routine_id start_routine(object& owner, routine r);
    void stop_routine(routine_id id);
    void stop_routines_of(const object& owner);
    std::size_t routine_count() const; // routines not yet ended
    // Tweens run after the routines; one whose owner is gone ends without a last step.
    tween_id add_tween(tween t);
    void kill_tween(tween_id id, bool complete = false); // complete: jump to the end first
    void kill_tweens_of(const object& owner, bool complete = false);
    bool tween_running(tween_id id) const;
    std::size_t tween_count() const;

private:
    friend class object;
    friend class component;
    friend class behaviour;
    struct routine_entry;

    void enlist(component& c);            // newly attached: behaviours join the update list
    void notify_tree(object& top);        // after a subtree is built: wake/on_enable where due
    void refresh_component(component& c); // fires wake/on_enable/on_disable for its new state
    void retire(object& o);               // destroyed subtree: callbacks, slots, routines
    void retire(component& c);
    void run_tweens();

    std::vector<std::unique_ptr<object>> m_roots;
    std::vector<behaviour*> m_behaviours; // in the order they were attached
    std::vector<std::unique_ptr<object>> m_dead_objects;
    std::vector<handle<object>> m_component_graves; // objects holding destroyed components
    std::vector<std::unique_ptr<routine_entry>> m_routines;
    std::vector<std::unique_ptr<tween>> m_tweens;
    tween_id m_next_tween = 1;
    routine_id m_next_routine = 1;
    int m_building = 0; // > 0 while a subtree is being built: callbacks wait for notify_tree
    bool m_behaviours_dirty = false;
    float m_time_scale = 1.0f;
    frame_time m_time;
};

} // namespace engine::scene

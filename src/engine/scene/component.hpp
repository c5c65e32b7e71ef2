// Components and behaviours: what is attached to a scene object, and the callbacks the world
// runs on them. DOES NOT hold pointer events: the UI's event system delivers those through its
// own handler interfaces (engine/ui), which a behaviour may also derive from.
//
// Order of callbacks for one component:
//   on_created   right after it is attached (fields not yet set by a template or copy)
//   wake         once, the first time its object is active in the hierarchy, after the whole
//                tree it came with (template, copy) is built and its handles are set
//   on_enable    each time it starts taking part (object active in hierarchy, behaviour enabled)
//   start        behaviours only: once, at the start of the first frame in which it takes part
//   update / late_update (scaled dt), each frame while it takes part
//   on_disable   each time it stops taking part (also just before on_destroy)
//   on_destroy   once, when it or its object is destroyed (only if it woke)
#pragma once
#include "engine/scene/handle.hpp"

namespace engine::gfx {
class render_target; // engine/gfx/render_target.hpp
}

namespace engine::scene {

class object;
class world;
struct type_info;

class component : public entity {
public:
    ~component() override;

    object& owner() const { return *m_owner; }
    world& owner_world() const;
    // The registered description of this component's type (fields, name); never null once attached.
    const type_info& type() const { return *m_type; }
    bool destroyed() const { return !alive(); }
    // Taking part now: the object is active in the hierarchy (and, for a behaviour, it is enabled).
    bool is_active_and_enabled() const { return m_taking_part; }

    // Removes the component from its object: on_disable/on_destroy now, memory at the frame's end.
    void destroy();

    virtual void on_created() {}
    virtual void wake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

protected:
    component() = default;
    virtual bool wants_to_take_part() const { return true; }

private:
    friend class object;
    friend class world;
    object* m_owner = nullptr;
    const type_info* m_type = nullptr;
    bool m_woken = false;
    bool m_taking_part = false;
    bool m_destroying = false;
};

class behaviour : public component {
public:
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);

    virtual void start() {}
    virtual void update(float /*dt*/) {}
    virtual void late_update(float /*dt*/) {}
    // After the camera has rendered into `source`: the behaviour draws and copies to `destination`
    // (null destination means the screen).
    virtual void on_render_image(gfx::render_target* /*source*/, gfx::render_target* /*destination*/) {}
    virtual void on_application_quit() {}

    bool started() const { return m_started; }

protected:
    bool wants_to_take_part() const override { return m_enabled; }

private:
    friend class world;
    bool m_enabled = true;
    bool m_started = false;
};

} // namespace engine::scene

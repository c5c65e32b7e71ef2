// The base of every screen and window: the window object copied from its template under the UI
// root, font and button-sound fixing on the copy, the global lists of windows that animate, the
// pop-in / pop-out of the panel with the backdrop fade, and hit tests against the window.
// DOES NOT decide when windows open or close: the application controller and the windows do.
#pragma once
#include "engine/scene/handle.hpp"
#include "engine/scene/object.hpp"

#include <glm/vec2.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace endfall {

// A window's template is missing or lacks a child its code needs (broken content).
struct ui_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class base_ui {
public:
    base_ui();
    explicit base_ui(std::string template_name);
    virtual ~base_ui();
    base_ui(const base_ui&) = delete;
    base_ui& operator=(const base_ui&) = delete;

    // Every window that exists and animates, in creation order.
    static std::vector<base_ui*> tickable_uis;
    // Windows whose pop-out finished during the current window pass; emptied at its end.
    static std::vector<base_ui*> destroying_uis;

    engine::scene::handle<engine::scene::object> m_ui;
    engine::scene::handle<engine::scene::object> m_template;
    std::string m_template_name;
    float m_scale = 1.0f;
    engine::scene::handle<engine::scene::object> m_scaling_rect;
    bool m_destroy_requested = false;
    float m_min_size = 0.001f;

    // Makes the window object from the template; throws ui_error when no template can be found.
    void create();
    // At once without a scaling rect, else after the pop-out (which takes no more touches).
    void destroy();
    virtual void tick_animations(float dt);
    virtual void show(bool recreate);
    virtual void hide();

    bool is_visible() const;
    bool destroyed() const;
    int sibling_index() const;
    void set_sibling_index(int index);
    // Whether `test_object` is among the UI graphics at the position, when at most two are there.
    bool is_over_ui(glm::vec2 screen_coordinates, const engine::scene::object* test_object) const;
    // Whether one of the window object's direct children is among the UI graphics at the position.
    bool is_over_ui_area(glm::vec2 screen_coordinates) const;

    // The per-frame window pass: every window animates, then the finished ones leave the list.
    static void tick_windows(float dt);

    // Child of the window object by a "/"-separated path, one step at a time; throws ui_error
    // naming the template and the path when a step is missing.
    engine::scene::object& find_child(std::string_view path) const;

private:
    void forget();
};

} // namespace endfall

// Scene objects: name, active flag (self and in hierarchy), parent and ordered children, the
// transform (position, rotation, scale; local and world), components, routines.
// DOES NOT create or destroy itself: the world does (world::create, world::copy, world::destroy).
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/scene/registry.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

class world;
class routine;
using routine_id = std::uint64_t;

class object : public entity {
public:
    ~object() override;

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    world& owner_world() const { return *m_world; }
    bool destroyed() const { return !alive(); }

    // ---- activity
    bool active_self() const { return m_active_self; }
    bool active_in_hierarchy() const { return m_active_in_hierarchy; }
    void set_active(bool active);

    // ---- hierarchy (children in sibling order: lower indexes are drawn first)
    object* parent() const { return m_parent; }
    std::size_t child_count() const { return m_children.size(); }
    object& child(std::size_t index) const { return *m_children[index]; }
    const std::vector<std::unique_ptr<object>>& children() const { return m_children; }
    // Moves the object to the end of `new_parent`'s children (a root when null). With
    // `keep_world_pose` its world position, rotation and scale stay as they were.
    void set_parent(object* new_parent, bool keep_world_pose = false);
    int sibling_index() const;
    void set_sibling_index(int index); // clamped to the valid range
    void set_as_last_sibling();
    void set_as_first_sibling();
    bool is_descendant_of(const object& ancestor) const; // true for the object itself

    // The first direct child with this name, inactive ones included; null when there is none.
    object* find(std::string_view child_name) const;
    // "A/B/C": one step at a time from here; null as soon as a step is missing.
    object* find_path(std::string_view path) const;
    // "Root/A/B": the path from the root of this object's tree.
    std::string path() const;

    // ---- transform (y up, z forward; rotation as a unit quaternion)
    const glm::vec3& local_position() const { return m_position; }
    const glm::quat& local_rotation() const { return m_rotation; }
    const glm::vec3& local_scale() const { return m_scale; }
    void set_local_position(const glm::vec3& position);
    void set_local_rotation(const glm::quat& rotation);
    void set_local_scale(const glm::vec3& scale);
    glm::mat4 local_matrix() const;
    const glm::mat4& world_matrix() const; // parent's world matrix × local matrix, cached
    glm::vec3 position() const;            // world
    glm::quat rotation() const;            // world
    glm::vec3 lossy_scale() const;         // world, ignoring skew
    void set_position(const glm::vec3& world_position);
    void set_rotation(const glm::quat& world_rotation);
    glm::vec3 transform_point(const glm::vec3& local_point) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;
    // Bumped whenever this object's world matrix may have changed (own or an ancestor's change,
    // re-parenting); lets caches such as UI layout know when to recompute.
    std::uint64_t transform_version() const;

    // ---- components
    template <class T, class... Args>
    requires std::is_base_of_v<component, T> T& add_component(Args&&... args)
    {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *made;
        attach(std::move(made), registry().type_of<T>());
        return result;
    }
    // Adds a default-made component of a registered type (templates, copies).
    component& add_component(const type_info& type);

    template <class T>
    T* get_component() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const
    {
        std::vector<T*> found;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) found.push_back(t);
        return found;
    }
    // This object and its descendants, depth first in sibling order; inactive ones only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const
    {
        if (!include_inactive && !m_active_in_hierarchy) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& found, bool include_inactive = false) const
    {
        if (!include_inactive && !m_active_in_hierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) found.push_back(t);
        for (const auto& child : m_children) child->get_components_in_children<T>(found, include_inactive);
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const
    {
        std::vector<T*> found;
        get_components_in_children<T>(found, include_inactive);
        return found;
    }
    // This object or its nearest ancestor with a T.
    template <class T>
    T* get_component_in_parent() const
    {
        for (const object* o = this; o; o = o->m_parent)
            if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<component>>& components() const { return m_components; }

    // ---- routines (run after the frame's updates on scaled time; end silently with the object;
    // held while the object is inactive in the hierarchy)
    routine_id start_routine(routine r);
    void stop_routine(routine_id id);
    void stop_all_routines();

    // Same as owner_world().destroy(*this).
    void destroy();

private:
    friend class world;
    friend class component;
    object(world& owner, std::string name);
    void attach(std::unique_ptr<component> made, const type_info& type);
    void mark_transform_dirty();
    void refresh_activity(); // recomputes active-in-hierarchy here and below, firing callbacks

    world* m_world;
    std::string m_name;
    object* m_parent = nullptr;
    std::vector<std::unique_ptr<object>> m_children;
    std::vector<std::unique_ptr<component>> m_components;
    bool m_active_self = true;
    bool m_active_in_hierarchy = false;
    bool m_dying = false; // destroy has begun: no more re-parenting or activation

    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_scale{1.0f};
    mutable glm::mat4 m_world_matrix{1.0f};
    mutable bool m_world_dirty = true;
    mutable std::uint64_t m_transform_version = 0;
};

// ---- handle fields in templates (declared in registry.hpp) ---------------------------------

template <class T>
std::string field_traits<handle<T>>::parse(std::string_view text, handle<T>& value, field_context& context)
{
    value.reset();
    if (text.empty()) return {};
    context.defer([&value, path = std::string(text)](object& root) -> std::string {
        object* found = nullptr;
        if (std::string error = resolve_object_path(root, path, found); !error.empty()) return error;
        if constexpr (std::is_same_v<T, object>) {
            value = handle<object>(found);
        } else {
            T* c = found->get_component<T>();
            if (!c) return detail::quote(path) + " has no component of the field's type";
            value = handle<T>(c);
        }
        return {};
    });
    return {};
}

template <class T>
std::string field_traits<std::vector<handle<T>>>::parse(std::string_view text, std::vector<handle<T>>& value,
                                                        field_context& context)
{
    value.clear();
    std::size_t start = 0;
    std::vector<std::string> paths;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = text.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) paths.emplace_back(item);
        start = end + 1;
    }
    value.resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (std::string error = field_traits<handle<T>>::parse(paths[i], value[i], context); !error.empty())
            return error;
    return {};
}

} // namespace engine::scene

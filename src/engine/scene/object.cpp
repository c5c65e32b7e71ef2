// Scene objects: hierarchy, activity and the cached world transform.
#include "engine/scene/object.hpp"

#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::scene {

namespace {
// Shared by all objects, so two recomputations never get the same version number, even on
// different objects. The first one gets 1; 0 means the world matrix has not been computed yet.
std::uint64_t s_transform_counter = 0;

// The owning container of an object: its parent's children, or the world's roots.
std::vector<std::unique_ptr<object>>& siblings_of(object& o, std::vector<std::unique_ptr<object>>& roots)
{
    // The public accessor only gives a const view. The vector itself is a non-const member, so
    // casting the const away to reorder it is well defined.
    return o.parent() ? const_cast<std::vector<std::unique_ptr<object>>&>(o.parent()->children()) : roots;
}
} // namespace

object::object(world& owner, std::string name) : m_world(&owner), m_name(std::move(name))
{
}

object::~object() = default;

void object::set_active(bool active)
{
    // A dying object keeps its flags, so a callback run during destruction cannot switch it back
    // on.
    if (m_dying || m_active_self == active) return;
    m_active_self = active;
    refresh_activity();
}

// Relies on descendants agreeing with this object's flag: if the flag here does not change,
// nothing below is visited. An object that is active itself under an inactive parent gets false,
// and turns true when the parent's own refresh reaches it.
void object::refresh_activity()
{
    const bool now = m_active_self && (!m_parent || m_parent->m_active_in_hierarchy) && !m_dying;
    if (now == m_active_in_hierarchy) return;
    // Stored before any callback runs, so callbacks and the children's refresh below read the new
    // state.
    m_active_in_hierarchy = now;
    // While the world is building, flags still spread down the tree but components are not
    // refreshed.
    const bool notify = m_world->m_building == 0;
    if (notify) {
        // Goes by index and rereads the size, because a callback may add components and reallocate
        // the vector, which would invalidate iterators.
        for (std::size_t i = 0; i < m_components.size(); ++i) m_world->refresh_component(*m_components[i]);
    }
    // Callbacks may change the children; visit the ones there were, while they are still ours.
    std::vector<handle<object>> kids;
    kids.reserve(m_children.size());
    for (const auto& c : m_children) kids.emplace_back(c.get());
    for (const auto& k : kids)
        if (object* child = k.get(); child && child->m_parent == this) child->refresh_activity();
}

void object::set_parent(object* new_parent, bool keep_world_pose)
{
    if (m_dying) return;
    // is_descendant_of also counts the object itself, so self-parenting is refused along with
    // cycles. A cycle would make the walks up m_parent endless.
    if (new_parent && (new_parent->is_descendant_of(*this) || new_parent->m_world != m_world || new_parent->m_dying)) {
        log::error("set_parent: \"" + new_parent->name() + "\" cannot become the parent of \"" + m_name + "\"");
        return;
    }
    // Must be read while m_parent is still the old parent; the pose to keep is gone afterwards.
    const glm::mat4 world_before = world_matrix();
    // siblings_of goes by the current parent, so it is called once before m_parent changes and
    // again after. With an unchanged parent both are the same list, and the object just moves to
    // its end.
    auto& from = siblings_of(*this, m_world->m_roots);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<object> owned = std::move(*it);
    from.erase(it);
    m_parent = new_parent;
    auto& to = siblings_of(*this, m_world->m_roots);
    to.push_back(std::move(owned));
    if (keep_world_pose) {
        // Solves parent world × local = old world for local. With an unrotated, unscaled parent at
        // x = 10 and the object at world x = 12, local x becomes 2.
        const glm::mat4 local = new_parent ? glm::inverse(new_parent->world_matrix()) * world_before : world_before;
        m_position = glm::vec3(local[3]);
        m_scale = {glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])),
                   glm::length(glm::vec3(local[2]))};
        // The axes are divided by their lengths to leave pure rotation. If one length is zero
        // there is no direction to recover, so the previous local rotation stays.
        if (m_scale.x > 0.0f && m_scale.y > 0.0f && m_scale.z > 0.0f) {
            const glm::mat3 turn(glm::vec3(local[0]) / m_scale.x, glm::vec3(local[1]) / m_scale.y,
                                 glm::vec3(local[2]) / m_scale.z);
            m_rotation = glm::normalize(glm::quat_cast(turn));
        }
    }
    // Comes before the activity refresh, so callbacks fired there read transforms under the new
    // parent.
    mark_transform_dirty();
    refresh_activity();
}

int object::sibling_index() const
{
    const auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void object::set_sibling_index(int index)
{
    if (m_dying) return;
    auto& list = siblings_of(*this, m_world->m_roots);
    const int from = sibling_index();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<object> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // `to` is the final index, counted after the removal: moving A from 0 to 2 in A B C D leaves B
    // C D, then gives B C A D.
    list.insert(list.begin() + to, std::move(owned));
}

void object::set_as_last_sibling()
{
    // Far beyond any real index; the clamp turns it into the last position, such as 3 among four
    // siblings.
    set_sibling_index(1 << 30);
}
void object::set_as_first_sibling()
{
    set_sibling_index(0);
}

bool object::is_descendant_of(const object& ancestor) const
{
    for (const object* o = this; o; o = o->m_parent)
        if (o == &ancestor) return true;
    return false;
}

object* object::find(std::string_view child_name) const
{
    for (const auto& c : m_children)
        if (c->m_name == child_name) return c.get();
    return nullptr;
}

object* object::find_path(std::string_view path) const
{
    const object* at = this;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        // Rejects a leading or doubled slash, as in "/A" or "A//B". An entirely empty path never
        // enters the loop and yields this object.
        if (step.empty()) return nullptr;
        at = at->find(step);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (slash != std::string_view::npos && path.empty()) return nullptr; // trailing "/"
    }
    return const_cast<object*>(at);
}

std::string object::path() const
{
    std::string result = m_name;
    // The result starts with the root's own name, which find_path called on that root does not
    // expect: it takes "A/B", not "Root/A/B".
    for (const object* o = m_parent; o; o = o->m_parent) result = o->m_name + "/" + result;
    return result;
}

void object::set_local_position(const glm::vec3& position)
{
    m_position = position;
    mark_transform_dirty();
}

void object::set_local_rotation(const glm::quat& rotation)
{
    m_rotation = rotation;
    mark_transform_dirty();
}

void object::set_local_scale(const glm::vec3& scale)
{
    m_scale = scale;
    mark_transform_dirty();
}

glm::mat4 object::local_matrix() const
{
    // Points are scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_position) * glm::mat4_cast(m_rotation);
    return glm::scale(m, m_scale);
}

// A dirty object's descendants are all dirty (computing a child first cleans its ancestors),
// so marking can stop at the first object that is dirty already.
void object::mark_transform_dirty()
{
    if (m_world_dirty) return;
    m_world_dirty = true;
    for (const auto& c : m_children) c->mark_transform_dirty();
}

const glm::mat4& object::world_matrix() const
{
    if (m_world_dirty) {
        // The recursion cleans dirty ancestors first, which keeps the rule that nothing clean sits
        // below a dirty object.
        m_world_matrix = m_parent ? m_parent->world_matrix() * local_matrix() : local_matrix();
        m_world_dirty = false;
        m_transform_version = ++s_transform_counter;
    }
    return m_world_matrix;
}

std::uint64_t object::transform_version() const
{
    // Versions advance on recomputation, not in the setters, so pending changes must be settled
    // before reading. Several setter calls between two reads count as one bump.
    world_matrix();
    return m_transform_version;
}

glm::vec3 object::position() const
{
    return glm::vec3(world_matrix()[3]);
}

glm::quat object::rotation() const
{
    // Combines quaternions up the parent chain instead of extracting them from the world matrix,
    // so scale never enters the result.
    return m_parent ? m_parent->rotation() * m_rotation : m_rotation;
}

glm::vec3 object::lossy_scale() const
{
    const glm::mat4& m = world_matrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void object::set_position(const glm::vec3& world_position)
{
    set_local_position(m_parent ? glm::vec3(glm::inverse(m_parent->world_matrix()) * glm::vec4(world_position, 1.0f))
                                : world_position);
}

void object::set_rotation(const glm::quat& world_rotation)
{
    // Inverse of rotation(): under a parent turned 90° about y, a world turn of 120° about y is
    // stored as 30°.
    set_local_rotation(m_parent ? glm::inverse(m_parent->rotation()) * world_rotation : world_rotation);
}

glm::vec3 object::transform_point(const glm::vec3& local_point) const
{
    return glm::vec3(world_matrix() * glm::vec4(local_point, 1.0f));
}

glm::vec3 object::inverse_transform_point(const glm::vec3& world_point) const
{
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(world_point, 1.0f));
}

component& object::add_component(const type_info& type)
{
    if (!type.make) throw std::logic_error("component type cannot be made by name: " + type.name);
    std::unique_ptr<component> made = type.make();
    component& result = *made;
    attach(std::move(made), type);
    return result;
}

void object::attach(std::unique_ptr<component> made, const type_info& type)
{
    component& c = *made;
    // Owner and type are set before enlist and on_created, since owner() and type() dereference
    // them.
    c.m_owner = this;
    c.m_type = &type;
    m_components.push_back(std::move(made));
    m_world->enlist(c);
    c.on_created();
    // on_created may already have destroyed the component, hence the check. During a build the
    // refresh is skipped.
    if (c.alive() && m_world->m_building == 0) m_world->refresh_component(c);
}

routine_id object::start_routine(routine r)
{
    return m_world->start_routine(*this, std::move(r));
}
void object::stop_routine(routine_id id)
{
    m_world->stop_routine(id);
}
void object::stop_all_routines()
{
    m_world->stop_routines_of(*this);
}
void object::destroy()
{
    m_world->destroy(*this);
}

} // namespace engine::scene

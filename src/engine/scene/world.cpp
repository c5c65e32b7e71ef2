// The world: lifecycle passes, copy and destroy, finding, routines and tweens, end of frame.
#include "engine/scene/world.hpp"

#include "engine/device/log.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace engine::scene {

namespace {
// Keeps the object tree and drives its behaviours, routines and tweens through the frame. tick
// sets the clock, runs the behaviour passes, resumes routines and then moves tweens; end_frame is
// a separate call that frees what was destroyed. Destroying is split for that reason: callbacks
// run and handles go absent at once, while the memory stays until end_frame, so passes holding
// plain pointers can go on. Trees made in a build or a copy stay quiet until notify_tree wakes
// them. Callbacks may change the lists at many points, which is why the passes go by index up to a
// count taken first.
world* s_current = nullptr;

// Resumes the innermost waiting routine of a chain; a failure ends the chain with an error.
void resume(detail::routine_state& state)
{
    // Cleared before resuming, because the routine sets its next wait itself when it suspends;
    // clearing afterwards would wipe that out.
    state.kind = detail::routine_state::wait::none;
    state.condition = nullptr;
    state.innermost.resume();
    // The failure is kept in the state and logged here, so one failing routine does not end the
    // pass for the others.
    if (!state.failure) return;
    try {
        std::rethrow_exception(state.failure);
    } catch (const std::exception& error) {
        log::error(std::string("routine failed: ") + error.what());
    } catch (...) {
        log::error("routine failed");
    }
    state.failure = nullptr;
    state.finished = true;
}
} // namespace

// Held by pointer in m_routines: the routine's promise points at `state`, which must not move when
// the list grows.
struct world::routine_entry {
    routine_id id = 0;
    handle<object> owner;
    routine root;
    detail::routine_state state;
    // Stopping just sets this. The entry is erased later, so a routine may stop itself while its
    // own frame is running.
    bool stopped = false;
    bool done() const { return stopped || state.finished; }
};

// The newest world becomes the current one; make_current can change that later.
world::world()
{
    s_current = this;
}

world::~world()
{
    // Callbacks run first, while the world is still whole. Routines go next, as their frames may
    // point into the dead objects that end_frame then frees.
    destroy_all();
    m_routines.clear();
    m_tweens.clear();
    end_frame();
    // Another world may have become current since, and must stay so.
    if (s_current == this) s_current = nullptr;
}

world* world::current()
{
    return s_current;
}
void world::make_current()
{
    s_current = this;
}

// ---- objects -------------------------------------------------------------------------------

object& world::create(std::string name, object* parent)
{
    // Checked before anything is made, so a refused parent leaves the world unchanged.
    if (parent && (parent->destroyed() || &parent->owner_world() != this))
        throw std::invalid_argument("create: the parent of \"" + name + "\" is destroyed or of another world");
    std::unique_ptr<object> made(new object(*this, std::move(name)));
    object& result = *made;
    result.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(std::move(made));
    result.m_active_in_hierarchy = !parent || parent->m_active_in_hierarchy;
    return result;
}

// Only behaviours join the list for the frame passes. Appending keeps a newcomer past the count of
// a pass already running.
void world::enlist(component& c)
{
    if (auto* b = dynamic_cast<behaviour*>(&c)) m_behaviours.push_back(b);
}

// Brings one component in line with its object: wake once, on first being active, then on_enable
// or on_disable when its taking part changes. Calling it again with nothing changed does nothing.
void world::refresh_component(component& c)
{
    if (!c.alive() || c.m_destroying) return;
    object& o = *c.m_owner;
    if (o.m_active_in_hierarchy && !c.m_woken) {
        // Set before the call, so a refresh from inside wake does not wake it twice.
        c.m_woken = true;
        c.wake();
        // wake may have destroyed the component, which must then not be enabled.
        if (!c.alive() || c.m_destroying) return;
    }
    const bool want = o.m_active_in_hierarchy && c.wants_to_take_part();
    if (want == c.m_taking_part) return;
    // Stored before the callback, so a refresh made from inside it compares with the new state.
    c.m_taking_part = want;
    if (want)
        c.on_enable();
    else
        c.on_disable();
}

// Goes from parent to children, so a parent's components are awake before those below it. An
// inactive object stops the walk for its whole subtree.
void world::notify_tree(object& top)
{
    if (m_building > 0 || !top.alive() || !top.m_active_in_hierarchy) return;
    // The size is read on each turn because a wake may add components to this object.
    for (std::size_t i = 0; i < top.m_components.size(); ++i) refresh_component(*top.m_components[i]);
    // Callbacks may destroy or move siblings during the walk. A handle goes absent for a destroyed
    // child, and the parent check drops one that has moved away.
    std::vector<handle<object>> kids;
    kids.reserve(top.m_children.size());
    for (const auto& c : top.m_children) kids.emplace_back(c.get());
    for (const auto& k : kids)
        if (object* child = k.get(); child && child->m_parent == &top) notify_tree(*child);
}

void world::end_build(const std::vector<object*>& tops)
{
    // Builds nest by count: when an inner one closes, notify_tree still finds the count above 0
    // and does nothing.
    if (m_building > 0) --m_building;
    for (object* top : tops)
        if (top) notify_tree(*top);
}

namespace {
struct copy_pair {
    const component* from;
    component* to;
};

// Makes objects and components, but no field values. Those wait in `pairs` until the map covers
// the whole tree, since a field may refer to something copied later.
object& clone_tree(world& w, const object& original, object* parent, remap_table& map, std::vector<copy_pair>& pairs)
{
    object& made = w.create(original.name(), parent);
    map.add(original, made);
    made.set_active(original.active_self());
    made.set_local_position(original.local_position());
    made.set_local_rotation(original.local_rotation());
    made.set_local_scale(original.local_scale());
    for (const auto& c : original.components()) {
        // A destroyed component stays in its object's list until end_frame, so it has to be
        // skipped here.
        if (!c->alive()) continue;
        const type_info& type = c->type();
        if (!type.make) {
            log::error("copy: component " + type.name + " of \"" + original.path() + "\" cannot be made; left out");
            continue;
        }
        component& copy = made.add_component(type);
        map.add(*c, copy);
        pairs.push_back({c.get(), &copy});
    }
    for (const auto& child : original.children())
        if (child->alive()) clone_tree(w, *child, &made, map, pairs);
    return made;
}
} // namespace

object& world::copy(const object& original, object* parent)
{
    if (original.destroyed()) throw std::invalid_argument("copy of a destroyed object \"" + original.name() + "\"");
    remap_table map;
    std::vector<copy_pair> pairs;
    // Into its own subtree: built aside first, so the copy does not meet itself while copying.
    const bool inside = parent && parent->is_descendant_of(original);
    // Keeps callbacks back while the fields are still unset; notify_tree at the end runs them once
    // the copy is complete.
    ++m_building;
    object* top = nullptr;
    try {
        top = &clone_tree(*this, original, inside ? nullptr : parent, map, pairs);
        // Moved into place only now; until here the copy was a separate root and the original's
        // child lists did not grow.
        if (inside) top->set_parent(parent);
        for (const copy_pair& p : pairs) {
            for (const field_info& f : p.from->type().fields) f.copy(*p.to, *p.from, map);
            auto* from_b = dynamic_cast<const behaviour*>(p.from);
            // The flag is written directly, not through set_enabled, and takes effect when
            // notify_tree refreshes the component.
            if (auto* to_b = dynamic_cast<behaviour*>(p.to); to_b && from_b) to_b->m_enabled = from_b->m_enabled;
        }
    } catch (...) {
        --m_building;
        if (top) destroy(*top);
        throw;
    }
    --m_building;
    notify_tree(*top);
    return *top;
}

// Runs on_disable, if it was taking part, and then on_destroy. The flag is set first, so a
// callback destroying the same component does not start this again.
void world::retire(component& c)
{
    if (!c.alive() || c.m_destroying) return;
    c.m_destroying = true;
    if (c.m_taking_part) {
        c.m_taking_part = false;
        c.on_disable();
    }
    if (c.m_woken) c.on_destroy(); // a component that never woke was never set up
}

// Indexes and sizes are read anew on each turn because these callbacks may add components or
// children.
void world::retire(object& o)
{
    for (std::size_t i = 0; i < o.m_components.size(); ++i) retire(*o.m_components[i]);
    for (std::size_t i = 0; i < o.m_children.size(); ++i) retire(*o.m_children[i]);
}

void world::destroy(object& target)
{
    // A callback may destroy an object that is already on its way out, directly or through its
    // parent; that does nothing.
    if (!target.alive() || target.m_dying) return;
    // Mark the whole subtree first, so callbacks cannot re-parent or revive any part of it.
    std::vector<object*> subtree{&target};
    // The list grows while the loop runs, so children of children are reached as well. `first`
    // lets a late arrival be marked without going over the earlier ones.
    auto mark_from = [&subtree](std::size_t first) {
        for (std::size_t i = first; i < subtree.size(); ++i) {
            subtree[i]->m_dying = true;
            for (const auto& c : subtree[i]->m_children) subtree.push_back(c.get());
        }
    };
    mark_from(0);
    // on_disable/on_destroy run while the objects are still in place (a graphic can still find
    // its canvas); then the subtree leaves the hierarchy and its handles go absent.
    retire(target);
    // Those callbacks may have made objects under the dying subtree: they go with it.
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (std::size_t k = 0; k < subtree[i]->m_children.size(); ++k) {
            object* late = subtree[i]->m_children[k].get();
            if (late->m_dying) continue;
            // The late object and whatever hangs below it are appended from here on, and the outer
            // loop goes on to look under them too.
            const std::size_t first = subtree.size();
            subtree.push_back(late);
            mark_from(first);
            retire(*late);
        }
    }
    std::vector<std::unique_ptr<object>>& from = target.m_parent ? target.m_parent->m_children : m_roots;
    // Looked up after the callbacks, which may have changed the order of the siblings.
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &target; });
    if (it != from.end()) {
        // Children are owned by their parents, so moving the top keeps the whole subtree in memory
        // until end_frame.
        m_dead_objects.push_back(std::move(*it));
        from.erase(it);
    }
    for (object* o : subtree) {
        o->m_active_in_hierarchy = false;
        for (const auto& c : o->m_components) c->release_slot();
        o->release_slot();
    }
    // The update list still holds pointers to the dead behaviours; this tells end_frame to drop
    // them before the memory goes.
    m_behaviours_dirty = true;
}

void world::destroy(component& target)
{
    if (!target.alive() || target.m_destroying) return;
    retire(target);
    target.release_slot();
    // Notes the owner and not the component. If the owner is destroyed too, its handle goes absent
    // and the component is freed along with it.
    m_component_graves.emplace_back(target.m_owner);
    m_behaviours_dirty = true;
}

// Takes the last root anew on each turn, so roots made by a callback meanwhile are destroyed as
// well.
void world::destroy_all()
{
    while (!m_roots.empty()) destroy(*m_roots.back());
}

// ---- finding -------------------------------------------------------------------------------

namespace {
// Depth first, with a parent before its children. False means the visitor asked to stop and is
// passed all the way up; an inactive object that is skipped gives true, so its siblings are still
// visited.
bool visit_tree(object& o, const std::function<bool(object&)>& visit, bool include_inactive)
{
    if (!include_inactive && !o.active_in_hierarchy()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (!visit_tree(o.child(i), visit, include_inactive)) return false;
    return true;
}
} // namespace

void world::for_each(const std::function<bool(object&)>& visit, bool include_inactive) const
{
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (!visit_tree(*m_roots[i], visit, include_inactive)) return;
}

object* world::find(std::string_view name) const
{
    object* found = nullptr;
    // Storing the object and returning false ends the walk, so of several objects with one name
    // the first in tree order is found.
    for_each([&](object& o) { return o.name() == name ? (found = &o, false) : true; }, false);
    return found;
}

object* world::find_including_inactive(std::string_view name) const
{
    object* found = nullptr;
    for_each([&](object& o) { return o.name() == name ? (found = &o, false) : true; }, true);
    return found;
}

object* world::find_path(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    // Without a slash the position is npos and this is the whole path.
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : m_roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // The search stays with the first root of that name: if "a/b" is not under it, a second
        // root "a" is not tried. Inactive roots count here, unlike in find.
        return r->find_path(path.substr(slash + 1));
    }
    return nullptr;
}

// ---- the frame -----------------------------------------------------------------------------

void world::set_time_scale(float scale)
{
    // Negative, infinite and NaN scales become 0, which stops scaled time while unscaled time runs
    // on.
    m_time_scale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void world::begin_frame(float unscaled_dt)
{
    // A bad step counts as 0, so neither clock runs backwards or turns into NaN. A step of 0.02 at
    // a scale of 0.5 moves `time` by 0.01 and `unscaled_time` by 0.02.
    if (!std::isfinite(unscaled_dt) || unscaled_dt < 0.0f) unscaled_dt = 0.0f;
    m_time.unscaled_delta = unscaled_dt;
    m_time.delta = unscaled_dt * m_time_scale;
    m_time.unscaled_time += unscaled_dt;
    m_time.time += m_time.delta;
    ++m_time.frame;
}

// Behaviours attached during a pass wait for the next frame: the passes run over the list as it
// was when they began.
void world::run_updates()
{
    // Three whole passes: the starts that are due come before the first update, and the updates
    // before the first late_update.
    std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The pointer stays good even if an earlier callback destroyed this behaviour, since
        // memory is freed in end_frame; alive() then skips it.
        behaviour* b = m_behaviours[i];
        if (b->alive() && b->m_taking_part && !b->m_started) {
            b->m_started = true;
            b->start();
        }
    }
    const float dt = m_time.delta;
    // Now includes behaviours attached by a start, but they have not started themselves, so
    // m_started keeps them out until the next frame.
    count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        behaviour* b = m_behaviours[i];
        if (b->alive() && b->m_taking_part && b->m_started) b->update(dt);
    }
    count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        behaviour* b = m_behaviours[i];
        if (b->alive() && b->m_taking_part && b->m_started) b->late_update(dt);
    }
}

void world::render_image(gfx::render_target* source, gfx::render_target* destination)
{
    const std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        behaviour* b = m_behaviours[i];
        // Does not ask for m_started, so a behaviour can get this call before its start has run.
        if (b->alive() && b->m_taking_part) b->on_render_image(source, destination);
    }
}

void world::application_quit()
{
    // One behaviour failing at quit must not keep the others (the game's save) from theirs; the
    // first failure still reaches the caller.
    std::exception_ptr failure;
    const std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        behaviour* b = m_behaviours[i];
        if (!b->alive() || !b->m_taking_part) continue;
        try {
            b->on_application_quit();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void world::tick(float unscaled_dt)
{
    begin_frame(unscaled_dt);
    run_updates();
    run_routines();
}

void world::end_frame()
{
    // Routine frames may hold pointers into dying objects: they go before the objects do.
    std::erase_if(m_routines, [](const auto& e) { return e->done() || !e->owner; });
    // Dropped together with their callbacks before the objects are freed.
    std::erase_if(m_tweens, [](const auto& t) { return t->finished || !t->owner; });
    if (m_behaviours_dirty) {
        std::erase_if(m_behaviours, [](behaviour* b) { return !b->alive(); });
        m_behaviours_dirty = false;
    }
    // Components destroyed on their own wait in their object's list until now. Freeing runs
    // destructors, which may destroy more (a screen taking its window down): what they destroy
    // waits for the next end of frame, when the update list has let go of it first.
    std::vector<handle<object>> graves;
    // Taken out of the member first, so that what destructors destroy goes into a fresh list and
    // not into the one being walked.
    graves.swap(m_component_graves);
    // An absent owner was destroyed as a whole, and its components go with it below. An owner
    // noted twice finds nothing left the second time.
    for (const auto& owner : graves)
        if (object* o = owner.get()) std::erase_if(o->m_components, [](const auto& c) { return !c->alive(); });
    graves.clear();
    if (m_component_graves.empty()) m_component_graves.swap(graves); // keeps the storage
    std::vector<std::unique_ptr<object>> dead;
    dead.swap(m_dead_objects);
    dead.clear();
    // Swapped back just when nothing new has arrived, as the fresh entries must wait for the next
    // call.
    if (m_dead_objects.empty()) m_dead_objects.swap(dead);
}

// ---- routines ------------------------------------------------------------------------------

routine_id world::start_routine(object& owner, routine r)
{
    // An empty routine or a destroyed owner gives 0 and starts nothing.
    if (!r || !owner.alive()) return 0;
    auto entry = std::make_unique<routine_entry>();
    entry->id = m_next_routine++;
    entry->owner = handle<object>(owner);
    entry->root = std::move(r);
    // Points at the world's clocks, so the routine reads the present time whenever it sets a wait.
    entry->state.scaled_time = &m_time.time;
    entry->state.unscaled_time = &m_time.unscaled_time;
    entry->state.innermost = entry->root.handle();
    entry->root.handle().promise().state = &entry->state;
    // Taken before `entry` is moved away. The object itself stays put, even if the routine starts
    // others and the list grows.
    routine_entry& e = *entry;
    m_routines.push_back(std::move(entry));
    // Like any routine start: it runs at once up to its first wait.
    resume(e.state);
    return e.id;
}

void world::stop_routine(routine_id id)
{
    for (auto& e : m_routines)
        if (e->id == id) e->stopped = true;
}

void world::stop_routines_of(const object& owner)
{
    for (auto& e : m_routines)
        if (e->owner.get() == &owner) e->stopped = true;
}

std::size_t world::routine_count() const
{
    // Leaves out entries that are over or lost their owner but have not been erased yet.
    return std::count_if(m_routines.begin(), m_routines.end(), [](const auto& e) { return !e->done() && e->owner; });
}

namespace {
bool due(detail::routine_state& s, const frame_time& time)
{
    using wait = detail::routine_state::wait;
    switch (s.kind) {
    case wait::none:
    case wait::frame: return true;
    // resume_at is a point in time, not a remainder. With a time scale of 0 this wait does not
    // come due, while the unscaled one does.
    case wait::seconds: return time.time >= s.resume_at;
    case wait::unscaled_seconds: return time.unscaled_time >= s.resume_at;
    // A missing condition counts as met, so the routine cannot hang on it.
    case wait::until: return !s.condition || s.condition();
    }
    return true;
}
} // namespace

void world::run_routines()
{
    // Routines started during this pass have run up to their first wait already.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        routine_entry& e = *m_routines[i];
        if (e.done()) continue;
        object* owner = e.owner.get();
        if (!owner) {
            e.stopped = true;
            continue;
        }
        // The routine rests while its owner is inactive, but the clock runs on: a deadline passed
        // meanwhile is due in the first pass after the owner is active again.
        if (!owner->active_in_hierarchy()) continue;
        bool ready = false;
        try {
            ready = due(e.state, m_time);
        } catch (const std::exception& error) {
            log::error(std::string("routine failed in its wait condition: ") + error.what());
            // `ready` is still false after a throw, so the routine is not resumed and is erased
            // after the loop.
            e.stopped = true;
        }
        if (ready) resume(e.state);
    }
    std::erase_if(m_routines, [](const auto& e) { return e->done(); });
    // Tweens come last, so one added by a routine in this pass gets its first step in the same
    // frame.
    run_tweens();
}

// ---- tweens --------------------------------------------------------------------------------

tween_id world::add_tween(tween t)
{
    t.id = m_next_tween++;
    // Progress is reset here, so a tween filled from a used one starts from the beginning.
    t.elapsed = 0.0f;
    t.loops_done = 0;
    t.finished = false;
    const tween_id id = t.id;
    m_tweens.push_back(std::make_unique<tween>(std::move(t)));
    return id;
}

namespace {
// Where a tween stands after `run` seconds past its delay: the loop it is in and its progress.
void place(const tween& t, float run, int& loop, float& progress)
{
    if (t.duration <= 0.0f) {
        // Without a duration the loops count as done, so the tween finishes on its first step. An
        // endless one stays in loop 0 at full progress until killed.
        loop = t.loops > 0 ? t.loops : 0;
        progress = 1.0f;
        return;
    }
    // With a duration of 2 and a run of 5 this is loop 2 at progress 0.5.
    loop = static_cast<int>(std::floor(run / t.duration));
    progress = run / t.duration - static_cast<float>(loop);
}

float shaped(const tween& t, int loop, float progress)
{
    // Loops count from 0, so the odd ones run backwards. Turning the progress and not the result
    // makes them retrace the same curve.
    const bool backwards = t.yoyo && loop % 2 == 1;
    return evaluate(t.curve, backwards ? 1.0f - progress : progress);
}

// The last step of a tween, as if it had run to its end.
void finish(tween& t)
{
    // The direction of the last loop decides the end value: two loops with yoyo end at 0, where
    // they began.
    const int last = t.loops > 0 ? t.loops - 1 : 0;
    const float value = shaped(t, last, 1.0f);
    // Set before the callbacks, so killing this tween from inside one does not finish it a second
    // time.
    t.finished = true;
    // The callbacks run from copies, so they stay whole even if one of them leads to the tween
    // being erased.
    auto apply = t.apply;
    auto done = t.on_complete;
    if (apply) apply(value);
    if (done) done();
}
} // namespace

void world::run_tweens()
{
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        tween& t = *m_tweens[i];
        if (t.finished) continue;
        if (!t.owner) {
            t.finished = true;
            continue;
        }
        t.elapsed += t.unscaled ? m_time.unscaled_delta : m_time.delta;
        // elapsed includes the delay, so time running past the delay within a frame already counts
        // towards the first loop.
        if (t.elapsed < t.delay) continue;
        int loop = 0;
        float progress = 0.0f;
        place(t, t.elapsed - t.delay, loop, progress);
        // A step beyond the end goes through finish, which applies the exact end value and not the
        // overshot progress.
        if (t.loops > 0 && loop >= t.loops) {
            finish(t);
            continue;
        }
        // Tweens are held by pointer: one the callback adds does not move this one.
        if (t.apply) t.apply(shaped(t, loop, progress));
    }
    std::erase_if(m_tweens, [](const auto& t) { return t->finished; });
}

// With `complete` the end value is applied and on_complete runs, provided the owner is still
// there; otherwise the tween stops where it is without a call.
void world::kill_tween(tween_id id, bool complete)
{
    for (auto& t : m_tweens) {
        if (t->id != id || t->finished) continue;
        if (complete && t->owner)
            finish(*t);
        else
            t->finished = true;
    }
}

void world::kill_tweens_of(const object& owner, bool complete)
{
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        tween& t = *m_tweens[i];
        if (t.owner.get() == &owner) kill_tween(t.id, complete);
    }
}

// False as well for an id that is unknown or whose tween has been erased.
bool world::tween_running(tween_id id) const
{
    for (const auto& t : m_tweens)
        if (t->id == id) return !t->finished && bool(t->owner);
    return false;
}

std::size_t world::tween_count() const
{
    return std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->finished && t->owner; });
}

} // namespace engine::scene

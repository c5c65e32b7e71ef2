// Handles to scene objects and components: small values that report "absent" as soon as their
// target is destroyed, even though its memory lives on until the end of the frame.
// DOES NOT own anything; the world and the objects own what handles point at.
#pragma once
#include <cstdint>
#include <vector>

namespace engine::scene {

class world;

// Base of everything a handle can point at (objects and components). Registers itself in the
// process-wide slot table while alive; `release_slot` makes every handle to it absent at once.
class entity {
public:
    entity();
    entity(const entity&) = delete;
    entity& operator=(const entity&) = delete;
    virtual ~entity();

    std::uint32_t slot_index() const { return m_slot; }
    std::uint32_t slot_generation() const;
    // False once the entity has been destroyed (it may still be in memory until the frame ends).
    bool alive() const { return m_slot != no_slot; }

    static constexpr std::uint32_t no_slot = 0xffffffffu;

protected:
    friend class world;
    void release_slot();

private:
    std::uint32_t m_slot = no_slot;
};

namespace detail {
struct slot {
    entity* target = nullptr;
    std::uint32_t generation = 0;
};
// One table for the process: the engine runs on the main thread only.
std::vector<slot>& slots();
entity* resolve(std::uint32_t index, std::uint32_t generation);
} // namespace detail

// A reference to an object or component that is "none" when never set or once its target is gone.
template <class T>
class handle {
public:
    handle() = default;
    handle(std::nullptr_t) {}
    handle(T* target) { assign(target); }
    handle(T& target) { assign(&target); }
    template <class U>
    requires std::is_base_of_v<T, U> handle(const handle<U>& other) { assign(other.get()); }

    T* get() const
    {
        if (m_index == entity::no_slot) return nullptr;
        return static_cast<T*>(detail::resolve(m_index, m_generation));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool absent() const { return get() == nullptr; }
    void reset() { m_index = entity::no_slot; }

    // Two handles are equal when they were made from the same entity (even once it is gone).
    friend bool operator==(const handle& a, const handle& b)
    {
        return a.m_index == b.m_index && (a.m_index == entity::no_slot || a.m_generation == b.m_generation);
    }
    friend bool operator==(const handle& a, const T* b) { return a.get() == b; }

private:
    void assign(T* target)
    {
        const entity* e = target;
        if (e && e->alive()) {
            m_index = e->slot_index();
            m_generation = e->slot_generation();
        } else {
            m_index = entity::no_slot;
        }
    }
    std::uint32_t m_index = entity::no_slot;
    std::uint32_t m_generation = 0;
};

} // namespace engine::scene

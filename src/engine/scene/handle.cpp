// The process-wide slot table behind handles: generation-counted slots, reused through a free list.
#include "engine/scene/handle.hpp"

namespace engine::scene {

namespace {
std::vector<std::uint32_t>& free_slots()
{
    static std::vector<std::uint32_t> s_free;
    return s_free;
}
} // namespace

namespace detail {
std::vector<slot>& slots()
{
    static std::vector<slot> s_slots;
    return s_slots;
}

entity* resolve(std::uint32_t index, std::uint32_t generation)
{
    auto& table = slots();
    if (index >= table.size()) return nullptr;
    const slot& s = table[index];
    return s.generation == generation ? s.target : nullptr;
}
} // namespace detail

entity::entity()
{
    auto& table = detail::slots();
    auto& free = free_slots();
    if (!free.empty()) {
        m_slot = free.back();
        free.pop_back();
    } else {
        m_slot = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[m_slot].target = this;
}

entity::~entity()
{
    release_slot();
}

std::uint32_t entity::slot_generation() const
{
    return alive() ? detail::slots()[m_slot].generation : 0;
}

void entity::release_slot()
{
    if (m_slot == no_slot) return;
    auto& s = detail::slots()[m_slot];
    s.target = nullptr;
    ++s.generation; // every handle made so far now resolves to nothing
    free_slots().push_back(m_slot);
    m_slot = no_slot;
}

} // namespace engine::scene

// The canvas's vertex and index lists: contiguous arrays of plain values that keep their capacity
// when cleared and hand out room for a whole quad at once (no per-element bounds or construction
// work, no allocation once grown). The canvas checks the room of all four lists once per quad and
// then takes it with extend_within.
#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

namespace endfall {

template <class T>
class quad_list {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit quad_list(size_t capacity = 0) { reserve(capacity); }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    const T* begin() const { return m_data.get(); }
    const T* end() const { return m_data.get() + m_size; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    operator std::span<const T>() const { return {m_data.get(), m_size}; }

    void clear() { m_size = 0; }
    void reserve(size_t capacity)
    {
        if (capacity <= m_capacity) return;
        std::unique_ptr<T[]> grown(new T[capacity]);
        if (m_size) std::memcpy(grown.get(), m_data.get(), m_size * sizeof(T));
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    bool fits(size_t count) const { return m_size + count <= m_capacity; }
    // Doubles the capacity, or more when `count` more values need more.
    void grow(size_t count) { reserve(std::max(m_size + count, m_capacity * 2)); }
    // Room for `count` more values at the end (the list grows when full); returns where they go.
    T* extend(size_t count)
    {
        if (!fits(count)) grow(count);
        return extend_within(count);
    }
    // The same when fits(count) is known to hold.
    T* extend_within(size_t count)
    {
        T* at = m_data.get() + m_size;
        m_size += count;
        return at;
    }
    // The same when the list is known to hold `size` values now (lists that grow in step).
    T* extend_within_from(size_t size, size_t count)
    {
        m_size = size + count;
        return m_data.get() + size;
    }

private:
    std::unique_ptr<T[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace endfall

// The windows a screen opened and keeps until they have closed: a closed window's object is gone
// (base_ui::destroyed), and the next prune frees what is left of it.
#pragma once
#include "ui/base_ui.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace endfall {

class window_list {
public:
    template <class T>
    T& add(std::unique_ptr<T> window)
    {
        T& added = *window;
        m_windows.push_back(std::move(window));
        return added;
    }
    // Frees the windows that have closed; call outside their own callbacks.
    void prune()
    {
        std::erase_if(m_windows, [](const std::unique_ptr<base_ui>& w) { return w->destroyed(); });
    }
    std::size_t open_count() const
    {
        return static_cast<std::size_t>(
            std::count_if(m_windows.begin(), m_windows.end(), [](const auto& w) { return !w->destroyed(); }));
    }
    const std::vector<std::unique_ptr<base_ui>>& windows() const { return m_windows; }

private:
    std::vector<std::unique_ptr<base_ui>> m_windows;
};

} // namespace endfall

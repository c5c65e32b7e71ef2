// The window that pops up over the tree after a purchase that adds kill speed: "+ 1 234 567 People
// per second". It closes on its close button or, once the tutorial is over, on a release anywhere
// on its backdrop. Three class-wide values let the tutorial wait for it, point at its close button
// and learn when it has closed.
#pragma once
#include "engine/scene/handle.hpp"
#include "ui/base_ui.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace endfall {

class game;

class kill_speed_ui : public base_ui {
public:
    using listener = std::function<void()>;

    // A notification raised once for every window of this class that closes. Adding and removing
    // swap the whole list atomically, so they are safe against each other and against a raise.
    class closed_event {
    public:
        // Returns the id that removes the listener again.
        std::uint64_t add(listener l);
        void remove(std::uint64_t id);
        bool has_listeners() const;
        void raise() const;

    private:
        struct entry {
            std::uint64_t id;
            listener call;
        };
        using list = std::vector<entry>;
        std::atomic<std::shared_ptr<const list>> m_list{std::make_shared<const list>()};
        std::atomic<std::uint64_t> m_next_id{1};
    };

    static closed_event m_on_closed_event;
    // The close button of the window shown last; absent once that window is gone.
    static engine::scene::handle<engine::scene::object> m_current_close_button;
    // The scale of the window animated last: 0.001 just shown, 1 fully open.
    static float m_window_scale;

    // Built hidden, showing the absolute kill speed that `kill_speed` adds over one second.
    kill_speed_ui(const game& g, float kill_speed);

    void show(bool recreate) override;
    void tick_animations(float dt) override;
    // Shrinks the window out and raises the close event (once per window).
    void close();

private:
    bool m_closed = false;
};

} // namespace endfall

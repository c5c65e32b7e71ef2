// Routines: C++20 coroutines owned by a scene object that wait across frames.
//
//   scene::routine blink(scene::object& lamp) {
//       for (int i = 0; i < 3; ++i) {
//           lamp.set_active(!lamp.active_self());
//           co_await scene::wait_seconds{0.5f};
//       }
//       co_await scene::wait_until{[&] { return ready; }};
//       co_await scene::next_frame{};
//       co_await other_routine();          // runs another routine to its end first
//   }
//   lamp.start_routine(blink(lamp));     // runs at once up to its first wait
//
// The world resumes waiting routines once per frame after the updates (world::run_routines).
// wait_seconds counts scaled time, wait_unscaled_seconds real time. A routine whose object is
// destroyed is ended silently: its frame is destroyed without running further (locals are
// destructed). While its object is inactive in the hierarchy a routine is held, not resumed.
// An exception escaping a routine ends it and is logged as an error.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine::scene {

struct wait_seconds {
    float seconds;
};
struct wait_unscaled_seconds {
    float seconds;
};
// Not an aggregate on purpose: g++ 12 destroys a member of an aggregate temporary made inside a
// co_await expression twice (once as the member, once as the temporary it was copied from), which
// freed every condition too big for std::function's inline buffer twice. The constructor takes
// the condition over once. The same compiler also destroys twice what a lambda written inside the
// co_await captures by value, so such a lambda is refused here: name it before the co_await.
struct wait_until {
    template <class condition_type>
    requires(!std::is_same_v<std::remove_cvref_t<condition_type>, wait_until>) wait_until(condition_type&& c)
        : condition(std::forward<condition_type>(c))
    {
        using made = std::remove_cvref_t<condition_type>;
        static_assert(std::is_lvalue_reference_v<condition_type> || std::is_trivially_destructible_v<made> ||
                          std::is_same_v<made, std::function<bool()>>,
                      "a condition that owns its captures is destroyed twice by g++ 12 when it is made "
                      "inside co_await: name it first (auto ready = [...] {...}; co_await wait_until{ready};)");
    }
    std::function<bool()> condition;
};
struct next_frame {};

namespace detail {
// What the routine chain (a routine and the routines it awaits) is waiting for.
struct routine_state {
    enum class wait { none, frame, seconds, unscaled_seconds, until };
    wait kind = wait::none;
    double resume_at = 0.0;
    std::function<bool()> condition;
    std::coroutine_handle<> innermost; // the coroutine to resume
    bool finished = false;
    std::exception_ptr failure;
    // Clocks of the owning world, read when a wait starts.
    const double* scaled_time = nullptr;
    const double* unscaled_time = nullptr;
};
} // namespace detail

class routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::routine_state* state = nullptr;
        std::coroutine_handle<> parent; // the routine awaiting this one, if any

        routine get_return_object() { return routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct final_awaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(handle_type self) noexcept
                {
                    promise_type& p = self.promise();
                    if (p.parent && !p.state->failure) {
                        p.state->innermost = p.parent;
                        return p.parent;
                    }
                    p.state->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return final_awaiter{};
        }
        void return_void() {}
        void unhandled_exception() { state->failure = std::current_exception(); }

        auto await_transform(wait_seconds w) { return wait_on(detail::routine_state::wait::seconds, w.seconds, {}); }
        auto await_transform(wait_unscaled_seconds w)
        {
            return wait_on(detail::routine_state::wait::unscaled_seconds, w.seconds, {});
        }
        auto await_transform(wait_until w)
        {
            return wait_on(detail::routine_state::wait::until, 0.0f, std::move(w.condition));
        }
        auto await_transform(next_frame) { return wait_on(detail::routine_state::wait::frame, 0.0f, {}); }
        auto await_transform(routine child);

    private:
        struct leaf_awaiter {
            promise_type* self;
            detail::routine_state::wait kind;
            float seconds;
            std::function<bool()> condition;
            bool await_ready()
            {
                // A condition that already holds does not cost a frame.
                return kind == detail::routine_state::wait::until && condition && condition();
            }
            void await_suspend(handle_type h)
            {
                detail::routine_state& s = *self->state;
                s.kind = kind;
                s.condition = std::move(condition);
                if (kind == detail::routine_state::wait::seconds) s.resume_at = *s.scaled_time + seconds;
                if (kind == detail::routine_state::wait::unscaled_seconds) s.resume_at = *s.unscaled_time + seconds;
                s.innermost = h;
            }
            void await_resume() {}
        };
        leaf_awaiter wait_on(detail::routine_state::wait kind, float seconds, std::function<bool()> condition)
        {
            return leaf_awaiter{this, kind, seconds, std::move(condition)};
        }
    };

    routine() = default;
    routine(routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    routine& operator=(routine&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~routine() { reset(); }

    handle_type handle() const { return m_handle; }
    explicit operator bool() const { return bool(m_handle); }

private:
    explicit routine(handle_type h) : m_handle(h) {}
    void reset()
    {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    handle_type m_handle;
};

inline auto routine::promise_type::await_transform(routine child)
{
    struct child_awaiter {
        routine child;
        promise_type* self;
        bool await_ready() { return !child; }
        std::coroutine_handle<> await_suspend(handle_type h)
        {
            promise_type& p = child.handle().promise();
            p.state = self->state;
            p.parent = h;
            self->state->innermost = child.handle();
            return child.handle(); // run the child at once, up to its first wait
        }
        void await_resume() {}
    };
    return child_awaiter{std::move(child), this};
}

} // namespace engine::scene

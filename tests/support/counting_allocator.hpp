// Replaces the global operator new and delete with ones that count allocations, for tests that prove a
// path allocates nothing. Include it in exactly one source file of a test executable, and give that
// executable a test folder of its own: the replacement applies to the whole program.
#pragma once

#include <cstdlib>
#include <new>

namespace {
// Counted per thread: the frame runs on this thread, while workers (pictures, music, uploads) may
// allocate for their own jobs at any moment, which is no allocation of the frame.
thread_local long s_allocations = 0;

// Allocations this thread made while `work` runs.
template <class Work>
long allocations_during(Work&& work)
{
    const long before = s_allocations;
    work();
    return s_allocations - before;
}
} // namespace

// The replacements pair malloc with free themselves; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// With the counter thread-local, g++ 12 at -O3 inlines these into GoogleTest's parameter lists and
// then takes a vector<bool>'s freshly allocated word for uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

void* operator new(std::size_t size)
{
    ++s_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++s_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

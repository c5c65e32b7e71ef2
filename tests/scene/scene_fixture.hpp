// Shared pieces of the scene tests: a behaviour that records its callbacks, and one with
// registered fields (a number, a handle to an object, a handle to a component) for copies.
#pragma once
#include "engine/scene/world.hpp"

#include <string>
#include <vector>

namespace scene_test {

using namespace engine::scene;

// Every callback appends "<object name>:<callback>" to the journal of the running test (copies
// included: the journal is not a field of the behaviour).
struct recorder : behaviour {
    static inline std::vector<std::string>* s_journal = nullptr;
    std::function<void(recorder&)> on_update; // runs inside update; not copied

    void note(const char* what)
    {
        if (s_journal) s_journal->push_back(owner().name() + ":" + what);
    }
    void on_created() override { note("created"); }
    void wake() override { note("wake"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void start() override { note("start"); }
    void update(float) override
    {
        note("update");
        if (on_update) on_update(*this);
    }
    void late_update(float) override { note("late"); }
    void on_destroy() override { note("destroy"); }
};

struct linked : behaviour {
    int count = 0;
    handle<object> target;
    handle<recorder> partner;
    std::vector<handle<object>> group;
    int runtime_only = 0; // not registered: a copy starts with 0
    bool target_seen_at_wake = false;
    void wake() override { target_seen_at_wake = bool(target); }
};

// Registers the two test types in the process registry (once per test binary).
void register_test_types();

} // namespace scene_test

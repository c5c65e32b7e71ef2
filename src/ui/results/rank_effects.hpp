// The two effects of the ranks screen, placed once in the scene: the burst over a rank item that
// unlocks, and the full-screen sequence when the last rank is earned.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/scene/routine.hpp"

#include <glm/vec3.hpp>

namespace engine::ui {
class button;
}

namespace endfall {

class rank_unlocked : public engine::scene::behaviour {
public:
    static inline rank_unlocked* instance = nullptr;

    ~rank_unlocked() override;
    void wake() override;
    // Restarts the burst on top of the other UI at the world position; it goes away after 5 s.
    void play(glm::vec3 position);

private:
    engine::scene::routine hide_later();
};

class all_ranks_unlocked : public engine::scene::behaviour {
public:
    static inline all_ranks_unlocked* instance = nullptr;

    engine::scene::handle<engine::ui::button> ok;

    ~all_ranks_unlocked() override;
    void wake() override;
    void start() override;
    // Covers the screen (presses on it go nowhere else) and offers `ok` after wait_to_close seconds.
    void play(float wait_to_close);

private:
    engine::scene::routine offer_ok(float wait_to_close);
};

} // namespace endfall

// The scripted tutorial of the first game: a routine that points with the hand at the one thing
// to touch, lets only that thing take a click (the controller's click filter), waits for the
// player to do it, and goes on: gather 10 points, open the tree, move the slider, buy twice, close
// the kill-speed window, go back to the planet. Three messages explain it; the first offers to
// skip it. When it ends (or is skipped) the progress notes that the tutorial is done.
// A game that is left, or whose screens are gone, ends the round cleanly (no filter, hand, pause
// or slow mode left behind); the script then waits for the next game, as it is still owed.
// DOES NOT change what the screens do: it only restricts and watches them through their hooks.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/routine.hpp"

#include <cstdint>
#include <memory>

namespace endfall {

class endfall_application;
class game;
class gathering_ui;
class story_ui_4;
class tutorial_message_ui;

class tutorial_helper : public engine::scene::behaviour {
public:
    // Starts the script unless it is already running. The controller calls it when it is made
    // and the tutorial is still owed, and when the player asks to replay it; then a game that is
    // already running is not the tutorial's: the script waits for the next one.
    void activate(endfall_application& app, bool after_the_running_game = false);
    // Slow mode for a marker that waits for its tap: planet and camera stand still, and the
    // game's and the planet screen's time run 10000 times slower.
    static void slow(endfall_application& app, bool value);
    // Ends the script at once: the tutorial counts as done and is saved, and the running game
    // goes on with nothing blocked.
    void skip(endfall_application& app);
    bool running() const { return m_running; }
    void on_destroy() override;

    // The step the script is at (1..20, 0 when not running), for tests and logs.
    int step() const { return m_step; }

private:
    struct round;
    engine::scene::routine activate_impl(endfall_application& app, bool after_the_running_game);
    // One pass of the script over one game; false when that game or its screens went away.
    engine::scene::routine play_round(endfall_application& app, round& r);
    // Takes down what the script put up (filter, hand, slow mode, its pauses, the screens' blocks).
    void clean_up(endfall_application& app, round& r);
    void finish(endfall_application& app);

    bool m_running = false;
    int m_step = 0;
    // Rises whenever the script is ended from outside (skip), so its waits see that they are stale.
    std::uint64_t m_generation = 0;
    round* m_round = nullptr;
};

void register_tutorial_components(engine::scene::component_registry& types);

} // namespace endfall

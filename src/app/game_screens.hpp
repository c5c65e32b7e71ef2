// What the controller asks of the two game screens of a running play-through (the tree screen and
// the planet screen), and where those screens are made. The screens implement these interfaces;
// the controller never knows their classes, so a game without a screen (or with a test's stand-in)
// runs through the same calls.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace endfall {

class base_ui;
class canvas;
class endfall_application;
class game;
struct scenario;

// The evolution tree screen.
class tree_screen {
public:
    virtual ~tree_screen() = default;
    // Shown on the branch `index` (0, 1; the controller maps 2 to 1).
    virtual void show_branch(int index) = 0;
    virtual void hide() = 0;
    // The per-frame step with the scaled frame time.
    virtual void tick(float dt) = 0;
    // Draws into the shared canvas (world-space batches through the screen's camera).
    virtual void draw(canvas& target, float dt) = 0;
    // Whether kill speed was added since the screen was last shown, and the game's absolute kill
    // speed at that moment (the planet shows the difference when the player goes back).
    virtual bool kill_speed_added() const = 0;
    virtual std::int64_t kill_speed_when_opened() const = 0;
};

// The planet screen.
class planet_screen {
public:
    virtual ~planet_screen() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void tick(float dt) = 0;
    // Draws into the shared canvas (viewport-space batches); it draws before the tree.
    virtual void draw(canvas& target, float dt) = 0;
    // The effect that shows how much kill speed the last visit of the tree added.
    virtual void show_kill_speed_effect(std::int64_t added) = 0;
};

// A window that interrupts play: made hidden for the running game; it calls `on_closed` once when
// the player closes it (the controller then resumes the game and drops the window).
using window_maker =
    std::function<std::unique_ptr<base_ui>(endfall_application& app, game& running, std::function<void()> on_closed)>;

// The results of a won game: the scenario the win opened (or none), the confirmation (the
// controller's on_game_result_ok, to be called last by the window's handler: it destroys the
// window), the kill-speed stars and the days stars.
using results_maker =
    std::function<std::unique_ptr<base_ui>(endfall_application& app, const std::optional<scenario>& newly_opened,
                                           std::function<void()> on_ok, int kill_speed_stars, int days_stars)>;

// The makers of the screens and windows of a play-through; an empty maker means the game runs
// without it (a once-only window is then only marked as shown, a win returns to the start menu).
// Their owners set them when the game's types are registered.
struct game_screen_makers {
    std::function<std::unique_ptr<tree_screen>(endfall_application& app, game& running)> tree;
    std::function<std::unique_ptr<planet_screen>(endfall_application& app, game& running)> planet;
    window_maker start_escape; // humanity starts to escape (once per play-through)
    window_maker people_saved; // humanity has escaped: the game is lost, play goes on (once)
    window_maker pray;         // people pray (once)
    window_maker news;         // the planet's news marker was tapped
    window_maker world_info;   // the planet's world information was asked for
    results_maker completed;   // the game was won
};
game_screen_makers& game_screens();

} // namespace endfall

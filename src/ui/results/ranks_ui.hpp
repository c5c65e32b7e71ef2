// The ranks window: the ladder of 11 rank items, the stars of a won game added one about every
// second, and the items that show each rank locked, being earned or earned, unlocking with an
// effect and a window about the rank. Opened from the scenario list it only shows the ranks.
#pragma once
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/scene/routine.hpp"
#include "ui/base_ui.hpp"
#include "ui/click_filter_ui.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine::ui {
class button;
class image;
class text;
} // namespace engine::ui

namespace endfall {

class endfall_application;

// One rank item of the "ranks" template; its references are set in the template.
class rank_helper : public engine::scene::behaviour {
public:
    int m_index = 1;
    engine::scene::handle<engine::ui::image> m_image;
    engine::scene::handle<engine::ui::text> m_name;
    engine::scene::handle<engine::ui::text> m_progress;
    engine::scene::handle<engine::ui::image> m_line;
    engine::scene::handle<engine::ui::image> m_locked_background;
    engine::scene::handle<engine::ui::image> m_unlocked_background;
    engine::scene::handle<engine::ui::image> m_star;
    engine::scene::handle<engine::ui::button> m_button;
    bool m_locked = true;
    bool m_current = false;
    std::string m_prev_progress_text;

    // Set by the ranks window; without it the controller's instance is used.
    endfall_application* m_application = nullptr;

    ~rank_helper() override;
    void start() override;
    void update(float dt) override;
    void on_button();
    void update_controls(bool do_for_unlocked);

    // The rank's price; an index outside the ladder is clamped to it (logged once).
    int price() const;
    // The window about the rank opened last by this item, or none.
    base_ui* info_window() const { return m_info.get(); }

private:
    endfall_application* application() const;
    bool locked_now() const;
    void set_unlocked_look();
    std::string rank_key() const;
    void open_info(std::function<void()> on_close);
    engine::scene::routine unlock_steps();

    std::unique_ptr<base_ui> m_info;
    std::unique_ptr<click_filter_ui> m_click_filter;
};

class ranks_ui : public base_ui {
public:
    ranks_ui(endfall_application& app, std::function<void()> on_close, int num_add);
    ~ranks_ui() override;

    void start() { m_started = true; }
    void tick_animations(float dt) override;
    engine::scene::object* get_star_object() const;

    // Every star not added yet goes to the progress at once and is saved (a window closed before
    // its last star, or the game quitting meanwhile).
    void add_remaining_stars();

    int m_num_add = 0;
    endfall_application& m_application;
    std::function<void()> m_on_close;
    engine::scene::handle<engine::scene::object> m_stars_fly_effect;
    bool m_started = false;
    float m_add_timer = 0;

private:
    void enable_ok();
};

} // namespace endfall

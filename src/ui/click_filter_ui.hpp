// The full-screen window that lets clicks through to one chosen object only (the tutorial's
// guide), and the behaviour on its root that does the filtering.
#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/handle.hpp"
#include "engine/ui/event_system.hpp"
#include "ui/base_ui.hpp"

#include <functional>

namespace endfall {

class click_filter_helper : public engine::scene::behaviour, public engine::ui::pointer_click_handler {
public:
    engine::scene::handle<engine::scene::object> m_acceptable_object;
    std::function<void()> m_on_clicked;
    bool m_do_filtering = true;

    void on_pointer_click(engine::ui::pointer_event& e) override;
};

class click_filter_ui : public base_ui {
public:
    click_filter_ui(engine::scene::object* acceptable_object, std::function<void()> on_clicked);

    void set_on_clicked(std::function<void()> on_clicked);
    void request_remove() { destroy(); }

private:
    click_filter_helper& helper() const;
};

} // namespace endfall

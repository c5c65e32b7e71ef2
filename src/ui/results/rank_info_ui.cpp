// The rank information windows.
#include "ui/results/rank_info_ui.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/pointer_handler_helper.hpp"

namespace endfall {

namespace {

// "Window"/"Header"/"Close" and a release on the backdrop run `close`.
void close_by_button_and_backdrop(base_ui& window, std::function<void()> close)
{
    // The callback is copied into both listeners, so it may run more than once and has to tolerate
    // that.
    if (auto* button = window.find_child("Window/Header/Close").get_component<engine::ui::button>())
        button->add_listener(close);
    // The handler drops events over its excluded object before it reaches this callback, so a
    // release there does not close the window.
    if (auto* backdrop = window.m_ui->get_component<pointer_handler_helper>())
        backdrop->m_OnPointerUp = [close](engine::ui::pointer_event&) { close(); };
}

void set_text(engine::scene::object& o, const std::string& value)
{
    if (auto* t = o.get_component<engine::ui::text>()) t->value = value;
}

} // namespace

rank_info_ui::rank_info_ui(std::shared_ptr<const engine::gfx::sprite> picture, const std::string& name,
                           const std::string& desc, std::function<void()> on_close)
    : base_ui("rank_info"), m_on_close(std::move(on_close))
{
    m_scaling_rect = find_child("Window");
    set_text(find_child("Window/RankName"), name);
    set_text(find_child("Window/Description"), desc);
    // Without a picture the template's own sprite stays.
    if (picture)
        if (auto* image = find_child("Window/RankImage").get_component<engine::ui::image>()) image->sprite = picture;
    // Wired before show, so the window can be closed as soon as it is visible.
    close_by_button_and_backdrop(*this, [this] { close(); });
    show(false);
}

void rank_info_ui::close()
{
    // The button and the backdrop both lead here; the guard lets m_on_close run only for the first
    // of them.
    if (m_destroy_requested || destroyed()) return;
    destroy();
    if (m_on_close) m_on_close();
}

rank_locked_info_ui::rank_locked_info_ui(const std::string& name) : base_ui("rank_locked_info")
{
    m_scaling_rect = find_child("Window");
    set_text(find_child("Window/RankName"), name);
    // There is no one to notify for a locked rank, so closing just destroys the window.
    close_by_button_and_backdrop(*this, [this] { destroy(); });
    show(false);
}

} // namespace endfall

// Click filtering: a click on the filter reaches the acceptable object only when it lies under it.
#include "ui/click_filter_ui.hpp"

namespace endfall {

void click_filter_helper::on_pointer_click(engine::ui::pointer_event& e)
{
    engine::scene::object* acceptable = m_acceptable_object.get();
    if (!m_do_filtering) {
        engine::ui::deliver_click(acceptable, e);
        return;
    }
    if (!acceptable || !e.hits_object(acceptable)) return;
    // Both calls may remove the filter (and this behaviour): keep what is needed first.
    const std::function<void()> on_clicked = m_on_clicked;
    engine::ui::deliver_click(acceptable, e);
    if (on_clicked) on_clicked();
}

click_filter_ui::click_filter_ui(engine::scene::object* acceptable_object, std::function<void()> on_clicked)
    : base_ui("click_filter")
{
    click_filter_helper& h = helper();
    h.m_acceptable_object = acceptable_object;
    h.m_on_clicked = std::move(on_clicked);
    hide();
}

void click_filter_ui::set_on_clicked(std::function<void()> on_clicked)
{
    if (m_ui) helper().m_on_clicked = std::move(on_clicked);
}

click_filter_helper& click_filter_ui::helper() const
{
    auto* h = m_ui ? m_ui->get_component<click_filter_helper>() : nullptr;
    if (!h) throw ui_error("window template \"click_filter\" has no click_filter_helper on its root");
    return *h;
}

} // namespace endfall

// Buttons, backdrops and texts of the menu windows.
#include "ui/menus/window_controls.hpp"

#include "core/localized_text_helper.hpp"
#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/pointer_handler_helper.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace endfall {

// Gives the menu windows their shared wiring and layout: click and backdrop handlers, texts set by
// code or bound to a key, and panels sized to their contents. A missing button or text raises
// ui_error, which make_window turns into a logged error and a null window. Fitting has an order:
// settle a text's height with fit_text_height first, then call fit_panel_to_content, which stacks
// the children by the sizes it finds.
void log_window_error(const ui_error& error)
{
    engine::log::error(std::string("window not shown: ") + error.what());
}

void on_click(const base_ui& window, std::string_view path, std::function<void()> action)
{
    auto* b = window.find_child(path).get_component<engine::ui::button>();
    if (!b)
        throw ui_error("window template \"" + window.m_template_name + "\": \"" + std::string(path) +
                       "\" is no button");
    b->add_listener(std::move(action));
}

void on_backdrop_release(const base_ui& window, std::function<void()> action)
{
    auto* handler = window.m_ui ? window.m_ui->get_component<pointer_handler_helper>() : nullptr;
    if (!handler) return; // a template without a backdrop handler closes by its buttons only
    // This assignment replaces any earlier handler, so a window has one backdrop action at a time.
    handler->m_OnPointerUp = [action = std::move(action)](engine::ui::pointer_event&) { action(); };
}

engine::ui::text& text_at(const base_ui& window, std::string_view path)
{
    auto* t = window.find_child(path).get_component<engine::ui::text>();
    if (!t)
        throw ui_error("window template \"" + window.m_template_name + "\": \"" + std::string(path) + "\" has no text");
    return *t;
}

void set_text(const base_ui& window, std::string_view path, std::string value)
{
    engine::ui::text& t = text_at(window, path);
    // A bound key would write its text over this one every frame.
    if (auto* helper = t.owner().get_component<localized_text_helper>()) t.owner().owner_world().destroy(*helper);
    t.value = std::move(value);
}

void bind_text(const base_ui& window, std::string_view path, std::string key)
{
    engine::ui::text& t = text_at(window, path);
    auto* helper = t.owner().get_component<localized_text_helper>();
    // An existing helper is reused, so binding a text again, as quit_warning_ui does, only changes
    // its key.
    if (!helper) helper = &t.owner().add_component<localized_text_helper>();
    helper->m_localization_id = std::move(key);
    helper->localize();
}

float fit_panel_to_content(engine::scene::object& panel, float spacing, float margin)
{
    auto* panel_rect = panel.get_component<engine::ui::rect_transform>();
    if (!panel_rect) return 0;
    float header = 0;
    struct row {
        float template_y, height;
        std::vector<engine::ui::rect_transform*> members;
    };
    std::vector<row> rows;
    for (const auto& child : panel.children()) {
        if (child->destroyed()) continue;
        auto* rect = child->get_component<engine::ui::rect_transform>();
        if (!rect) continue;
        const bool top_anchored = rect->anchor_min.y == 1 && rect->anchor_max.y == 1 && rect->pivot.y == 1;
        if (top_anchored) {
            // The header reaches down to the lowest bottom edge of these children: one 100 high at
            // y -20 ends 120 below the panel's top.
            if (child->active_self()) header = std::max(header, rect->size_delta.y - rect->anchored_position.y);
            continue;
        }
        const bool centred = rect->anchor_min.y == 0.5f && rect->anchor_max.y == 0.5f;
        // Children with other anchors, such as stretched ones, are neither counted nor moved.
        if (!centred || !child->active_self()) continue;
        // Rows are told apart by where the template put them; a first fit keeps that order in
        // the rows' own field, since it moves the children.
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const row& r) { return std::abs(r.template_y - rect->anchored_position.y) < 1; });
        if (it == rows.end()) it = rows.insert(rows.end(), row{rect->anchored_position.y, 0, {}});
        it->height = std::max(it->height, rect->size_delta.y);
        it->members.push_back(rect);
    }
    // Larger y is higher up, so descending order puts the top row first whatever the order of the
    // children.
    std::stable_sort(rows.begin(), rows.end(), [](const row& a, const row& b) { return a.template_y > b.template_y; });
    float content = 0;
    for (const row& r : rows) content += r.height;
    // Two rows have one gap. Without the check, size() - 1 would wrap round to a huge unsigned
    // number for an empty panel.
    if (!rows.empty()) content += spacing * static_cast<float>(rows.size() - 1);
    const float height = header + margin + content + margin;
    panel_rect->set_size_with_current_anchors(1, height);
    // Positions count from the panel's centre. With a header of 120, margin 60, spacing 40 and
    // rows of 100 and 80, the height is 460 and top starts at 50; members with a pivot of 0.5 land
    // at 0 and -130, leaving 60 below the last row.
    float top = height / 2 - header - margin;
    for (const row& r : rows) {
        for (engine::ui::rect_transform* member : r.members)
            member->anchored_position.y = top - r.height / 2 + (0.5f - member->pivot.y) * member->size_delta.y;
        top -= r.height + spacing;
    }
    return height;
}

float fit_text_height(engine::ui::text& text, float max_height)
{
    auto* rect = text.owner().get_component<engine::ui::rect_transform>();
    if (!rect) return 0;
    // With a limit of 600, a text needing 450 gets 450 and one needing 900 gets 600.
    const float height = std::min(text.preferred_height(), max_height);
    rect->set_size_with_current_anchors(1, height);
    return height;
}

} // namespace endfall

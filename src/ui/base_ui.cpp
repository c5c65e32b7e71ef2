// Window objects from templates, the pop-in / pop-out step and the per-frame window pass.
#include "ui/base_ui.hpp"

#include "engine/device/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

#include <algorithm>

namespace endfall {

using engine::scene::object;
using engine::scene::world;

std::vector<base_ui*> base_ui::tickable_uis;
std::vector<base_ui*> base_ui::destroying_uis;

namespace {

void remove_from(std::vector<base_ui*>& list, const base_ui* window)
{
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// The game font on every text and the button sound on every button of a new window.
void fix_copy(object& copy)
{
    std::shared_ptr<engine::ui::font> game_font;
    try {
        game_font = engine::ui::font::load(engine::ui::default_font_path);
    } catch (const std::exception& e) {
        engine::log::error(std::string("window texts keep their fonts: ") + e.what());
    }
    if (game_font)
        for (engine::ui::text* t : copy.get_components_in_children<engine::ui::text>(false)) t->face = game_font;

    // The sound behaviour belongs to the sound subsystem; it is attached by its registered name.
    const engine::scene::type_info* sound = engine::scene::registry().find("ui_sound_helper");
    if (!sound) return;
    for (engine::ui::button* b : copy.get_components_in_children<engine::ui::button>(false)) {
        object& o = b->owner();
        const bool has_sound = std::any_of(o.components().begin(), o.components().end(),
                                           [&](const auto& c) { return c->alive() && &c->type() == sound; });
        if (!has_sound) o.add_component(*sound);
    }
}

} // namespace

base_ui::base_ui() = default;

base_ui::base_ui(std::string template_name) : m_template_name(std::move(template_name))
{
    m_scale = m_min_size;
    create();
}

base_ui::~base_ui()
{
    remove_from(tickable_uis, this);
    remove_from(destroying_uis, this);
    // A window dropped by its owner must not stay on screen with nobody to close it.
    if (object* ui = m_ui.get()) ui->owner_world().destroy(*ui);
}

void base_ui::create()
{
    world* w = world::current();
    if (!w) throw ui_error("window \"" + m_template_name + "\": there is no scene");
    object* found = nullptr;
    w->for_each(
        [&](object& o) {
            if (o.name() == m_template_name && o.parent() && o.parent()->get_component<engine::ui::canvas>()) {
                found = &o;
                return false;
            }
            return true;
        },
        true);
    if (found) m_template = found;
    object* source = m_template.get();
    if (!source) throw ui_error("window template \"" + m_template_name + "\" is not under any UI root");

    // The copy is made from the inactive template and activated itself, so the template's own
    // behaviours never wake; the copy wakes exactly as a copy of an active template would.
    source->set_active(false);
    object& copy = w->copy(*source, source->parent());
    m_ui = copy;
    copy.set_active(true);
    fix_copy(copy);
    // A window made again keeps one place in the list, so it never steps twice a pass.
    if (std::find(tickable_uis.begin(), tickable_uis.end(), this) == tickable_uis.end()) tickable_uis.push_back(this);
    copy.set_active(false);
}

void base_ui::forget()
{
    remove_from(tickable_uis, this);
    if (object* ui = m_ui.get()) ui->owner_world().destroy(*ui);
    m_ui.reset();
    m_scaling_rect.reset();
    m_destroy_requested = false;
}

void base_ui::destroy()
{
    if (m_scaling_rect && m_ui) {
        m_destroy_requested = true;
        // A closing window answers once: a second quick tap on its buttons or its backdrop while
        // it shrinks must not answer again.
        auto* group = m_ui->get_component<engine::ui::canvas_group>();
        if (!group) group = &m_ui->add_component<engine::ui::canvas_group>();
        group->blocks_raycasts = false;
        return;
    }
    forget();
}

void base_ui::show(bool recreate)
{
    if (recreate) {
        // Made again at once: a pop-out of the old copy would otherwise be left behind unowned.
        forget();
        create();
    }
    m_scale = m_min_size;
    if (object* ui = m_ui.get()) ui->set_active(true);
    tick_animations(0.0001f);
}

void base_ui::hide()
{
    if (object* ui = m_ui.get()) ui->set_active(false);
}

void base_ui::tick_animations(float dt)
{
    object* ui = m_ui.get();
    object* panel = m_scaling_rect.get();
    if (ui && !panel && m_destroy_requested)
        m_scale = 0.0f; // its panel went away while it popped out: it finishes now, not never
    else if (!ui || !panel)
        return;
    if (panel) panel->set_local_scale(glm::vec3(m_scale));
    if (m_destroy_requested) {
        m_scale = std::clamp(m_scale - 10.0f * dt, 0.0f, 1.0f);
        if (m_scale < m_min_size) {
            ui->owner_world().destroy(*ui);
            destroying_uis.push_back(this);
            m_destroy_requested = false;
            return;
        }
    } else {
        m_scale = std::clamp(m_scale + 10.0f * dt, 0.0f, 1.0f);
    }
    if (object* backdrop = panel->parent())
        if (auto* img = backdrop->get_component<engine::ui::image>()) img->color.a = m_scale * 0.78431374f;
}

void base_ui::tick_windows(float dt)
{
    // By index: a window's step only ever appends to destroying_uis, never to this list.
    for (std::size_t i = 0; i < tickable_uis.size(); ++i) tickable_uis[i]->tick_animations(dt);
    for (base_ui* finished : destroying_uis) remove_from(tickable_uis, finished);
    destroying_uis.clear();
}

bool base_ui::is_visible() const
{
    const object* ui = m_ui.get();
    return ui && ui->active_self();
}

bool base_ui::destroyed() const
{
    return !m_ui;
}

int base_ui::sibling_index() const
{
    const object* ui = m_ui.get();
    return ui ? ui->sibling_index() : 0;
}

void base_ui::set_sibling_index(int index)
{
    if (object* ui = m_ui.get()) ui->set_sibling_index(index);
}

bool base_ui::is_over_ui(glm::vec2 screen_coordinates, const object* test_object) const
{
    const world* w = world::current();
    if (!w) return false;
    const auto hits = engine::ui::raycast_all(*w, screen_coordinates);
    if (hits.size() > 2) return false;
    return std::any_of(hits.begin(), hits.end(), [&](const auto& h) { return h.object == test_object; });
}

bool base_ui::is_over_ui_area(glm::vec2 screen_coordinates) const
{
    const object* ui = m_ui.get();
    if (!ui) return false;
    const auto hits = engine::ui::raycast_all(ui->owner_world(), screen_coordinates);
    for (const auto& child : ui->children())
        if (std::any_of(hits.begin(), hits.end(), [&](const auto& h) { return h.object == child.get(); })) return true;
    return false;
}

object& base_ui::find_child(std::string_view path) const
{
    const object* ui = m_ui.get();
    object* found = ui ? ui->find_path(path) : nullptr;
    if (!found) {
        std::string message = "window template \"" + m_template_name + "\" has no child \"";
        message.append(path).append("\"");
        throw ui_error(message);
    }
    return *found;
}

} // namespace endfall

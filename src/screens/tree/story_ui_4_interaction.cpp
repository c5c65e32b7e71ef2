// The tree screen at play: the per-frame update, the slider and the arrow keys, the camera glide,
// the wheel zoom, taps, the buy button, buying with all it brings, and opening the screen.
#include "screens/tree/story_ui_4.hpp"

#include "app/achievements.hpp"
#include "app/endfall_application.hpp"
#include "core/helpers.hpp"
#include "core/localization.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/input/input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "model/game.hpp"
#include "model/purchase.hpp"
#include "screens/tree/kill_speed_ui.hpp"
#include "services/analytics.hpp"
#include "sound/sounds.hpp"
#include "ui/achievements/new_achievement_ui.hpp"
#include "ui/click_filter_ui.hpp"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace endfall {

namespace {

// A purchase this small adds no kill speed worth announcing.
constexpr float least_announced_kill_speed = 1e-4f;
// One wheel step zooms by this factor; the zoom stays between half and one and a half times the
// branch's framing zoom.
constexpr float wheel_zoom_step = 0.85f;

// Writes only on a difference, so an unchanged text is not assigned again. A missing widget is
// ignored.
void set_text(engine::ui::text* t, std::string_view value)
{
    if (t && t->value != value) t->value = value;
}

// A missing panel, or one switched off in the hierarchy, counts as not hit.
bool is_over_rect(const engine::ui::rect_transform* r, glm::vec2 screen_position)
{
    return r && r->owner().active_in_hierarchy() && r->contains_world_point(screen_position);
}

// The text with its "{0}" replaced by the value (the text alone when it has none).
std::string with_value(std::string text, std::string_view value)
{
    // Only the first "{0}" is replaced; the 3 is the length of that mark.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// Depth first, with the node itself tested before its children, so where discs overlap the parent
// wins over its child and an earlier sibling's subtree wins over a later one.
story_ui_4::node* first_over(story_ui_4::node& n, glm::vec2 position, float radius)
{
    if (n.is_over(position, radius)) return &n;
    for (const auto& child : n.m_children)
        if (auto* found = first_over(*child, position, radius)) return found;
    return nullptr;
}

} // namespace

// Null when the screen was built without an application, so a caller has to test the result before
// using it.
application_data* story_ui_4::progress() const
{
    return m_application ? &m_application->m_state : nullptr;
}

bool story_ui_4::tutorial_running() const
{
    // The progress owes the tutorial from a fresh install on; it runs only once its driver says so.
    return m_application && m_application->tutorial_running();
}

void story_ui_4::show(bool recreate)
{
    // The window's parts are held by this screen, so it is never made again.
    (void)recreate;
    if (m_camera_transform) m_camera_transform->apply();
    base_ui::show(false);
}

// Picks the branch, then opens the window and puts camera, selection, buy button and slider knob
// in step with it. The kill speed is recorded on each opening, so that a later reading can be
// compared with the value from before any purchase of this visit.
void story_ui_4::show(int index)
{
    m_kill_speed_added = false;
    m_started_kill_speed = m_game->get_full_absolute_kill_speed();
    if (!m_branches.empty()) {
        if (index == 1)
            m_current_branch = static_cast<int>(m_branches.size()) - 1;
        else if (index == 0)
            m_current_branch = m_current_disasters_branch;
    }
    // The bool argument picks the window's overload. An int here would call this same function
    // again without end.
    show(false);
    m_texts_valid = false;
    // Without branches there is nothing to frame or select; the button is still brought into line
    // with the selection.
    if (m_branches.empty()) {
        on_current_changed();
        return;
    }
    // The camera is put at its goal before the glide starts, so on opening only the zoom moves.
    // change_branch copies this position as its start, hence the order.
    m_camera_position = frame_branch(branch()).position;
    m_selected = m_selected_array[m_current_branch];
    change_branch(branch(), 1, nullptr);
    on_current_changed();
    set_slider_position(m_current_branch);
}

// Order matters here. The screen boxes are refreshed before touches are tested against them, the
// branch is settled before the camera moves, the camera is applied before a tap is turned into a
// world position, and the texts come last so that they show this frame's selection and purchases.
void story_ui_4::tick(float dt)
{
    if (!is_visible()) return;
    m_time += dt;
    // Windows are dropped here, between frames of their own life, once they report themselves
    // destroyed; until then this list owns them.
    std::erase_if(m_windows, [](const std::unique_ptr<base_ui>& w) { return w->destroyed(); });
    refresh_screen_boxes(false);

    const engine::input::input_state& input = engine::input::state();
    // Read before the touch phases below are handled. On the frame a touch begins, the slot is not
    // followed yet; on the frame it ends, the place of release still counts.
    const int index = get_slider_position();
    if (!input.touches().empty() && !m_slider_blocked) {
        const engine::input::touch& first = input.touches().front();
        // Sliding is decided where the touch begins. A finger that starts on the panel may then
        // wander off it and still move the knob, while one that starts elsewhere and crosses the
        // panel does nothing.
        if (first.phase == engine::input::touch_phase::began)
            m_start_sliding = is_over_slider_rect(first.position);
        else if (first.phase == engine::input::touch_phase::ended)
            m_start_sliding = false;
    }
    if (index != -1 && index != m_current_branch) switch_to_branch(index);
    read_keys_and_wheel();

    step_camera(dt);
    if (m_camera_transform) {
        if (engine::scene::object* proxy = m_camera_transform->get_transform()) {
            // Only x and y follow the glide; the depth of the camera's object is kept as it was.
            const glm::vec3 at = proxy->position();
            proxy->set_position({m_camera_position.x, m_camera_position.y, at.z});
        }
        m_camera_transform->set_orthographic_size(m_orthographic_size);
        m_camera_transform->apply();
    }
    // Only the current branch wobbles and advances its pulse clocks; the nodes of the others rest
    // until their branch is chosen.
    if (node* current = root()) tick_nodes(dt, *current);

    if (!input.touches().empty()) {
        const engine::input::touch& first = input.touches().front();
        if (first.phase == engine::input::touch_phase::began && is_over_active_ui(first.position)) {
            on_select(helpers::screen_to_world_2d(first.position));
            // In developer mode the tap that selects also buys. on_evolve ignores a node that is
            // not unlocked, so tapping a bought one does no harm.
            if (m_developer_mode && m_developer_mode()) on_evolve();
        }
    }

    refresh_texts();
    // The slider icon shifts from white to the branch's colour as nodes are bought: 3 bought give
    // half the way, 6 or more the full colour.
    for (branch_entry& b : m_branches)
        if (engine::ui::image* icon = b.m_image.get())
            icon->color = math::lerp(glm::vec4(1), get_activated_color(*b.m_root),
                                     math::saturate(static_cast<float>(num_activated(*b.m_root)) / 6));
}

// Takes a snapshot of what the texts depend on and returns early while it equals the last one.
// Whatever else the texts come to depend on must join text_source, or its change must clear
// m_texts_valid; otherwise the window keeps showing the old words.
void story_ui_4::refresh_texts()
{
    const int points = m_game->num_points();
    const state selected_state = m_selected ? m_selected->m_state : state::locked;
    const bool affordable = m_selected && m_selected->m_tree_node && m_game->can_buy(*m_selected->m_tree_node);
    const text_source now{m_selected, selected_state, m_current_branch,
                          points,     affordable,     static_cast<int>(localization::language())};
    if (m_texts_valid && now == m_text_source) return;
    m_text_source = now;
    m_texts_valid = true;

    // A top-level node is labelled as the origin, whatever its state. Below it, a node not yet
    // bought shows its place among its siblings counted from one, so m_option 0 reads as option 1.
    if (!m_selected)
        set_text(m_option, "");
    else if (!m_selected->m_parent)
        set_text(m_option, localization::text("STORY_ORIGIN"));
    else if (m_selected->m_state == state::activated)
        set_text(m_option, "");
    else
        set_text(m_option, localization::text("OPTION") + " " + std::to_string(m_selected->m_option + 1));

    // Branches that are not disasters share one title; a disaster branch has its own key, stored
    // at the same index as the branch.
    if (!m_branches.empty()) {
        if (branch().m_root->m_tree_node->m_type != serialize::tree_node_type::disaster) {
            set_text(m_branch_title, to_upper_case(localization::text("RESISTANCE")));
        } else {
            set_text(m_branch_title, localization::text(m_title_keys[m_current_branch]));
        }
    }

    // Written here, not where the selection changes, so that a language switch re-reads it too.
    if (!m_selected) m_description_text = localization::text("CHOOSE_STORYLINE");
    if (m_selected) {
        node& n = *m_selected;
        if (n.m_state == state::unlocked || n.m_state == state::activated) {
            m_price_text = std::to_string(n.m_price);
            set_text(m_price, std::string(1, '-').append(m_price_text));
        }
        if (n.m_state != state::locked && n.m_state != state::disabled) {
            m_title_text = n.m_loc_desc;
            m_description_text = localization::text(n.m_loc_desc);
            if (n.m_state == state::unlocked) m_description_text += preview_text(n);
            // A bought node always passes false. For an unlocked one the button follows can_buy,
            // and since affordability is part of the snapshot, gaining enough points enables it
            // without a new tap.
            sync_buy_button(n.m_state != state::activated && affordable);
        }
    }
    set_text(m_description, m_description_text);
    set_text(m_points, std::to_string(points));
}

std::string story_ui_4::preview_text(const node& n) const
{
    std::string out = "\n";
    if (n.m_tree_node->m_type == serialize::tree_node_type::disaster) {
        out += with_value(localization::text("STORY_ADDS_KILL_SPEED"),
                          helpers::add_spaces(std::to_string(m_game->calc_absolute_kill_speed(n.m_kill_speed, 1))));
    } else {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.0f", static_cast<double>(n.m_kill_speed * 100));
        out += with_value(localization::text("STORY_SLOWS_ESCAPE"), percent);
    }
    // The extra line appears only when points fall short: a price of 12 with 9 points reports 3
    // missing, and exactly 12 points report nothing.
    if (const int missing = n.m_price - m_game->num_points(); missing > 0)
        out.append(1, '\n').append(with_value(localization::text("STORY_POINTS_MISSING"), std::to_string(missing)));
    return out;
}

// The one path for both the slider and the arrow keys. The index must be set first, because
// branch() and the arrays read below depend on it. Each branch keeps its own selection, so coming
// back restores the node chosen there.
void story_ui_4::switch_to_branch(int index)
{
    m_current_branch = m_current_disasters_branch = index;
    change_branch(branch(), 1, nullptr);
    m_selected = m_selected_array[index];
    on_current_changed();
    set_slider_position(index);
    sounds::play(sounds::sound_name::story_slider);
    if (m_on_slider_changed) {
        // Called through a copy, because the hook may assign m_on_slider_changed and would then
        // destroy the function that is still running. The other hooks below are copied for the
        // same reason.
        const auto call = m_on_slider_changed;
        call();
    }
}

void story_ui_4::read_keys_and_wheel()
{
    // The desktop's own ways: the tutorial guides touches only, so keys and wheel wait for its end.
    if (tutorial_running() || m_branches.empty()) return;
    const engine::input::input_state& input = engine::input::state();
    const int last = static_cast<int>(m_branches.size()) - 1;
    if (!m_slider_blocked) {
        int target = m_current_branch;
        // The keys stop at the first and last branch instead of wrapping; there the target equals
        // the current branch and nothing happens.
        if (input.key_went_down(SDLK_LEFT)) target = std::max(0, m_current_branch - 1);
        if (input.key_went_down(SDLK_RIGHT)) target = std::min(last, m_current_branch + 1);
        if (target != m_current_branch &&
            (m_acceptable_slider_position == -1 || m_acceptable_slider_position == target))
            switch_to_branch(target);
    }
    // Up and Down walk the nodes for sale in the branch, as taps on them would.
    const int step = input.key_went_down(SDLK_DOWN) ? 1 : input.key_went_down(SDLK_UP) ? -1 : 0;
    if (step != 0 && !m_nodes_blocked) {
        const std::vector<node*> open = get_available_nodes();
        if (!open.empty()) {
            const auto at = std::find(open.begin(), open.end(), m_selected);
            const int count = static_cast<int>(open.size());
            // The walk wraps round: with 3 open nodes, Up from index 0 gives (0 - 1 + 3) % 3 = 2.
            // Adding count keeps the remainder from going negative. If the selection is not among
            // the open nodes, Down starts at the first and Up at the last.
            const int index = at == open.end() ? (step > 0 ? 0 : count - 1)
                                               : (static_cast<int>(at - open.begin()) + step + count) % count;
            on_select(open[static_cast<std::size_t>(index)]->m_position);
        }
    }
    // Alt+Return is the window's fullscreen switch, not a purchase.
    const bool alt = input.key_held(SDLK_LALT) || input.key_held(SDLK_RALT);
    // The key obeys the same conditions as the button: it must be visible and interactable, so an
    // unaffordable node cannot be bought this way.
    if (!alt && (input.key_went_down(SDLK_RETURN) || input.key_went_down(SDLK_KP_ENTER)) && m_buy_button &&
        m_buy_button->owner().active_in_hierarchy() && m_buy_button->interactable)
        take();

    const float steps = input.scroll_delta().y;
    // The wheel waits for the glide to end, since step_camera writes the zoom on every frame of it
    // and would overwrite the change.
    if (steps != 0 && camera_glide_finished() && is_over_rect(m_focus_panel, input.mouse_position())) {
        const float framing_zoom = frame_branch(branch()).orthographic_size;
        // A smaller size shows less of the tree, so scrolling up moves closer. From a framing zoom
        // of 20, two steps give 20 * 0.85 * 0.85 = 14.45, and the limits are 10 and 30.
        m_orthographic_size = std::clamp(m_orthographic_size * std::pow(wheel_zoom_step, steps), framing_zoom * 0.5f,
                                         framing_zoom * 1.5f);
    }
}

// Only records the start of a glide; step_camera does the moving. A new glide replaces one still
// under way, callback included, and sets off from wherever camera and zoom are at that moment.
void story_ui_4::change_branch(const branch_entry& target, float speed,
                               std::function<void()> on_camera_movement_finished)
{
    m_on_camera_movement_finished = std::move(on_camera_movement_finished);
    m_camera_moving_interp = 0;
    m_camera_moving_speed = speed;
    m_camera_start_position = m_camera_position;
    m_camera_target_position = frame_branch(target).position;
    m_start_orthographic_size = m_orthographic_size;
}

// The progress runs from 0 to 1 and then jumps to 2, which marks the glide as finished: neither
// branch below is entered any more, so the callback runs once and a wheel zoom is left alone. At
// speed 1 a glide takes about 0.2 seconds, at 0.5 about 0.4.
void story_ui_4::step_camera(float dt)
{
    if (m_branches.empty()) return;
    const float a = m_camera_moving_speed * 5 * dt;
    const float t = m_camera_moving_interp;
    if (t < 2 && t + a >= 1) {
        // The last step takes the framing itself rather than an interpolated value, so the camera
        // lands exactly even after a long frame.
        const framing end = frame_branch(branch());
        m_orthographic_size = end.orthographic_size;
        m_camera_position = end.position;
        m_camera_moving_interp = 2;
        if (m_on_camera_movement_finished) {
            // The callback may start another glide, which replaces the stored one.
            const auto call = m_on_camera_movement_finished;
            call();
        }
    } else if (t + a < 1) {
        // The goal is worked out afresh on each step, so the glide follows if the branch's framing
        // changes on the way.
        const framing end = frame_branch(branch());
        m_camera_position = math::lerp(m_camera_start_position, end.position, math::saturate(t));
        m_orthographic_size = math::lerp(m_start_orthographic_size, end.orthographic_size, math::saturate(t));
        m_camera_moving_interp = t + a;
    }
}

// The edges count as outside, so a box without width or height catches no touch.
bool story_ui_4::is_over_slider_rect(glm::vec2 p) const
{
    const math::bbox2d& b = m_slider_panel_bounds;
    return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y;
}

int story_ui_4::get_slider_position() const
{
    const auto& touches = engine::input::state().touches();
    if (m_slider_blocked || !m_start_sliding || touches.empty() || m_branches.empty()) return -1;
    const math::bbox2d& b = m_slider_panel_bounds;
    const float width = b.max.x - b.min.x;
    if (width <= 0) return -1;
    const int n = static_cast<int>(m_branches.size());
    const float x = touches.front().position.x;
    // The panel is cut into equal slots. With 4 branches on a panel from 100 to 500, x = 350 gives
    // 2.5 and so slot 2; x = 500 gives 4, which the clamp brings back to 3. The clamp also serves
    // a finger that has slid past either end.
    const int slot = std::clamp(static_cast<int>((x - b.min.x) / width * static_cast<float>(n)), 0, n - 1);
    return m_acceptable_slider_position == -1 || m_acceptable_slider_position == slot ? slot : -1;
}

void story_ui_4::set_slider_position(int index)
{
    const engine::ui::rect2 panel = m_slider_panel->rect();
    const float w = m_slider->rect().size.x;
    const float s = m_slider->owner().local_scale().x;
    const int n = static_cast<int>(m_branches.size());
    // One branch: its knob spans the whole panel, so any factor puts it in the middle.
    const float t = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
    // The knob's centre stays half its scaled width inside the panel. On a panel from -200 to 200
    // with a knob 100 wide and 4 branches, index 1 lies a third of the way from -150 to 150, at
    // -50.
    const float centre = math::lerp(panel.min.x + w * s / 2, panel.max().x - w * s / 2, t);
    const float anchor_x = math::lerp(panel.min.x, panel.max().x, m_slider->anchor_min.x);
    // anchored_position is measured from the anchor to the pivot, so the centre is first taken
    // relative to the anchor and then shifted by the pivot's distance from the middle. With a
    // pivot of 0.5 the shift is zero.
    m_slider->anchored_position = {centre - anchor_x + (m_slider->pivot.x - 0.5f) * w * s, 0};
}

glm::vec2 story_ui_4::get_slider_world_position(int index) const
{
    const math::bbox2d& b = m_slider_panel_bounds;
    // At least one slot is assumed, which avoids a division by zero when there are no branches. On
    // a panel from 100 to 500 with 4 branches, slot 1 is centred at 100 + 100 + 50 = 250.
    const float slot = (b.max.x - b.min.x) / static_cast<float>(std::max<std::size_t>(m_branches.size(), 1));
    return {b.min.x + slot * static_cast<float>(index) + slot * 0.5f, (b.min.y + b.max.y) * 0.5f};
}

// Two things must hold for a tap to reach the tree: the topmost hit belongs to this window or to
// the click filter, and the centre panel is somewhere among the hits.
bool story_ui_4::is_over_active_ui(glm::vec2 screen_position) const
{
    if (m_nodes_blocked) return false;
    const engine::scene::world* w = engine::scene::world::current();
    if (!w) return false;
    engine::ui::raycast_all(*w, screen_position, m_hits_scratch);
    if (m_hits_scratch.empty()) return false;
    // A tap that closes a window over the tree (the kill-speed window, the game menu) is that
    // window's; the tutorial's click filter lets taps through to the tree on purpose.
    const engine::scene::object* top = m_hits_scratch.front().object;
    const engine::scene::object* window = top;
    // Climbs to the object directly below a canvas, which is taken as the window the hit belongs
    // to.
    while (window && window->parent() && !window->parent()->get_component<engine::ui::canvas>())
        window = window->parent();
    if (window != m_ui.get() && !(window && window->get_component<click_filter_helper>())) return false;
    return std::any_of(m_hits_scratch.begin(), m_hits_scratch.end(),
                       [&](const engine::ui::raycast_hit& h) { return h.object == m_center_panel; });
}

glm::vec2 story_ui_4::get_node_screen_position(const node& n) const
{
    // Nodes lie in the plane z = 0. The wobbling position is used, so the result shifts from frame
    // to frame and should be asked for anew.
    return glm::vec2(helpers::main_camera().world_to_screen_point(glm::vec3(n.m_position, 0)));
}

story_ui_4::node* story_ui_4::pick_node(glm::vec2 position) const
{
    // The reach of a tap is half of m_radius, and only the current branch is searched.
    return m_branches.empty() ? nullptr : first_over(*m_branches[m_current_branch].m_root, position, m_radius * 0.5f);
}

// A tap on empty space or on a node neither unlocked nor bought keeps the earlier selection. While
// the tutorial names an acceptable node, any other tap returns before anything is changed.
void story_ui_4::on_select(glm::vec2 position)
{
    node* picked = pick_node(position);
    if (m_acceptable_node && picked != m_acceptable_node) return;
    if (picked && (picked->m_state == state::unlocked || picked->m_state == state::activated)) {
        m_selected = picked;
        sounds::play(sounds::sound_name::story_select);
    }
    m_title_text.clear();
    m_price_text.clear();
    m_description_text.clear();
    m_can_be_involved = false;
    m_texts_valid = false;
    if (m_selected && m_selected->m_state == state::locked) m_selected = nullptr;
    // The selection is stored per branch as well, which is what switch_to_branch and show read
    // back.
    if (!m_selected_array.empty()) m_selected_array[m_current_branch] = m_selected;
    on_current_changed();
    if (m_selected) {
        m_can_be_involved = m_selected->m_state == state::unlocked && m_game->num_points() >= m_selected->m_price;
        if (m_on_node_selected) {
            const auto call = m_on_node_selected;
            call();
        }
    }
}

// Decides only whether the buy button is visible; whether it can be pressed is set by
// refresh_texts through sync_buy_button. Clearing m_texts_valid makes sure that follows on the
// next tick.
void story_ui_4::on_current_changed()
{
    m_texts_valid = false;
    if (m_selected) {
        const bool buyable =
            m_selected->m_state != state::activated &&
            (m_selected->m_parent || m_selected->m_tree_node->m_type != serialize::tree_node_type::escape);
        m_buy_button->owner().set_active(buyable);
    } else {
        m_buy_button->owner().set_active(false);
    }
}

void story_ui_4::sync_buy_button(bool value)
{
    m_buy_button->interactable = value;
    m_buy_text->color.a = value ? 1.0f : 0.1f;
}

void story_ui_4::take()
{
    on_evolve();
}

void story_ui_4::on_evolve()
{
    // Held apart from m_selected, because the selection may change before the glide's callback
    // runs.
    node* bought = m_selected;
    if (!bought || bought->m_state != state::unlocked) return;
    try {
        // The purchase goes first because it may be refused by an exception; then no sound, news
        // picture, achievement or loss of points follows.
        buy_node(*m_game, m_tree, bought->m_loc_desc, bought->m_kill_speed);
    } catch (const purchase_error& refused) {
        // The screen and the rule disagree only on a damaged save; the save's word stands.
        engine::log::error(std::string("tree: ") + refused.what());
        update_loaded_node(*bought);
        return;
    }
    update_loaded_node(bought->m_parent ? *bought->m_parent : *bought);
    sounds::play(sounds::sound_name::story_buy);
    // A node without children ends its line, and only such a node triggers the closing hook.
    if (bought->m_children.empty() && m_on_last_node_opened) m_on_last_node_opened(*bought->m_tree_node);
    m_game->add_news_image(bought->m_news_sprite, bought->m_loc_desc);
    earn_achievement(*bought);
    m_can_be_involved = false;
    m_texts_valid = false;
    m_game->decrease_points(bought->m_price);
    engine::log::info("tree: bought " + bought->m_loc_desc + " for " + std::to_string(bought->m_price) + " points, " +
                      std::to_string(m_game->num_points()) + " left");
    // The step after the glide is about this node, whatever is selected by then.
    change_branch(branch(), 0.5f, [this, bought] { after_purchase(*bought); });
}

void story_ui_4::after_purchase(node& bought)
{
    // Only a disaster adds kill speed; a precondition's strength is a slowdown of the escape.
    if (bought.m_tree_node->m_type == serialize::tree_node_type::disaster &&
        bought.m_kill_speed > least_announced_kill_speed) {
        // The flag is set only once the window exists. A window that cannot be built is logged,
        // and the hook below still runs, so the tutorial is not held up.
        try {
            auto window = std::make_unique<kill_speed_ui>(*m_game, bought.m_kill_speed);
            window->show(false);
            m_windows.push_back(std::move(window));
            m_kill_speed_added = true;
        } catch (const ui_error& missing) {
            engine::log::error(missing.what());
        }
    }
    if (m_on_node_evolved) {
        const auto call = m_on_node_evolved;
        call();
    }
}

// Records the achievement and has the progress saved before any window is attempted, so a missing
// picture or a failed window costs only the announcement.
void story_ui_4::earn_achievement(const node& bought)
{
    application_data* record = progress();
    if (!record || !achievements::earn(*record, bought.m_loc_desc)) return;
    const std::string id = achievements::node_to_achievements_id(bought.m_loc_desc);
    if (m_save_progress) m_save_progress();
    engine::log::info("m_application.is_achievement( m_game.m_scenario, ach_id ) && !achievements");
    analytics::log_event("achievement_reached", "id", to_lower_case(id));

    sprite_ref picture;
    const std::string sheet = "sprites/achievements/" + bought.m_loc_desc;
    // The picture is looked for in two places: the first sprite of the achievement's own sheet,
    // then the node's news picture. With neither, an error is logged and no window opens.
    if (engine::res::is_valid_path(sheet) && engine::res::exists(sheet, {".png"})) {
        const auto loaded = engine::gfx::load_sprite_sheet(sheet);
        if (!loaded->sprites.empty()) picture = loaded->sprites.front();
    }
    if (!picture) picture = bought.m_news_sprite;
    if (!picture) {
        engine::log::error("Achievement texture is null: " + id);
        return;
    }
    try {
        auto window = std::make_unique<new_achievement_ui>(m_application, picture, localization::localize(id));
        window->show(false);
        m_windows.push_back(std::move(window));
    } catch (const ui_error& missing) {
        engine::log::error(missing.what());
    }
}

} // namespace endfall

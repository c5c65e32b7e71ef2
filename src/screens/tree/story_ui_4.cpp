// The tree screen's construction: nodes mirrored from the adjusted tree, branches laid out side by
// side, the camera framing the first branch, the slider and its icons; and the framing queries.
#include "screens/tree/story_ui_4.hpp"

#include "core/helpers.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/scene_renderer.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "model/game.hpp"
#include "model/intermediates.hpp"
#include "model/purchase.hpp"

#include <algorithm>
#include <limits>

namespace endfall {

using engine::scene::object;

namespace {

// Half the side of the box each frontier node adds to the framing zoom.
constexpr float frontier_margin = 1;
// The lower limit of a branch's zoom, and the zoom of a branch with no unlocked or activated node.
// frame_branch may go above it but not below.
constexpr float least_zoom = 20;

// A sprite of a sheet by its name; none (logged once per sheet) when the sheet is missing.
story_ui_4::sprite_ref find_sprite(const std::string& sheet, const std::string& name)
{
    // A node without a sheet is an ordinary case and is not logged.
    if (sheet.empty()) return nullptr;
    if (!engine::res::is_valid_path(sheet) || !engine::res::exists(sheet, {".png"})) {
        engine::log::error("tree: no sprite sheet \"" + sheet + "\"");
        return nullptr;
    }
    return engine::gfx::load_sprite_sheet(sheet)->find(name);
}

// Sums the positions of the subtree's nodes in state `s`.
void gather(const story_ui_4::node& n, state s, glm::vec2& sum, int& count)
{
    if (n.m_state == s) {
        sum += n.m_position;
        ++count;
    }
    for (const auto& child : n.m_children) gather(*child, s, sum, count);
}

// Searches depth first, a parent before its children and the children in order; null when no
// locked node has a child.
const story_ui_4::node* first_locked_with_child(const story_ui_4::node& n)
{
    if (n.m_state == state::locked && !n.m_children.empty()) return &n;
    for (const auto& child : n.m_children)
        if (const auto* found = first_locked_with_child(*child)) return found;
    return nullptr;
}

// Grows `box` around the subtree's nodes in state `s`. `any` is carried through the whole
// recursion and tells the caller whether the box means anything.
void extend_by(const story_ui_4::node& n, state s, math::bbox2d& box, bool& any)
{
    if (n.m_state == s) {
        const glm::vec2 lo = n.m_position - frontier_margin, hi = n.m_position + frontier_margin;
        // The first match replaces the box, so its initial content never counts. A node at (5, 3)
        // gives (4, 2) to (6, 4).
        if (!any) box = math::bbox2d(lo, hi);
        box.extend(lo);
        box.extend(hi);
        any = true;
    }
    for (const auto& child : n.m_children) extend_by(*child, s, box, any);
}

// A component of a window child the screen cannot work without.
template <class C>
C& need(const base_ui& window, std::string_view path)
{
    C* found = window.find_child(path).get_component<C>();
    if (!found) throw ui_error("window template \"story\": \"" + std::string(path) + "\" lacks its component");
    return *found;
}

// The rest positions of a branch's nodes, widened by a disc, its wobble and as much again, so that
// no disc touches the panel's edge.
math::bbox2d node_extent(const story_ui_4::node& root, float radius)
{
    // Starts as a point on the root, so no flag for an empty box is needed. Rest positions are
    // used because m_position may differ from them.
    math::bbox2d box(root.m_orig_pos, root.m_orig_pos);
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    const auto add = [&](const auto& self, const story_ui_4::node& n) -> void {
        box.extend(n.m_orig_pos);
        for (const auto& child : n.m_children) self(self, *child);
    };
    add(add, root);
    // Added on every side: with radius 1, a lone node at (5, 3) gets the box (3.7, 1.7) to (6.3,
    // 4.3).
    const float room = radius + 0.3f;
    return math::bbox2d(box.min - room, box.max + room);
}

} // namespace

bool story_ui_4::node::is_over(glm::vec2 position, float radius) const
{
    const glm::vec2 d = position - m_position;
    const float squared = glm::dot(d, d);
    // Compares squares, which saves the root. The first test accepts a point within 0.001 of the
    // centre even when the radius is zero.
    return squared <= 1e-6f || squared < radius * radius;
}

// Appends without clearing `nodes`, a parent before its children. The pointers do not own the
// nodes.
void story_ui_4::branch_entry::get_nodes(std::vector<node*>& nodes, node& from, state s)
{
    if (from.m_state == s) nodes.push_back(&from);
    for (const auto& child : from.m_children) get_nodes(nodes, *child, s);
}

// Picks the point to look at, relative to `center`, from the first group that has nodes: the mean
// of the unlocked ones, then of the activated ones. Unlocked nodes at (0, 4) and (2, 0) with
// centre (0, 0) give (1, 2).
glm::vec2 story_ui_4::branch_entry::get_camera_position(glm::vec2 center) const
{
    glm::vec2 sum{0};
    int count = 0;
    // The order is the priority. The sum needs no reset between rounds, since a round that found
    // anything has already returned.
    for (state s : {state::unlocked, state::activated}) {
        gather(*m_root, s, sum, count);
        if (count > 0) return sum / static_cast<float>(count) - center;
    }
    // Aims at the first child of that locked node, not at the node itself.
    if (const node* locked = first_locked_with_child(*m_root)) return locked->m_children.front()->m_position - center;
    // Nothing open and no locked node with a child: the middle of the locked nodes.
    gather(*m_root, state::locked, sum, count);
    // The root's own position stands in when there is no locked node either, which also avoids a
    // division by zero.
    return (count > 0 ? sum / static_cast<float>(count) : m_root->m_position) - center;
}

// The zoom is 1.5 times the longer side of the box around the unlocked nodes, or around the
// activated ones if none is unlocked. Unlocked nodes at (0, 0) and (20, 4) give a box of 22 by 6
// and so 33; a single node gives 3, which is raised to 20.
float story_ui_4::branch_entry::get_orthographic_size() const
{
    math::bbox2d box;
    bool any = false;
    extend_by(*m_root, state::unlocked, box, any);
    if (!any) extend_by(*m_root, state::activated, box, any);
    if (!any) return least_zoom;
    return std::max(least_zoom, 1.5f * std::max(box.size_x(), box.size_y()));
}

story_ui_4::story_ui_4(endfall_application* app, game& g, std::function<void()> on_go_gathering,
                       std::function<void(bool)> on_menu)
    : base_ui("story"), m_application(app), m_game(&g)
{
    build(std::move(on_go_gathering), std::move(on_menu));
}

story_ui_4::~story_ui_4() = default;

// The order matters: the nodes must exist before the layout refers to them, the branches must be
// moved before their extents are taken, and the screen boxes must be read before the first branch
// is framed.
void story_ui_4::build(std::function<void()> on_go_gathering, std::function<void(bool)> on_menu)
{
    const game_data& saved = m_game->get_game_data();
    // Kept as a member because each node stores a pointer into it. Replacing this tree or changing
    // its child lists later would leave those pointers dangling.
    m_tree = intermediates(m_game->m_scenario, saved.m_difficulty_level).m_tree;
    m_story_background_texture = engine::gfx::load_texture("sprites/grid");

    const engine::scene::world* w = engine::scene::world::current();
    if (engine::gfx::camera_component* camera = w ? engine::gfx::main_camera(*w) : nullptr) {
        m_camera_transform = std::make_unique<camera_transform>(*camera);
        m_camera_transform->set_orthographic(true);
        // Provisional; the layout and then the framing of the first branch set the real size
        // below.
        m_camera_transform->set_orthographic_size(1);
        m_camera_transform->set_rect({0, 0, 1, 1});
        if (object* proxy = m_camera_transform->get_transform()) {
            proxy->set_position({0, 0, -2});
            proxy->set_rotation(glm::quat(1, 0, 0, 0));
        }
        m_camera_transform->apply();
    } else {
        // Construction goes on without a camera, so every later use of m_camera_transform has to
        // allow for null.
        engine::log::error("tree: no main camera; the tree cannot be drawn");
    }

    // Must run before the lines below, which use the pointers it sets.
    look_up_window();
    m_buy_button->add_listener([this] { take(); });
    if (on_menu) need<engine::ui::button>(*this, "BottomPanel/Menu").add_listener([on_menu] { on_menu(false); });
    if (on_go_gathering) m_gathering_button->add_listener(on_go_gathering);
    m_option->value.clear();
    sync_buy_button(false);

    std::int32_t maximum_price = 0;
    // The first root is only a container: its children become the top nodes and the heads of the
    // branches. Further roots are not read.
    if (!m_tree.m_roots.empty())
        add_nodes2(maximum_price, m_nodes, m_resistance_roots, m_tree.m_roots.front().m_children, nullptr);
    // A second pass over the finished nodes, which puts the game's states in place of the initial
    // ones.
    for (const auto& top : m_nodes) update_loaded_node(*top);
    engine::log::info("roots=" + std::to_string(m_nodes.size()));

    if (!m_tree.m_roots.empty()) m_layout = lay_out_tree(m_tree.m_roots.front());
    for (const tree_layout::branch& laid : m_layout.branches) {
        branch_entry entry;
        // laid.head indexes m_nodes, which was filled from the children of the same root in their
        // order. Sorting or filtering either side would pair branches with the wrong nodes.
        entry.m_root = m_nodes[laid.head].get();
        entry.m_branch_bounds = laid.bounds;
        entry.m_center = laid.bounds.center();
        // Before node_extent, which reads the positions this moves.
        add_offset(*entry.m_root, laid.offset);
        entry.m_node_extent = node_extent(*entry.m_root, m_layout.radius);
        m_branches.push_back(entry);
        // One entry per branch here and in m_title_keys, so that all three lists share the
        // branch's index. Nothing is selected yet.
        m_selected_array.push_back(nullptr);
        m_title_keys.push_back("TITLE_" + entry.m_root->m_loc_desc);
    }
    m_orthographic_size = m_layout.orthographic_size;
    m_radius = m_layout.radius;
    if (m_camera_transform) {
        m_camera_transform->set_orthographic_size(m_orthographic_size);
        m_camera_transform->apply();
        m_world_bounds = helpers::rect_transform_world_bound(*m_focus_panel, false);
    }

    // At least one slot, so an empty tree does not divide by zero.
    const float slots = static_cast<float>(std::max<std::size_t>(m_branches.size(), 1));
    const float knob_width = m_slider->rect().size.x;
    if (knob_width > 0) {
        glm::vec3 scale = m_slider->owner().local_scale();
        // Stretches the knob to one slot: a panel 600 wide with 4 branches has slots of 150, so a
        // knob 100 wide is scaled by 1.5.
        scale.x *= (m_slider_panel->rect().size.x / slots) / knob_width;
        m_slider->owner().set_local_scale(scale);
    }
    // A tree without branches has nothing to slide to.
    m_slider->owner().set_active(!m_branches.empty());
    refresh_screen_boxes(true);

    if (!m_branches.empty()) {
        // Needs m_focus_rect, which refresh_screen_boxes has just filled.
        const framing first = frame_branch(branch());
        m_orthographic_size = first.orthographic_size;
        m_camera_position = first.position;
        if (m_camera_transform) {
            m_camera_transform->set_orthographic_size(m_orthographic_size);
            m_camera_transform->apply();
            // Taken again because the framing has changed the camera's size since the first
            // reading.
            m_world_bounds = helpers::rect_transform_world_bound(*m_focus_panel, false);
        }
    }
    m_camera_moving_interp = 1;
    set_slider_position(0);
    // Raises the limit to the dearest node's price but never lowers it: with a dearest node of 80,
    // a limit of 50 becomes 80 and one of 100 stays.
    m_game->set_gathering_limit(std::max(m_game->gathering_limit(), maximum_price));
    lay_out_slider_icons();
}

// Collects plain pointers to parts of the window, which the window's objects own. The first part
// without its component throws, so the rest of the class can use the pointers unchecked.
void story_ui_4::look_up_window()
{
    using engine::ui::button;
    using engine::ui::rect_transform;
    using engine::ui::text;
    m_buy_button = &need<button>(*this, "TopPanel/Take");
    m_price = &need<text>(*this, "TopPanel/Take/Price");
    m_buy_text = &need<text>(*this, "TopPanel/Take/Text");
    m_description = &need<text>(*this, "TopPanel/Description");
    m_option = &need<text>(*this, "TopPanel/Option");
    // The result is dropped: this only makes a template without the button fail here, even when no
    // menu callback is given.
    need<button>(*this, "BottomPanel/Menu");
    m_gathering_button = &need<button>(*this, "BottomPanel/GoGathering");
    m_branch_title = &need<text>(*this, "BottomPanel/BranchTitle");
    m_points = &need<text>(*this, "BottomPanel/PointsPanel/Points");
    m_slider_panel = &need<rect_transform>(*this, "BottomPanel/SliderPanel");
    m_slider = &need<rect_transform>(*this, "BottomPanel/SliderPanel/Slider");
    // Checked only, since lay_out_slider_icons reads this rectangle without testing for null.
    need<rect_transform>(*this, "BottomPanel/SliderPanel/ImagePanel");
    m_focus_panel = &need<rect_transform>(*this, "FocusPanel");
    m_center_panel = &m_focus_panel->owner();
}

// Makes one icon per branch from the template and then destroys the template, so it belongs at the
// end of build and runs once. Without branches the loop is skipped and `n` never divides.
void story_ui_4::lay_out_slider_icons()
{
    object& icon_template = find_child("BottomPanel/SliderPanel/ImagePanel");
    const engine::ui::rect2 panel = m_slider_panel->rect();
    const float n = static_cast<float>(m_branches.size());
    const auto* template_rect = icon_template.get_component<engine::ui::rect_transform>();
    const float icon_width = template_rect->rect().size.x;
    for (std::size_t i = 0; i < m_branches.size(); ++i) {
        object& copy = icon_template.owner_world().copy(icon_template, &m_slider_panel->owner());
        auto* r = copy.get_component<engine::ui::rect_transform>();
        // The icon's centre at the middle of its slot, whatever the template's anchors.
        const float centre = math::lerp(panel.min.x, panel.max().x, (static_cast<float>(i) + 0.5f) / n);
        // anchored_position counts from the anchor, so the anchor's place is subtracted. On a
        // panel from -300 to 300 with 4 branches the first centre is -225; with anchor and pivot
        // in the middle, x is -225 too.
        const float anchor_x = math::lerp(panel.min.x, panel.max().x, r->anchor_min.x);
        r->anchored_position = {centre - anchor_x + (r->pivot.x - 0.5f) * icon_width, 0};
        if (icon_width > 0) {
            // One factor for both axes keeps the icon's proportions. Slots of 150 on a panel 80
            // high allow 80, so an icon 100 wide is scaled by 0.8.
            const float scale = std::min(panel.size.x / n, panel.size.y) / icon_width;
            copy.set_local_scale(glm::vec3(scale, scale, 1));
        }
        object* image_object = copy.find("Image");
        auto* image = image_object ? image_object->get_component<engine::ui::image>() : nullptr;
        // A branch without a sprite keeps the template's picture, and its m_image is not set.
        if (image && m_branches[i].m_root->m_sprite) {
            image->sprite = m_branches[i].m_root->m_sprite;
            m_branches[i].m_image = *image;
        }
    }
    // Only after the loop, as every icon is copied from it.
    icon_template.destroy();
}

// Mirrors `src` and everything below it into `desc`, depth first. `maximum_price` and
// `resistance_roots` are shared by the whole recursion, so they end up covering all levels.
void story_ui_4::add_nodes2(std::int32_t& maximum_price, std::vector<std::unique_ptr<node>>& desc,
                            std::vector<node*>& resistance_roots, const std::vector<serialize::tree_node>& src,
                            node* parent)
{
    const game_data& saved = m_game->get_game_data();
    for (std::size_t k = 0; k < src.size(); ++k) {
        const serialize::tree_node& data = src[k];
        auto made = std::make_unique<node>();
        // Stays valid after the move into `desc`: the unique_ptr changes hands but the node keeps
        // its address. The children's parent pointers and resistance_roots rely on this.
        node& n = *made;
        n.m_position = n.m_src_pos = n.m_dst_pos = n.m_orig_pos = data.m_position;
        // Gives 0.05 to 0.25, drawn for each node separately.
        n.m_speed = helpers::random(0.1f, 0.5f) * 0.5f;
        n.m_loc_desc = data.m_loc_desc;
        n.m_price = data.final_price(m_game->m_scenario, saved.m_difficulty_level);
        n.m_kill_speed = data.kill_speed(m_game->m_scenario, saved.m_difficulty_level);
        n.m_time = helpers::random(0.0f, 10.0f);
        // The node's index among its siblings, not in the whole tree.
        n.m_option = static_cast<std::int32_t>(k);
        n.m_interp = 1;
        n.m_parent = parent;
        n.m_allowed = data.m_allowed;
        // Points into m_tree, not at a copy.
        n.m_tree_node = &data;
        maximum_price = std::max(maximum_price, n.m_price);
        n.m_sprite = find_sprite(data.m_sprite_texture_name, data.m_sprite_rect_name);
        n.m_news_sprite = find_sprite(data.m_news_texture_name, data.m_news_rect_name);
        n.m_state = initial_node_state(data, parent == nullptr);
        // Only top nodes qualify; an escape node further down is not listed.
        if (!parent && data.m_type == serialize::tree_node_type::escape) resistance_roots.push_back(&n);
        if (!data.m_children.empty()) add_nodes2(maximum_price, n.m_children, resistance_roots, data.m_children, &n);
        desc.push_back(std::move(made));
    }
}

// Looks each node up by m_loc_desc and hands in the state it was built with. Reads the game and
// changes only the nodes.
void story_ui_4::update_loaded_node(node& n)
{
    n.m_state = m_game->get_node_state(n.m_state, n.m_loc_desc);
    for (const auto& child : n.m_children) update_loaded_node(*child);
}

// Appends the present positions, not the rest positions, a parent before its children.
void story_ui_4::get_positions(const node& current, std::vector<glm::vec2>& positions)
{
    positions.push_back(current.m_position);
    for (const auto& child : current.m_children) get_positions(*child, positions);
}

// Moves all four positions by the same amount, so the distances between them survive; leaving one
// out would tie a node to its old place. The shift adds up when called twice.
void story_ui_4::add_offset(node& current, glm::vec2 offset)
{
    current.m_position += offset;
    current.m_src_pos += offset;
    current.m_dst_pos += offset;
    current.m_orig_pos += offset;
    for (const auto& child : current.m_children) add_offset(*child, offset);
}

// Counts `n` itself as well as everything below it.
int story_ui_4::num_activated(const node& n)
{
    int count = n.m_state == state::activated ? 1 : 0;
    for (const auto& child : n.m_children) count += num_activated(*child);
    return count;
}

void story_ui_4::refresh_screen_boxes(bool always)
{
    // Laying the window out to read its boxes costs allocations: only when the screen has changed.
    const glm::vec2 size = engine::ui::screen_size();
    const engine::ui::pixel_rect safe = engine::ui::safe_area();
    const glm::vec4 key{safe.x, safe.y, safe.width, safe.height};
    // Both the size and the safe area must match, since either can change alone. `always` forces
    // the first reading, whatever the stored values are.
    if (!always && size == m_boxes_screen && key == m_boxes_safe_area) return;
    m_boxes_screen = size;
    m_boxes_safe_area = key;
    m_slider_panel_bounds = helpers::rect_transform_screen_bound(*m_slider_panel);
    m_focus_rect = m_focus_panel->world_rect();
}

// How far the focus panel's middle lies from the middle of the view, in world units at the given
// zoom. With 1000 pixels of height and size 20, a pixel is 0.04 units, so a panel centred 100
// pixels higher gives (0, 4).
glm::vec2 story_ui_4::focus_center(float orthographic_size) const
{
    if (!m_camera_transform || !m_camera_transform->get_camera()) return {0, 0};
    const engine::gfx::rect pixels = m_camera_transform->get_camera()->pixel_rect();
    // Protects the division below; without a usable height the panel counts as centred.
    if (pixels.height <= 0) return {0, 0};
    const engine::ui::rect2& focus = m_focus_rect;
    const glm::vec2 middle{pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f};
    // An orthographic camera shows 2 × size world units over the viewport's height.
    return (focus.center() - middle) * (2 * orthographic_size / pixels.height);
}

// Finds the zoom and camera position that show a branch inside the focus panel. The zoom comes
// first, because both the limits on the target and the panel's offset are measured at that zoom.
story_ui_4::framing story_ui_4::frame_branch(const branch_entry& b) const
{
    framing out;
    out.orthographic_size = b.get_orthographic_size();
    const engine::gfx::camera* camera = m_camera_transform ? m_camera_transform->get_camera() : nullptr;
    const float pixels_high = camera ? camera->pixel_rect().height : 0;
    const glm::vec2 focus = m_focus_rect.size;
    glm::vec2 target = b.get_camera_position({0, 0});
    if (pixels_high > 0 && focus.x > 0 && focus.y > 0) {
        const glm::vec2 extent{b.m_node_extent.size_x(), b.m_node_extent.size_y()};
        // The size at which the whole extent fits the panel. An extent of 30 by 20 in a panel of
        // 600 by 500 pixels, 1000 pixels high in all, gives max(0.05, 0.04) * 1000 / 2 = 25.
        const float fit = std::max(extent.x / focus.x, extent.y / focus.y) * pixels_high / 2;
        out.orthographic_size = std::max(out.orthographic_size, fit);
        // Half the panel in world units: 600 by 500 pixels at size 25 are 30 by 25 units, so the
        // half is 15 by 12.5.
        const glm::vec2 half = focus * (out.orthographic_size / pixels_high);
        for (int axis = 0; axis < 2; ++axis) {
            const float lo = b.m_node_extent.min[axis] + half[axis], hi = b.m_node_extent.max[axis] - half[axis];
            // When the extent is smaller than the panel, `lo` exceeds `hi`, and std::clamp
            // requires ordered bounds. Swapped, they still keep the whole branch in the panel.
            target[axis] = std::clamp(target[axis], std::min(lo, hi), std::max(lo, hi));
        }
    }
    // Shifts the camera the opposite way, so the target appears in the middle of the panel and not
    // of the viewport.
    out.position = target - focus_center(out.orthographic_size);
    return out;
}

// Covers the current branch only and is empty without branches. The nodes still belong to m_nodes.
std::vector<story_ui_4::node*> story_ui_4::get_available_nodes() const
{
    std::vector<node*> nodes;
    if (!m_branches.empty()) get_nodes(nodes, *branch().m_root, state::unlocked);
    return nodes;
}

std::vector<std::string> story_ui_4::get_activated_escape_nodes_ids() const
{
    std::vector<std::string> ids;
    if (m_resistance_roots.empty()) return ids;
    // Looks at the direct children of the first escape root only; deeper nodes and further roots
    // do not count.
    for (const auto& child : m_resistance_roots.front()->m_children)
        if (child->m_state == state::activated) ids.push_back(child->m_tree_node->m_loc_desc);
    return ids;
}

} // namespace endfall

// Anchor arithmetic and the layout that writes rectangles' local positions into the scene.
#include "engine/ui/rect_transform.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Each axis adds the anchors' span to size_delta. With a parent 1080 wide, anchors 0 and 1 and a
// size_delta of -80, the width is 1000; with equal anchors the parent drops out and the size is
// size_delta itself.
glm::vec2 layout_size(const rect_layout& r, glm::vec2 parent_size)
{
    return parent_size * (r.anchor_max - r.anchor_min) + r.size_delta;
}

glm::vec2 layout_position(const rect_layout& r, const rect2& parent_rect)
{
    // With split anchors the pivot picks the reference point between them. For a parent from -540
    // to 540, anchors 0 and 1 and pivot 0.5, the reference is 0.5 and the pivot lands at 0 plus
    // anchored_position.
    const glm::vec2 reference = glm::mix(r.anchor_min, r.anchor_max, r.pivot);
    return parent_rect.min + reference * parent_rect.size + r.anchored_position;
}

// The pivot sits at the origin, so a 200x50 rectangle with pivot (0, 1) starts at (0, -50).
rect2 local_rect(const rect_layout& r, glm::vec2 parent_size)
{
    const glm::vec2 size = layout_size(r, parent_size);
    return {-r.pivot * size, size};
}

// The stamp counts while s_layout_pass keeps this value; after that, laid_out_rect falls back to
// rect().
void stamp(const rect_transform& r, const rect2& laid_out)
{
    r.m_laid_out = laid_out;
    r.m_layout_pass = rect_transform::s_layout_pass;
}

namespace {

// The rectangle an object offers its children, in its own space.
rect2 offered_rect(const scene::object& o)
{
    // A canvas takes its size from the screen even when it also carries a rect_transform, so this
    // test comes first.
    if (o.get_component<canvas>()) {
        const glm::vec2 size = canvas_size(screen_size());
        return {-0.5f * size, size};
    }
    // rect() asks parent_rect(), which calls back here for an ancestor, so the recursion climbs
    // until it meets a canvas or runs out of parents.
    if (const auto* r = o.get_component<rect_transform>()) return r->rect();
    const glm::vec2 size = canvas_size(screen_size());
    return {-0.5f * size, size};
}

// Maps the centred canvas rectangle onto the screen. A 540x1200 screen gives scale 0.5 and a
// 1080x2400 canvas; placed at (270, 600) it spans exactly 0 to 540 and 0 to 1200.
void place_canvas(scene::object& o)
{
    const glm::vec2 screen = screen_size();
    const float scale = canvas_scale(screen);
    const glm::vec3 position(screen * 0.5f, 0.0f);
    if (o.local_position() != position) o.set_local_position(position);
    if (o.local_scale() != glm::vec3(scale, scale, 1.0f)) o.set_local_scale(glm::vec3(scale, scale, 1.0f));
}

void place(scene::object& o, const rect_transform& r, const rect2& parent)
{
    const glm::vec2 p = layout_position(r.layout(), parent);
    const glm::vec3& current = o.local_position();
    // Unchanged positions are not written again, and z is carried over because the layout owns x
    // and y alone.
    if (current.x != p.x || current.y != p.y) o.set_local_position(glm::vec3(p, current.z));
}

// `own` is the parent's rectangle in its own space. Handing it down the recursion spares each
// child the climb through its ancestors that rect() would make.
void layout_below(scene::object& o, const rect2& own)
{
    for (const auto& child : o.children()) {
        // Hidden windows and templates are laid out when they show (or when asked for corners).
        if (!child->active_self()) continue;
        // A nested canvas starts afresh from the screen size and ignores `own`.
        if (child->get_component<canvas>()) {
            place_canvas(*child);
            layout_below(*child, offered_rect(*child));
            continue;
        }
        const auto* r = child->get_component<rect_transform>();
        if (!r) {
            layout_below(*child, own);
            continue;
        }
        place(*child, *r, own);
        // Uses the same `own` as the placement above, so the stamped size and the written position
        // agree.
        const rect2 laid_out = local_rect(r->layout(), own.size);
        stamp(*r, laid_out);
        layout_below(*child, laid_out);
    }
}

} // namespace

glm::vec2 rect_transform::parent_size() const
{
    return parent_rect().size;
}

rect2 rect_transform::parent_rect() const
{
    const scene::object* p = owner().parent();
    // Objects without a rectangle pass their parent's on.
    while (p && !p->get_component<rect_transform>() && !p->get_component<canvas>()) p = p->parent();
    // With neither a rectangle nor a canvas above, the parent is taken to be a screen-sized canvas
    // centred on the origin.
    if (!p) {
        const glm::vec2 size = canvas_size(screen_size());
        return {-0.5f * size, size};
    }
    return offered_rect(*p);
}

rect2 rect_transform::rect() const
{
    if (owner().get_component<canvas>()) return offered_rect(owner());
    return local_rect(layout(), parent_size());
}

// Solves layout_size for size_delta: a size of 1000 in a parent of 1080 with anchors 0 and 1
// stores -80. The result holds for the present parent size and anchors; changing either later
// changes the size.
void rect_transform::set_size(glm::vec2 size)
{
    size_delta = size - parent_size() * (anchor_max - anchor_min);
}

void rect_transform::set_size_with_current_anchors(int axis, float size)
{
    // Axis 0 is x and 1 is y; other values are clamped to the nearer one, which keeps the vector
    // index in range.
    const int a = std::clamp(axis, 0, 1);
    size_delta[a] = size - parent_size()[a] * (anchor_max[a] - anchor_min[a]);
}

void rect_transform::apply_layout() const
{
    // Root first, so every parent's world matrix is right when its child is placed.
    std::vector<scene::object*> chain;
    for (scene::object* o = &owner(); o; o = o->parent()) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        scene::object& o = **it;
        if (o.get_component<canvas>()) {
            place_canvas(o);
            continue;
        }
        if (const auto* r = o.get_component<rect_transform>()) place(o, *r, r->parent_rect());
    }
}

// Inverts the 2x2 x-y part of the matrix by its determinant. glm indexes columns first, so m[3] is
// the translation. On false, `local` is left as the caller set it.
bool world_to_local_2d(const scene::object& o, glm::vec2 world, glm::vec2& local)
{
    const glm::mat4& m = o.world_matrix();
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 p = world - glm::vec2(m[3][0], m[3][1]);
    local = glm::vec2(d * p.x - b * p.y, -c * p.x + a * p.y) / det;
    return true;
}

void rect_transform::set_world_position(glm::vec2 world)
{
    // The parent's world matrix must be current before the point is taken into its space.
    apply_layout();
    const scene::object* p = owner().parent();
    glm::vec2 local = world;
    if (p && !world_to_local_2d(*p, world, local)) return;
    // Where the pivot would lie with a zero anchored_position; the remaining distance to the
    // target is the new anchored_position. If the parent cannot be inverted, the return above
    // leaves the old one in place.
    const glm::vec2 reference =
        layout_position(rect_layout{anchor_min, anchor_max, pivot, glm::vec2(0.0f), size_delta}, parent_rect());
    anchored_position = local - reference;
    apply_layout();
}

std::array<glm::vec3, 4> rect_transform::world_corners() const
{
    // Lays out the ancestors on each call, so the corners reflect fields changed just before.
    // laid_out_corners skips this and relies on the pass having placed the object.
    apply_layout();
    return corners_of(rect());
}

std::array<glm::vec3, 4> rect_transform::laid_out_corners() const
{
    return corners_of(laid_out_rect());
}

std::array<glm::vec3, 4> rect_transform::corners_of(const rect2& r) const
{
    // The full world matrix is applied, so rotation and scale of the object and its ancestors show
    // in the corners.
    const glm::mat4& m = owner().world_matrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec2 lo = r.min, hi = r.max();
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

rect2 rect_transform::world_rect() const
{
    apply_layout();
    return box_of(corners_of(rect()));
}

rect2 rect_transform::laid_out_world_rect() const
{
    return box_of(laid_out_corners());
}

// Drops z and grows a box around the corners. A rotated rectangle gets a larger box: a 100x100
// square turned by 45 degrees yields one about 141 wide.
rect2 rect_transform::box_of(const std::array<glm::vec3, 4>& c)
{
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo, hi - lo};
}

bool rect_transform::contains_world_point(glm::vec2 world) const
{
    apply_layout();
    return contains_in(rect(), world);
}

bool rect_transform::laid_out_contains(glm::vec2 world) const
{
    return contains_in(laid_out_rect(), world);
}

// Takes the point into the rectangle's own space instead of testing the world box, so a rotated
// rectangle is hit by its true shape.
bool rect_transform::contains_in(const rect2& r, glm::vec2 world) const
{
    glm::vec2 local;
    // A rectangle scaled to nothing covers nothing.
    return world_to_local_2d(owner(), world, local) && r.contains(local);
}

glm::vec2 rect_transform_center(const scene::object& o)
{
    if (const auto* r = o.get_component<rect_transform>()) return r->world_rect().center();
    return glm::vec2(o.position());
}

void layout_tree(scene::object& root)
{
    if (root.get_component<canvas>()) {
        place_canvas(root);
    } else if (const auto* r = root.get_component<rect_transform>()) {
        // The root may itself lie below other objects, so its ancestors are placed first. The
        // stamp joins the current pass; starting a new one is left to the caller.
        r->apply_layout();
        stamp(*r, r->rect());
    }
    layout_below(root, offered_rect(root));
}

} // namespace engine::ui

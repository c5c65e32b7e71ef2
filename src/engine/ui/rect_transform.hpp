// UI rectangles: anchors, pivot, size and anchored position relative to the parent rectangle, and
// the layout that turns them into the scene transform. The object's own rotation and local scale
// still apply (the window pass scales panels through them); its local x and y are owned by the
// layout and rewritten from the anchored position, so code moves a rectangle through
// set_anchored_position / set_world_position, not through the scene transform.
//
// Units: canvas units inside a canvas; world space of the overlay canvas is screen pixels, y up.
#pragma once
#include "engine/scene/object.hpp"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::ui {

// A rectangle in some 2D space: lower-left corner and size.
struct rect2 {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const rect2&) const = default;
};

// The layout fields alone, so the arithmetic can be used and tested without objects.
struct rect_layout {
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchored_position{0.0f}; // pivot relative to the anchors' reference point
    glm::vec2 size_delta{100.0f};      // size minus the span of the anchors
};

// Size of a rectangle inside a parent of `parent_size`.
glm::vec2 layout_size(const rect_layout& r, glm::vec2 parent_size);
// Where its pivot lies in the parent's space (the parent's pivot is the origin), given the parent's rect.
glm::vec2 layout_position(const rect_layout& r, const rect2& parent_rect);
// Its own rectangle in its own space (its pivot is the origin).
rect2 local_rect(const rect_layout& r, glm::vec2 parent_size);

class canvas;

class rect_transform : public scene::component {
public:
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f};

    rect_layout layout() const { return {anchor_min, anchor_max, pivot, anchored_position, size_delta}; }

    // The rectangle in its own space, from the current parent sizes.
    rect2 rect() const;
    glm::vec2 size() const { return rect().size; }
    // Sets size_delta so that the size becomes `size` under the current anchors.
    void set_size(glm::vec2 size);
    void set_size_with_current_anchors(int axis, float size);
    void set_anchored_position(glm::vec2 p) { anchored_position = p; }
    // Moves the pivot to a world point (screen pixels for the overlay UI), keeping its depth.
    void set_world_position(glm::vec2 world);

    // Corners in world space after layout: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> world_corners() const;
    // The axis-aligned box of the world corners (screen pixels for the overlay UI).
    rect2 world_rect() const;
    // A world point inside the rectangle (on its plane, no depth test).
    bool contains_world_point(glm::vec2 world) const;

    // Writes the local x, y of this object and its ancestors up to the canvas, so world matrices
    // are right for this rectangle now. The UI passes do the whole tree at once with layout_tree.
    void apply_layout() const;

    // The parent's rectangle size in its space; the canvas or screen when the parent has no rect.
    glm::vec2 parent_size() const;
    rect2 parent_rect() const;

    // ---- inside the UI passes (after layout_all, before anything changes a rectangle again):
    // the rectangle and hit test from the pass's layout, without walking the ancestors again.
    rect2 laid_out_rect() const { return m_layout_pass == s_layout_pass ? m_laid_out : rect(); }
    bool laid_out_contains(glm::vec2 world) const;
    std::array<glm::vec3, 4> laid_out_corners() const;
    rect2 laid_out_world_rect() const;

    // Starts a new layout pass, and ends one: earlier stamps no longer count.
    static void begin_layout_pass() { ++s_layout_pass; }

private:
    std::array<glm::vec3, 4> corners_of(const rect2& r) const;
    static rect2 box_of(const std::array<glm::vec3, 4>& corners);
    bool contains_in(const rect2& r, glm::vec2 world) const;
    friend void stamp(const rect_transform& r, const rect2& laid_out);
    mutable rect2 m_laid_out;
    mutable std::uint64_t m_layout_pass = 0;
    static inline std::uint64_t s_layout_pass = 1;
};

// A world point in the object's local plane (z = 0), from the x-y part of its world matrix, so
// that a flat z scale (a full-screen picture scaled to 0 in depth) does not break the inverse.
// False when the object is scaled to nothing in x or y.
bool world_to_local_2d(const scene::object& o, glm::vec2 world, glm::vec2& local);

// The centre of an object's rectangle in world space (screen pixels for the overlay UI); where a
// scripted tap on it lands. The object's position when it has no rectangle.
glm::vec2 rect_transform_center(const scene::object& o);

// Lays out `root` (a canvas object or any rect) and its active descendants; an inactive object
// is laid out when it shows, or on its own when asked for its corners.
void layout_tree(scene::object& root);

} // namespace engine::ui

// Walking canvases in draw order for the draw pass and the hit test; emitting the draw list.
#include "engine/ui/draw_pass.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

struct walk_state {
    const rect2* clip = nullptr;
    float alpha = 1.0f;
    bool blocks = true;
};

void walk(scene::object& o, walk_state state, const std::function<void(const visited_graphic&)>& visit)
{
    if (!o.active_in_hierarchy()) return;
    const mask* m = nullptr;
    const rect_transform* r = nullptr;
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        if (const auto* g = dynamic_cast<const canvas_group*>(c.get())) {
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocks_raycasts;
        } else if (const auto* mk = dynamic_cast<const mask*>(c.get())) {
            m = mk;
        } else if (const auto* rt = dynamic_cast<const rect_transform*>(c.get())) {
            r = rt;
        }
    }
    for (const auto& c : o.components()) {
        auto* g = c->alive() ? dynamic_cast<graphic*>(c.get()) : nullptr;
        if (!g) continue;
        // A hidden mask graphic still takes touches: the empty part of a list scrolls too.
        visit({g, state.clip, state.alpha, state.blocks, !m || m->show_mask_graphic});
    }
    rect2 clip;
    if (m) {
        if (r) {
            clip = r->laid_out_world_rect();
            if (state.clip) {
                const glm::vec2 lo = glm::max(clip.min, state.clip->min);
                const glm::vec2 hi = glm::min(clip.max(), state.clip->max());
                clip = {lo, glm::max(hi - lo, glm::vec2(0.0f))};
            }
            state.clip = &clip;
        }
    }
    for (const auto& child : o.children()) walk(*child, state, visit);
}

} // namespace

static void draw_once(const scene::world& w, draw_list& out);

namespace {

// Canvases at or below `o` that are not under another canvas, in scene order.
void gather_root_canvases(const scene::object& o, std::vector<canvas*>& out)
{
    if (canvas* c = o.get_component<canvas>()) {
        out.push_back(c);
        return;
    }
    for (const auto& child : o.children()) gather_root_canvases(*child, out);
}

// Every pass lists the canvases several times a frame: the lists reuse one buffer (a nested
// pass takes a buffer of its own), so that a steady frame allocates nothing.
thread_local std::vector<canvas*> t_spare_canvases;

struct canvas_list {
    std::vector<canvas*> list = std::move(t_spare_canvases);
    explicit canvas_list(const scene::world& w) { root_canvases(w, list); }
    ~canvas_list() { t_spare_canvases = std::move(list); }
    canvas_list(const canvas_list&) = delete;
    canvas_list& operator=(const canvas_list&) = delete;
};

} // namespace

void root_canvases(const scene::world& w, std::vector<canvas*>& out)
{
    out.clear();
    for (const auto& r : w.roots()) gather_root_canvases(*r, out);
    // Stable by sort order; an insertion sort, as there are only ever a few canvases.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sort_order > out[j]->sort_order; --j)
            std::swap(out[j - 1], out[j]);
}

std::vector<canvas*> root_canvases(const scene::world& w)
{
    std::vector<canvas*> found;
    root_canvases(w, found);
    return found;
}

void layout_all(const scene::world& w)
{
    rect_transform::begin_layout_pass();
    const canvas_list canvases(w);
    for (canvas* c : canvases.list) layout_tree(c->owner());
}

void for_each_graphic(const scene::world& w, const std::function<void(const visited_graphic&)>& visit)
{
    const canvas_list canvases(w);
    for (canvas* c : canvases.list)
        if (c->owner().active_in_hierarchy()) walk(c->owner(), {}, visit);
}

void draw_ui(const scene::world& w, draw_list& out)
{
    const std::uint64_t growths = font::atlas_growths();
    draw_once(w, out);
    // A glyph atlas that grew during the pass moved the texture coordinates of the texts drawn
    // before; their glyphs are all in it now, so a second pass is right.
    if (font::atlas_growths() != growths) draw_once(w, out);
    font::sync_textures();
}

static void draw_once(const scene::world& w, draw_list& out)
{
    out.clear();
    layout_all(w);
    for_each_graphic(w, [&](const visited_graphic& v) {
        if (!v.drawn) return;
        const rect_transform* r = v.target->rect();
        draw_context context;
        context.out = &out;
        context.clip = v.clip;
        context.alpha = v.alpha;
        context.world = v.target->owner().world_matrix();
        context.rect = r ? r->laid_out_rect() : rect2{};
        if (v.clip && (v.clip->size.x <= 0 || v.clip->size.y <= 0)) return;
        v.target->draw(context);
    });
    rect_transform::begin_layout_pass(); // the pass's layout stamps end with it
}

} // namespace engine::ui

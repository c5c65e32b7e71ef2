// Group alpha and the interaction flags of canvas groups, read up the hierarchy.
#include "engine/ui/canvas.hpp"

#include "engine/scene/object.hpp"

namespace engine::ui {

// Each function walks from the object itself through its parents to the root and reads every
// canvas group on the way. Alphas multiply, so two nested groups of 0.5 give 0.25, while for the
// flags a single false ends the walk. Without any group the results are 1 and true.
float group_alpha(const scene::object& o)
{
    float alpha = 1.0f;
    for (const scene::object* p = &o; p; p = p->parent())
        for (const canvas_group* g : p->get_components<canvas_group>()) alpha *= g->alpha;
    return alpha;
}

bool groups_allow_interaction(const scene::object& o)
{
    for (const scene::object* p = &o; p; p = p->parent())
        for (const canvas_group* g : p->get_components<canvas_group>())
            if (!g->interactable) return false;
    return true;
}

// An inner group set to true cannot override an outer one set to false.
bool groups_block_raycasts(const scene::object& o)
{
    for (const scene::object* p = &o; p; p = p->parent())
        for (const canvas_group* g : p->get_components<canvas_group>())
            if (!g->blocks_raycasts) return false;
    return true;
}

} // namespace engine::ui

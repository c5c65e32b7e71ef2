// Pointer callbacks of a window's root.
#include "ui/pointer_handler_helper.hpp"

namespace endfall {

bool pointer_handler_helper::is_intersect_excluded(const engine::ui::pointer_event& e) const
{
    const engine::scene::object* excluded = exclude_object.get();
    return excluded && e.hits_object(excluded);
}

void pointer_handler_helper::forward(const callback& c, engine::ui::pointer_event& e) const
{
    if (is_intersect_excluded(e)) return;
    if (c) {
        // The callback may close the window and so destroy this behaviour: call a copy.
        const callback call = c;
        call(e);
    }
}

} // namespace endfall

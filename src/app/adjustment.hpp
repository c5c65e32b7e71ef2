// The developer tuning read from the resource "adjustment": the speed of the running game and two
// debugging switches of the planet screen.
#pragma once
#include "core/binding_fwd.hpp"

#include <optional>
#include <string>

namespace endfall {

struct adjustment {
    struct common_type {
        float day_speed = 0.5f;
        float simulation_speed = 1;
        bool gather_points_automatically = false;
        static const data::record<common_type>& binding();
    };
    struct debug_type {
        bool hide_locked = true;
        bool show_debug_info = false;
        static const data::record<debug_type>& binding();
    };

    common_type common;
    debug_type debug;

    static const data::record<adjustment>& binding();

    // The resource "adjustment"; absent (logged as an error) when there is none. A malformed one
    // throws parse_error: it is broken content.
    static std::optional<adjustment> load();
    // Rewrites the development copy under `resources_root` ("<root>/adjustment.xml"); authoring only.
    void save(const std::string& resources_root) const;
};

} // namespace endfall

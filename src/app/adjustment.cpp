// The XML form of the developer tuning and its resource.
#include "app/adjustment.hpp"

#include "core/binding.hpp"
#include "core/loader.hpp"
#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"

namespace endfall {

// Ties the tuning's fields to named XML elements and moves the whole record between a file and
// memory. Each binding is a function-local static, built on first use and shared by later calls.
// The element names are the file format, so renaming one cuts it off from existing files.
const data::record<adjustment::common_type>& adjustment::common_type::binding()
{
    static const data::record<common_type> binding{
        "common",
        data::element("day_speed", &common_type::day_speed),
        data::element("simulation_speed", &common_type::simulation_speed),
        data::element("gather_points_automatically", &common_type::gather_points_automatically),
    };
    return binding;
}

const data::record<adjustment::debug_type>& adjustment::debug_type::binding()
{
    static const data::record<debug_type> binding{
        "debug",
        data::element("hide_locked", &debug_type::hide_locked),
        data::element("show_debug_info", &debug_type::show_debug_info),
    };
    return binding;
}

const data::record<adjustment>& adjustment::binding()
{
    static const data::record<adjustment> binding{
        "adjustment",
        data::element("common", &adjustment::common),
        data::element("debug", &adjustment::debug),
    };
    return binding;
}

std::optional<adjustment> adjustment::load()
{
    // Checked first so that a missing resource yields an empty result the caller can handle,
    // separate from a file that exists but can't be parsed.
    if (!engine::res::exists("adjustment", {".xml"})) {
        engine::log::error("missing resource: adjustment");
        return std::nullopt;
    }
    return loader::load_serializable<adjustment>("adjustment", false);
}

void adjustment::save(const std::string& resources_root) const
{
    loader::save_serializable(resources_root + "/adjustment.xml", *this);
}

} // namespace endfall

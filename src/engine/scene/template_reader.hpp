// Window templates and the scene file: object trees in XML (format in docs/templates.md).
// A template file (resources/ui/<name>.xml) holds one <object> with its components, behaviours
// and child objects; <include template="..."/> puts another template's tree in place. The scene
// file (resources/scene.xml) holds <scene> with the root objects and includes.
// Unknown elements, attributes and bad values are errors naming the file and line; all of them
// are collected and thrown together, and nothing of the tree is left in the world.
#pragma once
#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

struct template_error : std::runtime_error {
    template_error(std::string summary, std::vector<std::string> list)
        : std::runtime_error(std::move(summary)), errors(std::move(list))
    {
    }
    std::vector<std::string> errors; // "ui/settings.xml:12: <image> has no field \"colr\""
};

// The tree of the template resource `path` ("ui/settings") as the last child of `parent`.
// Wake and on_enable run once the whole tree is built and its handles are set.
object& load_template(world& w, std::string_view path, object* parent, component_registry& types = registry());
// The same from XML text; `file` names it in errors.
object& read_template(world& w, std::string_view xml, std::string_view file, object* parent,
                      component_registry& types = registry());

// The scene resource (default "scene"): its roots are added to the world, in order.
void load_scene(world& w, std::string_view path = "scene", component_registry& types = registry());
void read_scene(world& w, std::string_view xml, std::string_view file, component_registry& types = registry());

} // namespace engine::scene

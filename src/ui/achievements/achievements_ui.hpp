// The achievements window: every achievement of the text table in its order, the reached ones in
// white, each with its medal or, failing that, the news picture of the node it names. Escape closes
// it as its close button does.
#pragma once
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfx {
struct sprite;
}

namespace endfall {

class endfall_application;
namespace serialize {
struct evolving_tree;
struct tree_node;
} // namespace serialize

class achievements_ui : public base_ui, public escape_closable {
public:
    explicit achievements_ui(endfall_application& app);
    void close_by_escape() override { destroy(); }

    void show() { base_ui::show(false); }
    using base_ui::show;

    // The medal "sprites/achievements/<node_id>", else the news picture of the node keyed node_id
    // found depth first from `node`, else none.
    static std::shared_ptr<const engine::gfx::sprite> search(const serialize::tree_node& node,
                                                             std::string_view node_id);
    // Where pictures are searched: the first root of each tree without its escape children (the
    // countermeasures). Throws ui_error for a tree without a root (broken content).
    static std::vector<serialize::tree_node> searched_roots(std::vector<serialize::evolving_tree> trees);
};

// The tree node an achievement names: the id without its "ACHIEVEMENT_" prefix and then without a
// scenario prefix ("NOWADAYS_", "MYSTIC_", "FUTURE_", "PAST_"). Only prefixes are removed, so a node
// key that holds a scenario's name further in keeps it.
std::string achievement_node_id(std::string_view achievement_id);

} // namespace endfall

// The achievements window.
#include "ui/achievements/achievements_ui.hpp"

#include "app/achievements.hpp"
#include "app/endfall_application.hpp"
#include "core/localization.hpp"
#include "core/localized_text_helper.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "model/intermediates.hpp"
#include "model/scenario.hpp"
#include "ui/pointer_handler_helper.hpp"
#include "ui/widget_behaviours.hpp"
#include "ui/window_content.hpp"

#include <algorithm>
#include <array>

namespace endfall {

using engine::scene::object;

// Builds the whole achievements list once, when the window is constructed. The tree of each
// scenario in the catalogue is cut down to its searchable root, and one copy of the template's
// entry is made per achievement id. Each id is reduced to a node key, which is looked up first as
// a medal sprite and then among the tree nodes. The reached ids are read only during construction,
// so a later unlock does not change an open window.
std::string achievement_node_id(std::string_view achievement_id)
{
    constexpr std::string_view prefix = "ACHIEVEMENT_";
    constexpr std::array<std::string_view, 4> scenario_prefixes{"NOWADAYS_", "MYSTIC_", "FUTURE_", "PAST_"};
    if (achievement_id.starts_with(prefix)) achievement_id.remove_prefix(prefix.size());
    for (std::string_view scenario_prefix : scenario_prefixes)
        if (achievement_id.starts_with(scenario_prefix)) {
            // At most one scenario prefix is cut: ACHIEVEMENT_MYSTIC_PAST_X gives PAST_X.
            achievement_id.remove_prefix(scenario_prefix.size());
            break;
        }
    return std::string(achievement_id);
}

// The medal path depends on node_id alone, so an existing medal is returned by the first call,
// whatever the tree holds. A node that matches but whose news sprite is not found does not end the
// search: its children and then its siblings are still tried.
std::shared_ptr<const engine::gfx::sprite> achievements_ui::search(const serialize::tree_node& node,
                                                                   std::string_view node_id)
{
    if (auto medal = first_sprite("sprites/achievements/" + std::string(node_id))) return medal;
    if (node.m_loc_desc == node_id && !node.m_news_texture_name.empty())
        if (auto news = named_sprite(node.m_news_texture_name, node.m_news_rect_name)) return news;
    for (const serialize::tree_node& child : node.m_children)
        if (auto found = search(child, node_id)) return found;
    return nullptr;
}

// Takes the trees by value so the roots can be moved out instead of copied. Only direct children
// of the root are filtered; an escape node deeper down stays searchable.
std::vector<serialize::tree_node> achievements_ui::searched_roots(std::vector<serialize::evolving_tree> trees)
{
    std::vector<serialize::tree_node> roots;
    for (serialize::evolving_tree& tree : trees) {
        if (tree.m_roots.empty()) throw ui_error("achievements: a scenario's tree has no root");
        serialize::tree_node root = std::move(tree.m_roots.front());
        std::erase_if(root.m_children,
                      [](const serialize::tree_node& n) { return n.m_type == serialize::tree_node_type::escape; });
        roots.push_back(std::move(root));
    }
    return roots;
}

achievements_ui::achievements_ui(endfall_application& app) : base_ui("achievements")
{
    m_scaling_rect = find_child("Window");
    const scenarios catalogue = scenarios::load();
    const std::vector<std::string> ids = achievements::get_achievements();
    const std::vector<std::string> reached = achievements::get_unlocked_achievements(app.m_state);

    if (auto* title = find_child("Window/Header/Title").get_component<engine::ui::text>()) {
        // With 3 of 40 ids reached, the title ends in (3/40).
        title->value = to_upper_case(localization::text("ACHIEVEMENTS")) + " (" + std::to_string(reached.size()) + "/" +
                       std::to_string(ids.size()) + ")";
        // The title is the count now, not the template's bound word.
        if (auto* bound = title->owner().get_component<localized_text_helper>()) bound->set_enabled(false);
    }
    if (auto* message = find_child("Window/Message").get_component<engine::ui::text>())
        message->value = localization::localize("ACHIEVEMENTS_WINDOW_MESSAGE");
    if (auto* close = find_child("Window/Header/Close").get_component<engine::ui::button>())
        close->add_listener([this] { destroy(); });
    if (auto* backdrop = m_ui->get_component<pointer_handler_helper>())
        backdrop->m_OnPointerUp = [this](engine::ui::pointer_event&) { destroy(); };

    // This entry is the pattern for the rows; it is activated before the loop so that its copies
    // start active.
    object& entry = find_child("Window/ScrollView/Viewport/Content/Entry");
    object* content = entry.parent();
    entry.set_active(true);

    std::vector<serialize::evolving_tree> trees;
    for (const scenario& s : catalogue.m_scenarios) trees.push_back(intermediates(s, 1).m_tree);
    const std::vector<serialize::tree_node> roots = searched_roots(std::move(trees));

    engine::scene::world& w = m_ui->owner_world();
    for (const std::string& id : ids) {
        object& copy = w.copy(entry, content);
        const bool is_reached = std::find(reached.begin(), reached.end(), id) != reached.end();
        if (object* text_object = copy.find("Text"))
            if (auto* t = text_object->get_component<engine::ui::text>()) {
                t->value = localization::localize(id) + "\n";
                if (is_reached) t->color = k_white;
            }
        object* image_object = copy.find_path("ImagePanel/Image");
        // A row without the picture object keeps its text and needs nothing more.
        if (!image_object) continue;
        // Stays hidden unless a root below yields a picture, so a row without one shows no blank
        // image.
        image_object->set_active(false);
        auto* image = image_object->get_component<engine::ui::image>();
        const std::string node_id = achievement_node_id(id);
        // The first root that yields a picture wins, so catalogue order decides when several
        // scenarios hold the same key.
        for (const serialize::tree_node& root : roots) {
            auto picture = search(root, node_id);
            if (is_reached && image) image->color = k_white;
            if (picture && image) {
                image->sprite = std::move(picture);
                image_object->set_active(true);
                break;
            }
        }
    }
    // The pattern is not a row itself and may go only after the last copy is made.
    w.destroy(entry);
    stack_entries(*content, 10.0f);
    hide();
}

} // namespace endfall

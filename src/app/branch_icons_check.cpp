// Icons repeated within a branch of a tree.
#include "app/branch_icons_check.hpp"

#include <map>

namespace endfall {

namespace {

using serialize::tree_node;

void collect(content_report& report, const std::string& file, const tree_node& node,
             std::map<std::string, std::string>& first_with)
{
    const std::string& icon = node.m_sprite_rect_name;
    if (!icon.empty()) {
        const auto [earlier, fresh] = first_with.emplace(icon, node.m_loc_desc);
        if (!fresh)
            report.error(file, node.m_loc_desc,
                         "shows the icon \"" + icon + "\" that " + earlier->second + " shows in the same branch");
    }
    for (const tree_node& child : node.m_children) collect(report, file, child, first_with);
}

} // namespace

void check_branch_icons(content_report& report, const std::string& file, const tree_node& root)
{
    for (const tree_node& head : root.m_children) {
        std::map<std::string, std::string> first_with; // icon -> the first node of the branch showing it
        collect(report, file, head, first_with);
    }
}

} // namespace endfall

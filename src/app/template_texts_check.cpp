// Texts that templates spell out themselves, and which of them a key or the game replaces.
#include "app/template_texts_check.hpp"

#include <string_view>

namespace endfall {

namespace {

// An object's path as the report names it: the object names from the template's root down.
std::string path_of(const pugi::xml_node& object)
{
    std::string path;
    for (pugi::xml_node n = object; n && std::string_view(n.name()) == "object"; n = n.parent())
        path = std::string(n.attribute("name").value()) + (path.empty() ? "" : "/" + path);
    return path;
}

void check_object(content_report& report, const std::string& file, const pugi::xml_node& object,
                  const pugi::xml_node& parent)
{
    const pugi::xml_node text = object.child("text");
    const std::string_view words = text.attribute("text").value();
    const bool bound =
        object.child("localized_text_helper") ||
        (std::string_view(object.attribute("name").value()) == "Text" && parent.child("on_off_button_helper"));
    if (text && !bound && !is_placeholder_text(words)) {
        report.error(file, path_of(object),
                     "shows \"" + std::string(words) +
                         "\" in every language: bind a table key, or leave it empty (or digits) for the game to fill");
    }
    for (const pugi::xml_node& child : object.children("object")) check_object(report, file, child, object);
}

} // namespace

bool is_placeholder_text(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Any byte of a multi-byte UTF-8 sign counts as a letter, so that a Russian or a
        // curly-quoted text is never taken for a placeholder.
        if (byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

void check_template_static_texts(content_report& report, const std::string& file, const pugi::xml_document& document)
{
    for (const pugi::xml_node& root : document.children("object")) check_object(report, file, root, pugi::xml_node());
}

} // namespace endfall

// The content check's rule for the texts a template spells out itself: every text a player can
// read comes from the table in both languages, so a template may only hold a text that a key
// replaces, or a placeholder without words (empty, or digits) for the game to fill.
#pragma once
#include "app/content_check.hpp"

#include <pugixml.hpp>

#include <string>

namespace endfall {

// Reports, for the template `file` read into `document`, every <text> whose words would show as
// they stand in every language: no key binds it (a localized_text_helper on its object, or the
// on/off button helper of its parent for a child named "Text") and it holds a letter: an error.
void check_template_static_texts(content_report& report, const std::string& file, const pugi::xml_document& document);

// True when a template text shows no words: empty, or only digits, spaces and punctuation.
bool is_placeholder_text(std::string_view text);

} // namespace endfall

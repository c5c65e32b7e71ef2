// `endfall --check-content`: everything the game reads from resources/ checked against everything
// that refers to it: the text table (keys, duplicates, glyphs of the font), the catalogue, the
// trees (shape, keys, pictures, sounds, overlapping nodes), the window templates (keys, pictures,
// texts that fit their boxes with the real font) and the sounds the code plays. Pictures, sounds and
// the font are made by scripts/content.sh; when they have not been made, their checks are skipped
// with a warning that says so. DOES NOT change any file.
#pragma once
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace endfall {

struct content_problem {
    bool error = true; // false: a warning, which does not fail the check
    std::string file;  // resource path, "localization/data" or "scenarios/past/tree"
    std::string key;   // the key, node, sprite or object concerned; may be empty
    std::string message;
};

struct content_report {
    std::vector<content_problem> problems;

    void error(std::string file, std::string key, std::string message);
    void warning(std::string file, std::string key, std::string message);
    int errors() const;
    int warnings() const;
    // Whether some problem of this file and key says `words` (for tests).
    bool has(std::string_view file, std::string_view key, std::string_view words) const;
};

// Keys the game's code looks up by name, which the check requires in the table.
std::span<const char* const> code_text_keys();

// Checks the resources under engine::res::root(). Never throws for broken content.
content_report check_content();

// Prints every problem ("error: FILE: KEY: message") and a summary line; 0 without errors, else 1.
int run_content_check(std::FILE* out);

} // namespace endfall

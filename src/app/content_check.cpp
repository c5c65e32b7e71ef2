// The content check: one pass per kind of resource, all problems collected, nothing thrown.
#include "app/content_check.hpp"
#include "app/branch_icons_check.hpp"
#include "app/option_prices_check.hpp"
#include "app/template_texts_check.hpp"

#include "app/content_decoding.hpp"
#include "app/game_types.hpp"
#include "core/csv_reader.hpp"
#include "core/localization.hpp"
#include "core/localized_text_helper.hpp"
#include "core/serializer.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "model/evolving_tree.hpp"
#include "model/number_limits.hpp"
#include "model/scenario.hpp"
#include "screens/tree/tree_layout.hpp"
#include "sound/sounds.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace endfall {

// Reads the game's texts, scenario catalogue, trees and window templates and gathers what is wrong
// with them into one content_report, so a single run shows many problems. check_content fixes the
// order: `generated` records which pictures, sounds and font can be checked, read_table yields the
// text table, check_catalogue walks the scenarios and fills tree_facts, and check_keys and
// check_templates then read both. Checks that depend on the table, the font or the made assets are
// skipped when those are absent, so one cause does not flood the report. run_content_check prints
// the report and turns it into an exit code.
void content_report::error(std::string file, std::string key, std::string message)
{
    problems.push_back({true, std::move(file), std::move(key), std::move(message)});
}

// A warning is printed and counted but leaves the exit code of run_content_check at 0; use it for
// content that is not made yet or is merely thin.
void content_report::warning(std::string file, std::string key, std::string message)
{
    problems.push_back({false, std::move(file), std::move(key), std::move(message)});
}

int content_report::errors() const
{
    return static_cast<int>(std::count_if(problems.begin(), problems.end(), [](const auto& p) { return p.error; }));
}

int content_report::warnings() const
{
    // Derived from errors(), so the two counts add up to the size of the list whatever was added.
    return static_cast<int>(problems.size()) - errors();
}

// File and key must match exactly, while `words` may be any part of the message; empty `words`
// accept any message for that file and key.
bool content_report::has(std::string_view file, std::string_view key, std::string_view words) const
{
    return std::any_of(problems.begin(), problems.end(), [&](const content_problem& p) {
        return p.file == file && p.key == key && p.message.find(words) != std::string::npos;
    });
}

namespace {

using serialize::tree_node;
using serialize::tree_node_type;

constexpr const char* table_file = "localization/data";
// check_keys strips these same prefixes from achievement keys and keeps its own copy of the list,
// so a new scenario means changing both.
constexpr const char* scenario_prefixes[] = {"NOWADAYS_", "MYSTIC_", "FUTURE_", "PAST_"};
// The reference screen the templates are laid out for (a phone held upright).
constexpr float reference_width = 1080, reference_height = 1920;
// How far a node wobbles from its place on the tree screen.
constexpr float wobble = 0.15f;

// Keys the game's code looks up by name (the composed ones are checked where they are composed).
constexpr const char* code_keys[] = {
    "BEST_RESULT_IS",
    "COMPLETED_ON",
    "YEARS",
    "MONTHS",
    "HUMANITY_SAVED",
    "KILL_SPEED_UNITS",
    "ACHIEVEMENTS",
    "ACHIEVEMENTS_WINDOW_MESSAGE",
    "DIFFICULTY_EASY",
    "DIFFICULTY_MEDIUM",
    "DIFFICULTY_HARD",
    "ENABLED",
    "DISABLED",
    "CHOOSE_STORYLINE",
    "OPTION",
    "STORY_ORIGIN",
    "RESISTANCE",
    "DAMAGED_PROGRESS_MOVED",
    "DAMAGED_SAVE_MOVED",
    "TUTORIAL_MESSAGE_0",
    "TUTORIAL_MESSAGE_1",
    "TUTORIAL_MESSAGE_2",
    "STORY_ADDS_KILL_SPEED",
    "STORY_SLOWS_ESCAPE",
    "STORY_POINTS_MISSING",
    // The post-game report.
    "REPORT_DAY",
    "REPORT_POPULATION",
    "REPORT_KILL_SPEED",
    "REPORT_ESCAPE_TIMER",
    "REPORT_ESCAPE",
    "REPORT_BOUGHT",
    "REPORT_THOUSANDS",
    "REPORT_MILLIONS",
    "REPORT_BILLIONS",
    "REPORT_CLEAN_WIN",
    "REPORT_CLEAN_WIN_SLOW",
    "REPORT_ESCAPED_LATE",
    "REPORT_ESCAPED",
    "REPORT_ESCAPED_SLOW",
    "REPORT_PLAYING",
    "DAMAGED_FILE_TITLE",
    "GAME_CANNOT_START_TITLE",
    "GAME_CANNOT_START",
    "QUIT_TITLE",
    "QUIT_MESSAGE",
};
// Texts used as formats with one argument.
constexpr const char* format_keys[] = {"HUMANITY_SAVED",      "COMPLETED_ON",          "DAMAGED_PROGRESS_MOVED",
                                       "DAMAGED_SAVE_MOVED",  "STORY_ADDS_KILL_SPEED", "STORY_SLOWS_ESCAPE",
                                       "STORY_POINTS_MISSING"};
// Ranks are numbered from 1, so the table needs RANK_1 to RANK_11, each with a _DESC twin.
constexpr int rank_count = 11;
// Fewer news than this for one scenario and level is a warning; none at all is an error.
constexpr int news_per_level = 20;

// `line` is the row's 1-based line in the table, kept so that a duplicate key can name both
// places.
struct table_row {
    std::string english;
    std::string russian;
    int line = 0;
};

// `read` turns true once the header is understood. While it is false, need_key and check_keys
// report nothing, because every key would look missing.
struct table {
    bool read = false;
    // std::less<> lets find() take a string_view or a literal without building a std::string
    // first.
    std::map<std::string, table_row, std::less<>> rows;
    std::vector<std::string> order; // keys in row order
    bool has(std::string_view key) const { return rows.find(key) != rows.end(); }
};

// What there is to check against. A false flag or a null font turns the matching checks off;
// check_content has already put a warning or an error about it in the report. The decoder sits
// behind a pointer, so checks holding a const `generated` can still call it.
struct generated {
    bool pictures = false;
    bool sounds = false;
    std::shared_ptr<engine::ui::font> font;
    std::shared_ptr<content_decoder> decoder = std::make_shared<content_decoder>();
};

// Applied to header names, keys and texts alike, so they are compared in the form the game sees.
// For example the cell "a\"b" with its enclosing quotes becomes a"b.
std::string cell(std::string_view raw)
{
    // As the table reader does: the enclosing quotes go, then every backslash.
    while (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
    std::string out;
    for (char c : raw)
        if (c != '\\') out.push_back(c);
    return out;
}

// Decodes UTF-8 so that glyphs and letters are looked up as whole characters, not bytes. The lead
// byte gives the length and its low bits, and each following byte adds six more: D0 96 has length
// 2, starts as 0x10 and becomes 0x10 << 6 | 0x16 = U+0416.
std::u32string code_points(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it;
        // the character is then built from the bytes that are there.
        for (int k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

bool is_latin_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_cyrillic_letter(char32_t c)
{
    // The whole Cyrillic block U+0400 to U+04FF counts, so letters outside the Russian alphabet
    // are seen as Cyrillic too.
    return c >= 0x400 && c <= 0x4FF;
}

std::string hex(char32_t c)
{
    char text[16];
    // Pads to at least four digits, so U'a' prints as U+0061; the buffer has room for the longest
    // 32-bit value.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// One language's text: characters the font lacks, and words that mix Latin and Cyrillic letters
// (a Latin "a" in a Russian word looks right and reads wrong).
void check_text(content_report& report, const generated& made, const std::string& key, std::string_view language,
                const std::string& text)
{
    const std::u32string points = code_points(text);
    // A set, so a character that occurs twenty times in a text is reported once.
    std::set<char32_t> missing;
    if (made.font)
        for (char32_t c : points)
            if (c >= 0x20 && !made.font->has_glyph(c)) missing.insert(c);
    for (char32_t c : missing)
        report.error(table_file, key, std::string(language) + " text has a character the font lacks: " + hex(c));
    bool latin = false, cyrillic = false;
    // Runs one step past the end with a made-up space, so that a mixed word at the very end of the
    // text is closed and judged like the others.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        const char32_t c = i < points.size() ? points[i] : U' ';
        if (is_latin_letter(c))
            latin = true;
        else if (is_cyrillic_letter(c))
            cyrillic = true;
        else {
            // Anything that is neither Latin nor Cyrillic ends a word, digits and hyphens
            // included. So "Wi-Fi" beside a Russian word passes, and so does a Latin part joined
            // to a Cyrillic one by a hyphen.
            if (latin && cyrillic) {
                report.error(table_file, key,
                             std::string(language) + " text has a word of mixed Latin and Cyrillic letters");
                // One report per text and language is enough to send someone to the row.
                return;
            }
            latin = cyrillic = false;
        }
    }
}

// Failures that make the whole table useless return with `read` still false; a bad row is reported
// and left out, and reading goes on.
table read_table(content_report& report, const generated& made)
{
    table t;
    std::string text;
    try {
        text = engine::res::read(table_file, {".csv"});
    } catch (const std::exception& e) {
        report.error(table_file, "", e.what());
        return t;
    }
    // The game's reader skips a byte-order mark, which editors like to add.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const auto lines = CSVReader::split_lines(text);
    if (lines.empty()) {
        report.error(table_file, "", "the table is empty");
        return t;
    }
    const auto header = CSVReader::split_cells(lines[0]);
    // Columns are found by name, so their order is free and extra columns do no harm; -1 means not
    // found.
    int id = -1, en = -1, ru = -1;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = cell(header[i]);
        if (name == "id") id = static_cast<int>(i);
        if (name == "english") en = static_cast<int>(i);
        if (name == "russian") ru = static_cast<int>(i);
    }
    if (id < 0 || en < 0 || ru < 0) {
        report.error(table_file, "", "the first line must name the columns id, english and russian");
        return t;
    }
    t.read = true;
    // The highest column index a row has to reach. With the three columns at 0, 1 and 2 it is 2,
    // so a row of two cells is rejected below and one of three is accepted.
    const auto needed = static_cast<std::size_t>(std::max({id, en, ru}));
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const auto cells = CSVReader::split_cells(lines[n]);
        // The row may be too short even for the id, so the cell is bounds-checked here, before the
        // general length check that needs a key for its message.
        const std::string key =
            static_cast<std::size_t>(id) < cells.size() ? cell(cells[static_cast<std::size_t>(id)]) : std::string();
        if (key.empty()) continue; // the reader skips such lines too
        const std::string line = "line " + std::to_string(n + 1);
        if (cells.size() <= needed) {
            report.error(table_file, key,
                         line + " has " + std::to_string(cells.size()) + " cells, fewer than the header");
            continue;
        }
        table_row row{cell(cells[static_cast<std::size_t>(en)]), cell(cells[static_cast<std::size_t>(ru)]),
                      static_cast<int>(n + 1)};
        // The first row of a key wins; the later one is dropped before its texts are checked.
        if (const auto seen = t.rows.find(key); seen != t.rows.end()) {
            report.error(table_file, key,
                         "duplicate key: lines " + std::to_string(seen->second.line) + " and " +
                             std::to_string(row.line));
            continue;
        }
        // A row with an empty text is reported but still stored, so the places that use its key do
        // not report it as missing as well.
        if (row.english.empty()) report.error(table_file, key, "empty English text (" + line + ")");
        if (row.russian.empty()) report.error(table_file, key, "empty Russian text (" + line + ")");
        check_text(report, made, key, "English", row.english);
        check_text(report, made, key, "Russian", row.russian);
        t.order.push_back(key);
        // The row is moved from here on; its texts must be checked and its key appended to the
        // order before this.
        t.rows.emplace(key, std::move(row));
    }
    return t;
}

// `file` and `key` say where the problem is shown, and `why` what needs the text. Silent when the
// table was not read.
void need_key(content_report& report, const table& t, const std::string& file, const std::string& key,
              const std::string& why)
{
    if (t.read && !t.has(key)) report.error(file, key, "missing from localization/data (" + why + ")");
}

// Why the game cannot show the picture at `path` (a picture of its own or a sprite of a sheet):
// missing, or it does not decode (said once per file).
std::optional<std::string> sprite_problem(content_decoder& decoder, std::string_view path)
{
    // Made up front because several of the exits below return it.
    const std::string missing = "no picture \"" + std::string(path) + "\"";
    if (!engine::res::is_valid_path(path)) return missing;
    // A picture file of that exact path wins over a sprite in a sheet, so the sheet is tried only
    // when there is no such file.
    if (engine::res::exists(path, {".png"})) return decoder.picture_problem(path);
    // The last slash parts the sheet from the sprite: "sprites/icons/fire" means the sprite "fire"
    // in the sheet "sprites/icons". A path without a slash can name no sheet.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return missing;
    const std::string_view sheet = path.substr(0, slash);
    // A sheet is a pair, the picture and the .sprites list that cuts it up; with either one gone,
    // its sprites cannot be found.
    if (!engine::res::exists(sheet, {".png"}) || !engine::res::exists(sheet, {".sprites"})) return missing;
    bool listed = false;
    // A sheet that does not decode is reported ahead of an unlisted sprite, since `listed` says
    // little about a sheet that is broken.
    if (auto problem = decoder.sheet_problem(sheet, path.substr(slash + 1), listed)) return problem;
    if (!listed) return missing;
    return std::nullopt;
}

// Reports under the file and key that name the picture, so the message points at the place to edit
// rather than at the picture.
void need_sprite(content_report& report, const generated& made, const std::string& file, const std::string& key,
                 const std::string& path)
{
    if (!made.pictures) return;
    try {
        if (auto problem = sprite_problem(*made.decoder, path)) report.error(file, key, *problem);
    } catch (const std::exception& e) { // a sheet's list that is there but cannot be read
        report.error(file, key, e.what());
    }
}

void need_sound(content_report& report, const generated& made, const std::string& file, const std::string& key,
                std::string_view path)
{
    // Without the sounds stamp every path would look missing; check_content has already warned
    // once for them all.
    if (!made.sounds) return;
    // The decoder is asked only about a sound that exists, so a sound gets one message: missing,
    // or not playable.
    if (!engine::res::exists(path, {".ogg", ".wav"}))
        report.error(file, key, "no sound \"" + std::string(path) + "\"");
    else if (auto problem = made.decoder->sound_problem(path))
        report.error(file, key, *problem);
}

bool is_key_text(std::string_view key)
{
    // An empty key is refused here because all_of would accept it. The ranges are plain ASCII, so
    // a Cyrillic letter that looks Latin is refused too.
    if (key.empty()) return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// "T" + scenario number + "B" + branch number (1 to 6) as the closing sound finds it, or empty.
std::string branch_tag(std::string_view key)
{
    // Tags are tried from T1B1 up to T4B6 and may stand anywhere in the key, so a key holding two
    // tags yields the lower one. "T2B7" or "T5B1" yields nothing.
    for (int t = 1; t <= 4; ++t)
        for (int b = 1; b <= 6; ++b) {
            const std::string tag = "T" + std::to_string(t) + "B" + std::to_string(b);
            if (key.find(tag) != std::string_view::npos) return tag;
        }
    return {};
}

template <class Visit>
void walk(const tree_node& node, int depth, Visit&& visit)
{
    // Parents are visited before their children. Depth counts from the node the caller passed, so
    // depth 0 is the tree's root in one walk and a branch's head in another.
    visit(node, depth);
    for (const tree_node& child : node.m_children) walk(child, depth + 1, visit);
}

// The nodes the tree screen draws and where it puts them.
std::vector<std::pair<const tree_node*, glm::vec2>> drawn_nodes(const tree_node& root, const tree_layout& layout)
{
    // The pointers lead into `root`'s own nodes, so the tree must stay alive and unchanged while
    // the list is used. The root itself is not in it.
    std::vector<std::pair<const tree_node*, glm::vec2>> nodes;
    for (const tree_layout::branch& b : layout.branches)
        walk(root.m_children[b.head], 0, [&](const tree_node& n, int) {
            // Nodes carry positions of their own, and the layout shifts each branch as a whole by
            // its offset.
            nodes.push_back({&n, n.m_position + b.offset});
        });
    return nodes;
}

// Gathered over the trees of all scenarios and shared by them, then read by check_keys and the
// template checks, which is why the catalogue has to be checked first.
struct tree_facts {
    std::set<std::string> keys;       // every node key of every tree
    std::set<std::string> celebrated; // disaster leaves: each should have an achievement
    bool all_read = true;             // false when a tree could not be read: its keys are unknown
};

// `number` is the scenario's place in the catalogue counted from 1; it decides which tags the
// branch keys must carry.
void check_tree(content_report& report, const table& t, const generated& made, const scenario& s, int number,
                tree_facts& facts)
{
    const std::string name = s.name.value_or("");
    const std::string file = s.tree_path();
    serialize::evolving_tree tree;
    try {
        tree = serializer::from_text_asset<serialize::evolving_tree>(file);
    } catch (const std::exception& e) {
        report.error(file, "", e.what());
        // Without this, check_keys would report an error for each achievement of the unread tree.
        facts.all_read = false;
        return;
    }
    // The game refuses such a tree: "nan" would read as no kill speed, 3.4e38 as an instant win.
    for (const number_problem& problem : number_problems(tree)) report.error(file, problem.key, problem.message);
    if (tree.m_roots.size() != 1) {
        report.error(file, "", "a tree has one root, this one has " + std::to_string(tree.m_roots.size()));
        // With several roots the check goes on with the first, but with none there is nothing to
        // walk and front() below would be invalid.
        if (tree.m_roots.empty()) return;
    }
    const tree_node& root = tree.m_roots.front();
    // The second scenario gives "T2", so its disaster branches must be tagged T2B1 to T2B6.
    const std::string scenario_tag = "T" + std::to_string(number);
    check_branch_icons(report, file, root);
    check_option_prices(report, file, root);

    int nodes = 0;
    // First pass: rules that hold for every node whatever its type, the root included. The rules
    // for each type follow branch by branch below.
    walk(root, 0, [&](const tree_node& n, int depth) {
        ++nodes;
        const std::string& key = n.m_loc_desc;
        if (!is_key_text(key)) report.error(file, key, "a node key is upper case letters, digits and '_'");
        // The set is shared by all trees, so a key used in two scenarios is caught as well as one
        // used twice in a tree.
        if (!facts.keys.insert(key).second) report.error(file, key, "the node key is used twice");
        // Achievement and news keys are recognised by these words anywhere in a key, so a node's
        // description holding one would be taken for such a text.
        for (const char* bad : {"ACHIEVEMENT_", "NEWS_"})
            if (key.find(bad) != std::string::npos)
                report.error(file, key, std::string("a node key may not hold ") + bad);
        // check_keys removes these prefixes from an achievement's key to find its node. A node key
        // "T1B2_PAST_END" would be looked up as "T1B2_END" and not found.
        for (const char* prefix : scenario_prefixes)
            if (key.find(prefix) != std::string::npos)
                report.error(file, key,
                             std::string("a node key may not hold ") + prefix + " (the achievements window strips it)");
        need_key(report, t, file, key, "the node's description");
        // A leaf with no children passes, as does a node with two to four; a single option would
        // be no choice. The root is left out, since its children are the branches.
        if (depth > 0 && (n.m_children.size() == 1 || n.m_children.size() > 4))
            report.error(file, key, "a node has two to four options, this one " + std::to_string(n.m_children.size()));
        // Either half being set means that a picture is meant; a node with both empty has none to
        // check.
        if (!n.m_sprite_texture_name.empty() || !n.m_sprite_rect_name.empty())
            need_sprite(report, made, file, key, n.m_sprite_texture_name + "/" + n.m_sprite_rect_name);
        if (!n.m_news_texture_name.empty() || !n.m_news_rect_name.empty())
            need_sprite(report, made, file, key, n.m_news_texture_name + "/" + n.m_news_rect_name);
    });
    if (nodes < 30 || nodes > 60)
        report.error(file, "", "a tree has 30 to 60 nodes, this one " + std::to_string(nodes));

    // Second pass: each child of the root heads a branch. Escape and precondition heads are
    // handled and left by `continue`; what remains is held to the rules of a disaster branch.
    int disasters = 0, preconditions = 0, escapes = 0;
    std::set<std::string> tags;
    for (const tree_node& head : root.m_children) {
        const std::string& key = head.m_loc_desc;
        if (head.m_type == tree_node_type::escape) {
            ++escapes;
            if (head.m_children.empty()) report.error(file, key, "the escape node has no countermeasures");
            walk(head, 0, [&](const tree_node& n, int depth) {
                if (n.m_type != tree_node_type::escape)
                    report.error(file, n.m_loc_desc, "a countermeasure is of type escape");
                // Depth 0 is the escape head itself, which need not slow anything or have a shield
                // sound; its countermeasures start at depth 1.
                if (depth > 0 && n.m_kill_speed <= 0)
                    report.error(file, n.m_loc_desc, "a countermeasure slows nothing");
                if (depth > 0 && n.m_children.empty())
                    need_sound(report, made, file, n.m_loc_desc, "sounds/scenario/R_shield");
            });
            continue;
        }
        // Stands after the escape case, so that the escape head needs no title while the other
        // branches do.
        need_key(report, t, file, "TITLE_" + key, "the branch title");
        if (head.m_type == tree_node_type::precondition) {
            ++preconditions;
            walk(head, 0, [&](const tree_node& n, int) {
                if (n.m_type != tree_node_type::precondition)
                    report.error(file, n.m_loc_desc, "a node of a precondition branch is a precondition");
            });
            continue;
        }
        ++disasters;
        const std::string tag = branch_tag(key);
        // A tag of another scenario fails as well: in the first tree "T2B1" does not start with
        // "T1B". The branch has been counted by now, but its nodes are not walked, since each
        // would only repeat the complaint.
        if (tag.empty() || !tag.starts_with(scenario_tag + "B")) {
            report.error(file, key, "a disaster branch's keys carry " + scenario_tag + "B1 to " + scenario_tag + "B6");
            continue;
        }
        // The tag picks the sound of a branch, so two branches with one tag would end with the
        // same sound.
        if (!tags.insert(tag).second) report.error(file, key, "two branches share the tag " + tag);
        need_sound(report, made, file, key, "sounds/scenario/" + tag);
        walk(head, 0, [&](const tree_node& n, int) {
            if (n.m_type != tree_node_type::disaster)
                report.error(file, n.m_loc_desc, "a node of a disaster branch is a disaster");
            if (branch_tag(n.m_loc_desc) != tag)
                report.error(file, n.m_loc_desc, "the node lacks its branch's tag " + tag);
            if (n.m_kill_speed <= 0) report.error(file, n.m_loc_desc, "a disaster that kills nobody");
            // The leaves are the ends of the branch; check_keys asks for ACHIEVEMENT_ plus the key
            // for each of them.
            if (n.m_children.empty()) facts.celebrated.insert(n.m_loc_desc);
        });
    }
    if (disasters < 3 || disasters > 5)
        report.error(file, "", "a tree has three to five disaster branches, this one " + std::to_string(disasters));
    if (preconditions < 1) report.error(file, "", "a tree has a precondition branch");
    if (escapes != 1)
        report.error(file, "", "a tree has one escape node at the top, this one " + std::to_string(escapes));

    // Uses the layout function of the tree screen itself, so a change to the layout is tested here
    // too.
    const tree_layout layout = lay_out_tree(root);
    const auto drawn = drawn_nodes(root, layout);
    // Two neighbours can wobble towards each other at once, which eats up to 0.3 of the distance
    // between them; hence twice the wobble.
    const float apart = layout.radius + 2 * wobble;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            if (glm::distance(drawn[i].second, drawn[j].second) < apart)
                report.error(file, drawn[i].first->m_loc_desc,
                             "overlaps " + drawn[j].first->m_loc_desc + " on the tree screen");
    need_sound(report, made, "scenarios/scenarios", name, "sounds/sound_R_" + name);
    for (int i = 0; i < 6; ++i) // the planet screen plays one of them every 15 to 30 s
        need_sound(report, made, "scenarios/scenarios", name,
                   "sounds/scenario/background/" + name + "_" + std::to_string(i));
}

void check_catalogue(content_report& report, const table& t, const generated& made, tree_facts& facts)
{
    const std::string file = "scenarios/scenarios";
    scenarios catalogue;
    try {
        // Read as it stands, not through scenarios::load, which stops at the first absurd number.
        catalogue = serializer::from_text_asset<scenarios>(file);
    } catch (const std::exception& e) {
        report.error(file, "", e.what());
        // With no catalogue no tree is read, so the set of node keys is empty and must not be used
        // to judge achievements.
        facts.all_read = false;
        return;
    }
    for (const number_problem& problem : number_problems(catalogue)) report.error(file, problem.key, problem.message);
    // The order counts, not just the names: a scenario's place gives its number, and through that
    // the T1 to T4 tags of its branches.
    const char* const expected[] = {"nowadays", "mystic", "future", "past"};
    if (catalogue.m_scenarios.size() != 4) report.error(file, "", "the game knows four scenarios");
    int number = 0;
    for (const scenario& s : catalogue.m_scenarios) {
        const std::string name = s.name.value_or("");
        // The bound comes first, so a fifth scenario does not read past the end of `expected`.
        // Here `number` still counts from 0; it is raised below, so that check_tree gets it
        // counted from 1.
        if (number < 4 && name != expected[number])
            report.error(file, name,
                         std::string("scenario ") + std::to_string(number + 1) + " is \"" + expected[number] + "\"");
        ++number;
        if (s.difficulty.size() != 3) report.error(file, name, "a scenario has three difficulty levels (0, 1, 2)");
        for (std::size_t level = 0; level < s.difficulty.size(); ++level) {
            const auto& h = s.difficulty[level].humanity;
            // Written as "not above 0" rather than "at most 0" so that NaN, which fails every
            // comparison, is reported too.
            if (!(h.escape_duration > 0))
                report.error(file, name, "level " + std::to_string(level) + " has no escape duration");
            if (!(h.dying_speed > 0)) report.error(file, name, "level " + std::to_string(level) + " kills nobody");
        }
        if (s.population <= 0) report.error(file, name, "a scenario needs people");
        need_key(report, t, file, s.localization_id.value_or(""), "the scenario's name");
        std::string upper = name;
        // toupper is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes, hence the cast to unsigned char.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        need_key(report, t, file, "SCENARIO_DESC_" + upper, "the scenario's description");
        need_key(report, t, file, "INTRO_" + s.localization_id.value_or(""), "the new game's intro");
        for (int level = 0; level < 3; ++level) {
            // For "nowadays" at level 0 the mark is NEWS_NOWADAYS_L0, and a row counts when its
            // key holds the mark anywhere.
            const std::string mark = "NEWS_" + upper + "_L" + std::to_string(level);
            const auto count = std::count_if(t.order.begin(), t.order.end(),
                                             [&](const std::string& k) { return k.find(mark) != std::string::npos; });
            // The table must have been read, or the count would be 0 for every level and give a
            // false error each time.
            if (t.read && count == 0)
                report.error(table_file, mark, "no news at this horror level");
            else if (t.read && count < news_per_level)
                report.warning(table_file, mark,
                               std::to_string(count) + " news, fewer than " + std::to_string(news_per_level));
        }
        if (s.icon_sprite) need_sprite(report, made, file, name, *s.icon_sprite);
        if (s.story_background_texture) need_sprite(report, made, file, name, *s.story_background_texture);
        if (!s.directory)
            report.error(file, name, "a scenario has a directory with its tree");
        else
            check_tree(report, t, made, s, number, facts);
    }
}

// Runs after check_catalogue, because the achievements are matched against the node keys gathered
// there, in both directions.
void check_keys(content_report& report, const table& t, const tree_facts& facts)
{
    if (!t.read) return;
    for (const char* key : code_keys) need_key(report, t, table_file, key, "looked up by the game");
    // A format key without a row is passed over here; the keys of this list are also in code_keys,
    // so the loop above has reported it.
    for (const char* key : format_keys)
        if (const auto row = t.rows.find(key); row != t.rows.end())
            for (const std::string* text : {&row->second.english, &row->second.russian})
                if (text->find("{0}") == std::string::npos) report.error(table_file, key, "a format text holds {0}");
    for (int i = 1; i <= rank_count; ++i) {
        need_key(report, t, table_file, "RANK_" + std::to_string(i), "a rank's name");
        need_key(report, t, table_file, "RANK_" + std::to_string(i) + "_DESC", "a rank's description");
    }
    for (const std::string& key : t.order) {
        const std::size_t at = key.find("ACHIEVEMENT_");
        if (at == std::string::npos) continue;
        // Takes out each prefix wherever it stands and as often as it occurs:
        // ACHIEVEMENT_MYSTIC_T2B1_END becomes T2B1_END. The inner loop ends because each round
        // shortens the key.
        std::string node = key;
        for (const char* strip : {"ACHIEVEMENT_", "NOWADAYS_", "MYSTIC_", "FUTURE_", "PAST_"})
            for (std::size_t p; (p = node.find(strip)) != std::string::npos;)
                node.erase(p, std::string_view(strip).size());
        if (!facts.keys.count(node)) {
            // With a tree unread, its achievements would all be named here; its own error says enough.
            if (facts.all_read) report.error(table_file, key, "the achievement names no tree node (" + node + ")");
        } else if (key != "ACHIEVEMENT_" + node)
            report.warning(table_file, key, "buying " + node + " earns ACHIEVEMENT_" + node + ", never this key");
    }
    // The other direction: from the end of each disaster branch to its text.
    for (const std::string& node : facts.celebrated)
        need_key(report, t, table_file, "ACHIEVEMENT_" + node, "the end of a branch is celebrated");
}

// Lays `key`'s text out in both languages in the object's text and reports what does not fit its box.
void check_fit(content_report& report, const table& t, const std::string& file, const std::string& key,
               const std::string& where, engine::ui::text& text, const engine::ui::rect_transform& rect,
               localized_text_helper::text_case casing)
{
    const auto row = t.rows.find(key);
    // A missing key is left to the check that owns it, such as need_key for node descriptions and
    // bound attributes, and is not reported twice.
    if (row == t.rows.end()) return;
    const glm::vec2 box = rect.rect().size;
    for (const auto& [language, value] :
         {std::pair{"English", &row->second.english}, std::pair{"Russian", &row->second.russian}}) {
        // The case is changed before measuring because upper case letters are often wider. The
        // text object keeps the last value written to it, which is fine in a world made for this
        // check.
        text.value = casing == localized_text_helper::text_case::UPPER   ? to_upper_case(*value)
                     : casing == localized_text_helper::text_case::LOWER ? to_lower_case(*value)
                                                                         : *value;
        const bool wraps = text.horizontal_overflow == engine::ui::text_overflow::wrap;
        const float width = text.preferred_width(), height = text.preferred_height();
        // Text that wraps may want more width than the box, since it breaks into lines; only its
        // height can fail. Half a unit is allowed for rounding, so in a box 300 high a text of
        // 300.4 fits and one of 300.6 does not.
        if ((!wraps && width > box.x + 0.5f) || height > box.y + 0.5f) {
            char size[96];
            std::snprintf(size, sizeof size, " needs %.0f x %.0f, the box is %.0f x %.0f",
                          wraps ? std::min(width, box.x) : width, height, box.x, box.y);
            report.error(file, key, std::string(language) + " text does not fit " + where + size);
        }
    }
}

// Texts the game's code writes into a template object: which object, and which keys it shows.
struct filled_text {
    // The template's path as check_templates lists it, without the extension; rows are matched to
    // a template by comparing it.
    const char* file;
    const char* path; // below the template's root
    // A function rather than a list, because the keys are known only once the table and the trees
    // are read.
    std::vector<std::string> (*keys)(const table& t, const tree_facts& facts);
};

// Takes the keys that begin with `part`, in row order; one that holds it further on is left out.
std::vector<std::string> keys_containing(const table& t, std::string_view part)
{
    std::vector<std::string> out;
    for (const std::string& key : t.order)
        if (key.starts_with(part)) out.push_back(key);
    return out;
}

// A screen that writes table texts into a template object from code needs a row here, or the size
// of those texts goes unmeasured: such an object has no bound key for the check to find.
const filled_text filled_texts[] = {
    {"ui/story", "TopPanel/Description",
     [](const table&, const tree_facts& f) {
         // The description panel shows any node of any tree, so all node keys are tried, plus the
         // prompt shown when nothing is chosen.
         std::vector<std::string> keys(f.keys.begin(), f.keys.end());
         keys.push_back("CHOOSE_STORYLINE");
         return keys;
     }},
    {"ui/story", "BottomPanel/BranchTitle",
     [](const table& t, const tree_facts&) { return keys_containing(t, "TITLE_T"); }},
    {"ui/selected_scenario", "Window/ScenarioDescription",
     [](const table& t, const tree_facts&) { return keys_containing(t, "SCENARIO_DESC_"); }},
    {"ui/new_game_intro", "Adaptive/Lable",
     [](const table& t, const tree_facts&) { return keys_containing(t, "INTRO_"); }},
    {"ui/new_achievement", "Window/AchievementName",
     [](const table& t, const tree_facts&) { return keys_containing(t, "ACHIEVEMENT_"); }},
};

void check_template_texts(content_report& report, const generated& made, const std::string& file,
                          engine::scene::object& root, const table& t, const tree_facts& facts)
{
    // Sizes come from the font's glyphs, so without it nothing can be measured.
    if (!made.font) return;
    std::vector<localized_text_helper*> helpers;
    root.get_components_in_children(helpers, true);
    for (localized_text_helper* helper : helpers) {
        const std::string where = helper->owner().path();
        if (helper->m_localization_id.empty()) {
            report.error(file, where, "a bound text without a key");
            continue;
        }
        auto* text = helper->owner().get_component<engine::ui::text>();
        auto* rect = helper->owner().get_component<engine::ui::rect_transform>();
        // Measured in the case the helper will show; an object without a text or a rectangle has
        // nothing to lay out.
        if (text && rect) check_fit(report, t, file, helper->m_localization_id, where, *text, *rect, helper->m_case);
    }
    for (const filled_text& filled : filled_texts) {
        if (file != filled.file) continue;
        engine::scene::object* target = root.find_path(filled.path);
        auto* text = target ? target->get_component<engine::ui::text>() : nullptr;
        auto* rect = target ? target->get_component<engine::ui::rect_transform>() : nullptr;
        // Catches an object that was renamed or moved in the template while the path in
        // filled_texts stayed the same.
        if (!text || !rect) {
            report.error(file, filled.path, "the game writes its texts here, but there is no such text");
            continue;
        }
        // One text object is refilled for each key in turn, as the game does while it runs, and
        // each key is judged by itself.
        for (const std::string& key : filled.keys(t, facts))
            check_fit(report, t, file, key, target->path() + " (filled by the game)", *text, *rect,
                      localized_text_helper::text_case::NORMAL);
    }
}

// Every attribute that names a picture or a sound by path (sprites of images and of game_config,
// clips), and every key a behaviour binds by attribute (texts, on/off buttons).
void check_template_references(content_report& report, const table& t, const generated& made, const std::string& file,
                               const pugi::xml_node& node)
{
    // Looks at the attributes of the children, not of `node` itself, so the caller passes the
    // document and the top element is covered too.
    for (const pugi::xml_node& child : node.children()) {
        for (const pugi::xml_attribute& a : child.attributes()) {
            const std::string_view name = a.name(), value = a.value();
            if (value.empty()) continue;
            // The value is tested as well as the name, so a sprite path under an attribute of any
            // other name is still checked.
            if (name == "sprite" || value.starts_with("sprites/"))
                need_sprite(report, made, file, a.value(), a.value());
            if (value.starts_with("sounds/") || value.starts_with("music/"))
                need_sound(report, made, file, a.value(), value);
            // Matches by ending, so an attribute such as title_localization_id is checked like the
            // plain one.
            if (name.ends_with("localization_id"))
                need_key(report, t, file, a.value(),
                         "bound by <" + std::string(child.name()) + " " + std::string(name) + ">");
        }
        check_template_references(report, t, made, file, child);
    }
}

void check_templates(content_report& report, const table& t, const generated& made, const tree_facts& facts)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    // With an error code a missing ui directory gives an empty loop instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(engine::res::root() / "ui", error))
        if (entry.path().extension() == ".xml") paths.push_back("ui/" + entry.path().stem().string());
    // Directory order is not specified; sorting gives the report the same order on each machine.
    std::sort(paths.begin(), paths.end());
    if (engine::res::exists("scene", {".xml"})) paths.push_back("scene");

    // Both calls come before the first load: templates name the game's own types, and the boxes
    // are measured against the reference screen.
    register_game_types();
    engine::ui::set_screen_size({reference_width, reference_height});

    for (const std::string& path : paths) {
        pugi::xml_document document;
        std::string text;
        try {
            text = engine::res::read(path, {".xml"});
        } catch (const std::exception& e) {
            report.error(path, "", e.what());
            continue;
        }
        if (!document.load_string(text.c_str())) {
            report.error(path, "", "not XML");
            continue;
        }
        // Works on the raw XML, so references are checked even in a template that then fails to
        // load.
        check_template_references(report, t, made, path, document);
        check_template_static_texts(report, path, document);
        if (path == "scene") continue; // its templates are checked one by one
        // A fresh world for each template, so objects of one window cannot affect the next. It is
        // made current before anything is created in it.
        engine::scene::world w;
        w.make_current();
        engine::scene::object& canvas = w.create("UI");
        // The window needs a canvas above it, as in the game, for its rectangles to take their
        // size from the screen.
        canvas.add_component<engine::ui::canvas>();
        try {
            engine::scene::object& window = engine::scene::load_template(w, path, &canvas);
            check_template_texts(report, made, path, window, t, facts);
        } catch (const engine::scene::template_error& e) {
            // A template error may carry a list with one line per fault; what() is used when that
            // list is empty, so the failure still shows up.
            if (e.errors.empty()) report.error(path, "", e.what());
            for (const std::string& line : e.errors) report.error(path, "", line);
        } catch (const std::exception& e) {
            report.error(path, "", e.what());
        }
    }
}

} // namespace

// The span points at an array with static storage, so callers may keep it.
std::span<const char* const> code_text_keys()
{
    return code_keys;
}

// Later steps use what earlier ones found: the font is needed to check the table's texts, the
// table to check the catalogue, and the tree facts to check keys and templates.
content_report check_content()
{
    content_report report;
    generated made;
    const auto root = engine::res::root();
    std::error_code error;
    // A stamp file marks that the assets were made. If it is absent or cannot be looked up, the
    // result is false and the checks of that kind are skipped with a warning.
    made.pictures = std::filesystem::exists(root / ".pictures.stamp", error);
    made.sounds = std::filesystem::exists(root / ".sounds.stamp", error);
    if (!made.pictures)
        report.warning("sprites", "",
                       "the pictures are not made yet (scripts/content.sh makes them): picture paths not checked");
    if (!made.sounds)
        report.warning("sounds", "",
                       "the sounds are not made yet (scripts/content.sh makes them): sound paths not checked");
    // A font that is absent is a warning, as it may not be copied yet; one that is there but does
    // not load is an error. Both leave made.font null and the glyph and size checks off.
    if (engine::res::exists(engine::ui::default_font_path, {".ttf", ".otf"})) {
        try {
            made.font = engine::ui::font::load(engine::ui::default_font_path);
        } catch (const std::exception& e) {
            report.error(engine::ui::default_font_path, "", e.what());
        }
    } else {
        report.warning(engine::ui::default_font_path, "",
                       "the font is not there yet (scripts/content.sh copies it): glyphs and text sizes not checked");
    }

    const table t = read_table(report, made);
    tree_facts facts;
    check_catalogue(report, t, made, facts);
    check_keys(report, t, facts);
    // Goes through the enum by number, so it relies on sound_achievement being the last sound and
    // on the values having no gaps. A sound added after it would not be checked until this bound
    // is moved.
    for (int i = 0; i <= static_cast<int>(sounds::sound_name::sound_achievement); ++i)
        need_sound(report, made, "sounds", "", sounds::sound_path(static_cast<sounds::sound_name>(i)));
    for (auto music : {sounds::music_name::intro, sounds::music_name::menu, sounds::music_name::game})
        need_sound(report, made, "music", "", sounds::music_path(music));
    check_templates(report, t, made, facts);
    return report;
}

int run_content_check(std::FILE* out)
{
    const content_report report = check_content();
    // Prints "error: file: key: message", or "error: file: message" for a problem without a key.
    for (const content_problem& p : report.problems)
        std::fprintf(out, "%s: %s: %s%s%s\n", p.error ? "error" : "warning", p.file.c_str(), p.key.c_str(),
                     p.key.empty() ? "" : ": ", p.message.c_str());
    std::fprintf(out, "content check of %s: %d errors, %d warnings\n", engine::res::root().string().c_str(),
                 report.errors(), report.warnings());
    // Warnings alone give 0, so a checkout whose pictures and sounds are not made yet can still
    // pass.
    return report.errors() ? 1 : 0;
}

} // namespace endfall

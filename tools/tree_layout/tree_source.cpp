// Reading, laying out and tabling the tree sources.
#include "tree_layout/tree_source.hpp"

#include "core/csv_reader.hpp"

#include <charconv>
#include <cmath>
#include <map>

namespace tree_layout {

namespace {

using endfall::serialize::tree_node_type;

// Turns indented tree text into a tree_source, gives its nodes positions and merges their texts
// into the localisation table. parse_tree_source reads line by line, keeping the path of open
// nodes so that indentation decides the parent, and checks what needs a whole node only after the
// last line. place and collect_rows work on the finished nodes; the second gathers texts as the
// rows make_table takes. csv_cell serves both ends: the parser uses it to refuse bad text early,
// make_table to write cells. Refused input is reported by throwing source_error.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Splits at spaces only. The views point into `text`, so they last no longer than the characters
// it refers to.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        // With no further space, find gives npos and min brings it down to the end of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// "text" in double quotes; built by appending (GCC 12 misreads literal + string as overlapping copies).
std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.append(1, '"').append(text).append(1, '"');
    return out;
}

// An underscore may join the parts of a key but not begin or end it: "T4B1_A" passes, "_A" and
// "A_" do not. The empty check comes first because front() and back() need at least one character.
bool is_key(std::string_view key)
{
    if (key.empty() || key.front() == '_' || key.back() == '_') return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Unlike a key, an icon name may begin or end with an underscore. Capitals are refused, so "rat"
// passes and "Rat" does not.
bool is_icon(std::string_view icon)
{
    if (icon.empty()) return false;
    for (char c : icon)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Keeps the file name by reference, so that string has to outlive the reader.
struct line_reader {
    const std::string& file;
    int line = 0;
    [[noreturn]] void fail(const std::string& message) const
    {
        throw source_error(file + ":" + std::to_string(line) + ": " + message);
    }
    text_pair pair(std::string_view text) const
    {
        // The second search starts just past the first bar, so "A | B | C" is refused as well as a
        // text with no bar.
        const std::size_t bar = text.find('|');
        if (bar == std::string_view::npos || text.find('|', bar + 1) != std::string_view::npos)
            fail("a text is \"English | Russian\" with one '|'");
        text_pair out{std::string(trim(text.substr(0, bar))), std::string(trim(text.substr(bar + 1)))};
        if (out.english.empty() || out.russian.empty()) fail("a text needs both its English and its Russian side");
        // Called only for its checks; the returned cell is dropped and the plain text kept. Here a
        // bad character can be tied to its source line, while make_table can name only the row's
        // key.
        csv_cell(out.english, file + ":" + std::to_string(line));
        csv_cell(out.russian, file + ":" + std::to_string(line));
        return out;
    }
};

} // namespace

// Stops at the first mistake, so a returned source has its three header values, a root and a text
// for each node.
tree_source parse_tree_source(std::string_view text, const std::string& file)
{
    tree_source source;
    source.file = file;
    line_reader reader{file};
    // The open nodes from the root down to the last node read, with their indentation.
    std::vector<std::pair<int, source_node*>> open;
    // Maps each key to the line that first used it, for the message about a duplicate.
    std::map<std::string, int, std::less<>> key_lines;
    bool have_root = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the file.
        ++reader.line;
        if (raw.find('\t') != std::string_view::npos) reader.fail("tabs are not allowed; indent with two spaces");
        const std::string_view content = trim(raw);
        if (content.empty() || content.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        // The line has content and no tabs, so the search finds a character and cannot return
        // npos.
        const int indent = static_cast<int>(raw.find_first_not_of(' '));
        const std::vector<std::string_view> w = words(content);
        const std::string_view head = w.front();

        // An indented header word falls through to the unknown-line error. The three may come in
        // any order, since their presence is checked only after the loop.
        if (indent == 0 && (head == "scenario" || head == "sheet" || head == "news")) {
            if (w.size() != 2) reader.fail(quoted(head) + " takes one word");
            (head == "scenario" ? source.scenario
             : head == "sheet"  ? source.sheet
                                : source.news_sheet) = std::string(w[1]);
        } else if (head == "root" || head == "disaster" || head == "precondition" || head == "escape") {
            source_node node;
            node.line = reader.line;
            node.root = head == "root";
            node.type = head == "precondition" ? tree_node_type::precondition
                        : head == "escape"     ? tree_node_type::escape
                                               : tree_node_type::disaster;
            if (w.size() < 2 || w.size() > 4) reader.fail("a node is \"KIND KEY [icon] [strength]\"");
            if (!is_key(w[1])) reader.fail(quoted(w[1]) + " is not a key (A-Z, 0-9, '_')");
            node.key = std::string(w[1]);
            // emplace leaves an existing entry alone, so `seen` is the first use of the key.
            if (const auto [seen, added] = key_lines.emplace(node.key, reader.line); !added)
                reader.fail(node.key + " is already the key of line " + std::to_string(seen->second));
            // "-" holds the icon's place so that a strength can follow: "disaster T4B1_D - 2" has
            // strength 2 and no icon.
            if (w.size() >= 3 && w[2] != "-") {
                if (!is_icon(w[2])) reader.fail(quoted(w[2]) + " is not an icon name (a-z, 0-9, '_')");
                node.icon = std::string(w[2]);
            }
            if (w.size() == 4) {
                // The end pointer must reach the end of the word, or "2x" would pass as 2.
                // from_chars also accepts "inf" and "nan", which isfinite refuses.
                const auto [ptr, error] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), node.strength);
                if (error != std::errc() || ptr != w[3].data() + w[3].size() || !std::isfinite(node.strength) ||
                    node.strength < 0)
                    reader.fail(quoted(w[3]) + " is not a strength (a number, 0 or more)");
            }
            if (node.root) {
                if (have_root) reader.fail("a tree has one root");
                if (indent != 0) reader.fail("the root is not indented");
                have_root = true;
                // Moved into `source` before its address is taken, because the local `node` ends
                // with this pass of the loop.
                source.root = std::move(node);
                open = {{0, &source.root}};
                continue;
            }
            if (!have_root) reader.fail("the root comes first");
            while (!open.empty() && open.back().first >= indent) open.pop_back();
            // The last open node is now the nearest one with less indentation. After nodes at 2, 4
            // and 6, a line at 4 pops 6 and 4 and becomes a child of the node at 2; a line at 8
            // pops nothing and fails, as 6 + 2 is 8 only for a parent at 6 that is still open.
            if (open.empty() || open.back().first + 2 != indent)
                reader.fail("a child is indented two spaces more than its parent");
            source_node* parent = open.back().second;
            // The root is exempt, so a tree may have more than four branches.
            if (!parent->root && parent->children.size() == 4)
                reader.fail("a node has two to four options; " + parent->key + " has four already");
            // Growing this vector may move the siblings in it, but the loop above has popped them,
            // so `open` points only to ancestors, which stay where they are.
            parent->children.push_back(std::move(node));
            open.push_back({indent, &parent->children.back()});
        } else if (head == "=" || head == "title" || head == "achievement") {
            if (open.empty()) reader.fail("a text belongs to the node above it");
            while (open.size() > 1 && open.back().first >= indent) open.pop_back();
            // The loop above keeps the root, so back() is valid even for a text at indentation 0,
            // which fails here because 0 + 2 is not 0.
            if (open.back().first + 2 != indent) reader.fail("a text is indented two spaces more than its node");
            source_node& node = *open.back().second;
            // Below the node's options it would read as the text of the last of them.
            if (!node.children.empty()) reader.fail("the texts of " + node.key + " come before its options");
            text_pair& slot = head == "=" ? node.description : head == "title" ? node.title : node.achievement;
            // A space has to follow "=": in "=A | B" the first word is "=A", which fails as an
            // unknown line.
            text_pair value = reader.pair(content.substr(head.size()));
            if (!slot.empty()) reader.fail(quoted(head) + " given twice for " + node.key);
            slot = std::move(value);
        } else {
            reader.fail(quoted(head) + " is not a line this file knows");
        }
        if (end == text.size()) break;
    }
    reader.line = 0;
    if (source.scenario.empty() || source.sheet.empty() || source.news_sheet.empty())
        throw source_error(file + ": the header needs \"scenario\", \"sheet\" and \"news\"");
    if (!have_root) throw source_error(file + ": there is no root");
    // Takes itself as an argument because a lambda with a deduced type cannot name itself. `head`
    // is true only for children of the root; an escape head may have a title or go without.
    auto described = [&](auto& self, const source_node& node, bool head) -> void {
        const std::string at = file + ":" + std::to_string(node.line) + ": ";
        if (node.description.empty()) throw source_error(at + node.key + " has no text (\"= English | Russian\")");
        // The tree screen shows a branch by its head's title, and no other.
        if (head && node.type != tree_node_type::escape && node.title.empty())
            throw source_error(at + node.key + " heads a branch and needs its \"title\"");
        if (!head && !node.title.empty())
            throw source_error(at + node.key + " heads no branch; only a head has a \"title\"");
        for (const source_node& child : node.children) self(self, child, &node == &source.root);
    };
    described(described, source.root, false);
    return source;
}

// Visits children before their parent, whose x depends on theirs. next_leaf_x is shared by the
// whole walk, so leaves take their places in source order whatever their depth. `out` points to
// the source's own nodes, which must not move while it is in use.
void place(const source_node& node, int depth, const layout_settings& layout, float& next_leaf_x,
           std::vector<std::pair<const source_node*, glm::vec2>>& out)
{
    // Depth 1 is at y = 0; with a level spacing of 5, depth 3 is at -10.
    const float y = static_cast<float>(1 - depth) * layout.level_spacing;
    if (node.children.empty()) {
        out.push_back({&node, {next_leaf_x, y}});
        next_leaf_x += layout.leaf_spacing;
        return;
    }
    float first = 0, last = 0;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        place(node.children[i], depth + 1, layout, next_leaf_x, out);
        // The child's entry is the last one, since a call appends its node after everything below
        // it.
        const float x = out.back().second.x;
        if (i == 0) first = x;
        last = x;
    }
    // Only the outer children count: leaves at 0 and 6 put their parent at 3. An only child has
    // its parent straight above it.
    out.push_back({&node, {(first + last) / 2, y}});
}

// Appends without clearing, so rows already in the vectors stay in front.
void collect_rows(const tree_source& source, std::vector<text_row>& texts, std::vector<text_row>& achievements)
{
    auto walk = [&](auto& self, const source_node& node) -> void {
        texts.push_back({node.key, node.description});
        if (!node.title.empty()) texts.push_back({"TITLE_" + node.key, node.title});
        if (!node.achievement.empty()) achievements.push_back({"ACHIEVEMENT_" + node.key, node.achievement});
        for (const source_node& child : node.children) self(self, child);
    };
    walk(walk, source.root);
}

std::string csv_cell(std::string_view text, std::string_view where)
{
    for (const char c : text)
        if (c == '"' || c == '\\' || c == '\n' || c == '\r')
            throw source_error(std::string(where) +
                               ": a text may not hold a double quote, a backslash or a line break");
    // The font has no glyphs for the rare Cyrillic letters with grave accents and Ѐ/ѐ.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // The pairs are the UTF-8 bytes of the four letters. The casts matter where char is
        // signed: a byte such as 0xD0 would be negative and match nothing.
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        if ((a == 0xD0 && (b == 0x80 || b == 0x8D)) || (a == 0xD1 && (b == 0x90 || b == 0x9D)))
            throw source_error(std::string(where) + ": Ѐ, Ѝ, ѐ and ѝ are not in the game's font");
    }
    // Only a comma calls for quotes. Nothing inside them needs escaping, as double quotes were
    // refused above.
    if (text.find(',') == std::string_view::npos) return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Goes by the form of a key as well as by `made`, so rows whose node has left the sources still
// count as the tool's. "T4B1_GONE" matches, "WINDOW_TITLE" does not. A hand-written row must avoid
// these forms, or make_table leaves it out of the new text.
bool is_generated_key(std::string_view key, const std::set<std::string, std::less<>>& made)
{
    if (made.count(key) || key.starts_with("NEWS_") || key.starts_with("ACHIEVEMENT_") || key.starts_with("TITLE_T"))
        return true;
    // Node keys: T<scenario> then _ROOT, B<branch>_, R_ or E_.
    if (key.size() < 3 || key[0] != 'T' || key[1] < '1' || key[1] > '9') return false;
    const std::string_view rest = key.substr(2);
    return rest == "_ROOT" || rest.starts_with("R_") || rest.starts_with("E_") ||
           (rest.size() > 2 && rest[0] == 'B' && rest[1] >= '1' && rest[1] <= '9' && rest[2] == '_');
}

namespace {

std::string first_cell(std::string_view line)
{
    const auto cells = endfall::CSVReader::split_cells(line);
    std::string key(cells.front());
    // Lets a quoted "id" compare equal to a bare one.
    std::erase(key, '"');
    return key;
}

} // namespace

// `made` has to be complete before the current rows are sorted into hand-written and generated
// ones, so the new rows come first.
made_table make_table(const std::vector<text_row>& rows, std::string_view current, const std::string& file)
{
    made_table out;
    std::set<std::string, std::less<>> made;
    for (const auto& row : rows) {
        if (!made.insert(row.id).second) throw source_error("the key " + row.id + " is given twice");
        // The key stands in as the place named by an error, since a row does not carry its source
        // line.
        out.generated_lines.push_back(row.id + "," + csv_cell(row.text.english, row.id) + "," +
                                      csv_cell(row.text.russian, row.id));
    }
    const auto lines = endfall::CSVReader::split_lines(current);
    if (lines.empty() || first_cell(lines[0]) != "id")
        throw source_error(file + ": the first line names the columns id, english, russian");
    out.text = std::string(lines[0]) + "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Blank lines are dropped, not carried over.
        if (lines[i].empty()) continue;
        if (is_generated_key(first_cell(lines[i]), made))
            out.current_generated.emplace_back(lines[i]);
        else
            out.text.append(lines[i]).append(1, '\n');
    }
    // Added after the hand-written rows, so a second run with the same rows gives the same text.
    for (const std::string& line : out.generated_lines) out.text.append(line).append(1, '\n');
    return out;
}

} // namespace tree_layout

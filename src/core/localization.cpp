// The localisation table and its case helpers; the CSV is read by csv_reader.
#include "core/localization.hpp"

#include "engine/device/log.hpp"

#include <stdexcept>

namespace endfall {

// Loads one language column of a CSV into a keyed table and answers text lookups from it.
// set_language picks the column name and calls apply_language, which reads the rows and passes
// them to apply_rows to fill the static table; text and localize then read that table until the
// next load or reset. The table, its created flag and the current language are shared static state
// with no lock, so loads and lookups belong on one thread. The case converters at the end work on
// plain strings and don't touch the table.
std::size_t text_table::key_hash::operator()(std::string_view key) const noexcept
{
    // Stored std::string keys reach this as a view too, so a key hashes the same whether it is
    // being stored or looked up.
    return std::hash<std::string_view>{}(key);
}

void text_table::clear()
{
    // Cleared together: the index holds positions into m_entries, and a leftover position would
    // point past the emptied vector.
    m_entries.clear();
    m_index.clear();
}

void text_table::store(std::string_view key, std::string_view text)
{
    if (auto found = m_index.find(key); found != m_index.end()) {
        m_entries[found->second].second.assign(text);
        return;
    }
    // The size before the append is the position the new entry is about to take: with two entries
    // stored, the third key maps to 2.
    m_index.emplace(std::string(key), m_entries.size());
    m_entries.emplace_back(std::string(key), std::string(text));
}

const std::string* text_table::find(std::string_view key) const
{
    auto found = m_index.find(key);
    // The pointer leads into m_entries, so storing a new key may move the text and leave the
    // pointer dangling.
    return found == m_index.end() ? nullptr : &m_entries[found->second].second;
}

text_table localization::s_dictionary;
bool localization::s_dictionary_created = false;
localization::language_name localization::s_current_language = localization::language_name::russian;

std::string localization::localize(std::string_view key)
{
    return text(key);
}

const std::string& localization::text(std::string_view key)
{
    // Static because the function returns a reference, which must outlive the call for a missing
    // key too.
    static const std::string empty;
    if (!s_dictionary_created) return empty;
    const std::string* found = s_dictionary.find(key);
    return found ? *found : empty;
}

void localization::set_language(language_name name)
{
    const char* column = nullptr;
    switch (name) {
    case language_name::english: column = "english"; break;
    case language_name::russian: column = "russian"; break;
    }
    if (!column) return;
    // Set before the load, so if apply_language throws, the new language stays current with an
    // empty table.
    s_current_language = name;
    apply_language(data_path(), column);
}

void localization::set_language(int name)
{
    // Compared as an integer before the cast, so an unknown number never becomes a language_name.
    if (name != static_cast<int>(language_name::english) && name != static_cast<int>(language_name::russian)) return;
    set_language(static_cast<language_name>(name));
}

void localization::apply_language(const std::string& file_name, const std::string& language)
{
    // Done before the read: if it throws, dictionary() gives an empty table and no text of the
    // previous language remains.
    s_dictionary_created = true;
    s_dictionary.clear();
    std::vector<std::size_t> lines;
    const auto rows = CSVReader::Read(file_name, &lines);
    const std::string file = file_name + ".csv";
    if (rows.empty()) throw std::runtime_error(file + ": no texts (nothing follows the line of column names)");
    // Each row is either stored or reported. With at least one row, an empty table therefore means
    // problems has a first element for the throw below.
    const std::vector<std::string> problems = apply_rows(rows, language, lines);
    // A table cut short loses its last rows only; one where no row has the column cannot be used.
    if (s_dictionary.size() == 0) throw std::runtime_error(file + ":" + problems.front());
    for (const std::string& problem : problems) engine::log::warning(file + ":" + problem + "; the text is left out");
}

std::vector<std::string> localization::apply_rows(const std::vector<CSVReader::row>& rows, const std::string& language,
                                                  const std::vector<std::size_t>& lines)
{
    // Repeated from apply_language because callers may pass rows here directly.
    s_dictionary_created = true;
    s_dictionary.clear();
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        auto id = row.find("id");
        auto text = row.find(language);
        if (id == row.end() || text == row.end()) {
            // Without line numbers the third row (i = 2) is reported as 3.
            const std::size_t line = i < lines.size() ? lines[i] : i + 1;
            // The text starts with the number so that apply_language can put the file name and a
            // colon in front.
            problems.push_back(std::to_string(line) + ": the row " +
                               (id == row.end() ? std::string("has no \"id\" cell")
                                                : "of " + id->second + " has no \"" + language + "\" cell"));
            continue;
        }
        // When an id occurs twice, the later row's text wins but stays at the first row's place.
        s_dictionary.store(id->second, text->second);
    }
    return problems;
}

void localization::reset()
{
    s_dictionary.clear();
    s_dictionary_created = false;
    s_current_language = language_name::russian;
}

namespace {

// Maps one code point below U+0800 to the other case; others are returned as they are.
char32_t to_upper_code(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xE9 becomes 0xC9. The division sign 0xF7 lies inside the range but has no case; 0xDF and
    // 0xFF lie outside it and stay as they are.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // This Cyrillic block sits 0x50 above its capitals, not 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

char32_t to_lower_code(char32_t c)
{
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    // 0xD7 is the multiplication sign, the caseless gap matching 0xF7 in to_upper_code.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// Only one- and two-byte sequences can change case here; everything else is copied byte for byte,
// so malformed UTF-8 passes through untouched.
template <char32_t (*map)(char32_t)>
void convert(std::string_view text, std::string& out)
{
    // Emptied before text is read, so text must not be a view of out itself.
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            continue;
        }
        // Needs a two-byte lead and a real continuation byte. For D1 91 the code is (0x11 << 6) |
        // 0x11 = 0x451; upper-cased to 0x401 it is written back as D0 81. The length never
        // changes, which is why reserving text.size() is enough.
        if ((b & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            char32_t c = (char32_t(b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            char32_t m = map(c);
            out.push_back(static_cast<char>(0xC0 | (m >> 6)));
            out.push_back(static_cast<char>(0x80 | (m & 0x3F)));
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
}

} // namespace

void to_upper_case(std::string_view text, std::string& out)
{
    convert<to_upper_code>(text, out);
}
void to_lower_case(std::string_view text, std::string& out)
{
    convert<to_lower_code>(text, out);
}

std::string to_upper_case(std::string_view text)
{
    std::string out;
    to_upper_case(text, out);
    return out;
}

std::string to_lower_case(std::string_view text)
{
    std::string out;
    to_lower_case(text, out);
    return out;
}

} // namespace endfall

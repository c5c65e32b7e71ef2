// The texts of the current language: one table of keys read from "localization/data" (columns "id",
// "english", "russian"), kept in the table's row order, answering lookups by key.
// DOES NOT fall back to the other language or to the key: a missing key is the empty string.
#pragma once
#include "core/csv_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace endfall {

// Key → text, enumerated in the order in which the keys were first added. Storing a key again
// replaces its text and keeps its place. Lookups by string_view do not allocate.
class text_table {
public:
    using entry = std::pair<std::string, std::string>;

    void clear();
    void store(std::string_view key, std::string_view text);
    // The text of the key, or nullptr.
    const std::string* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return m_entries.size(); }
    std::vector<entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<entry>::const_iterator end() const { return m_entries.end(); }

private:
    struct key_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept;
    };
    std::vector<entry> m_entries;
    std::unordered_map<std::string, std::size_t, key_hash, std::equal_to<>> m_index;
};

class localization {
public:
    enum class language_name : std::int32_t { english = 0, russian = 1 };

    // The text of the key in the current language, or the empty string.
    static std::string localize(std::string_view key);
    // The same without a copy: the stored text, or a shared empty string. Valid until the next reload.
    static const std::string& text(std::string_view key);

    // Makes `name` current and reloads the texts; any value but english and russian changes nothing.
    // A missing table, or one without a single text of the language, throws naming the file (the
    // texts are then empty); a row without its cell is left out with a warning naming file and line.
    static void set_language(language_name name);
    static void set_language(int name);
    static language_name language() { return s_current_language; }
    static std::string data_path() { return "localization/data"; }

    // Loads the texts of the column `language` from the CSV resource `file_name`.
    static void apply_language(const std::string& file_name, const std::string& language);
    // The same for rows already read (one map of column name → cell per row). A row that lacks "id"
    // or the column is left out; what is wrong with it is returned, naming its line (the row's
    // number from 1 when `lines` does not give it).
    static std::vector<std::string> apply_rows(const std::vector<CSVReader::row>& rows, const std::string& language,
                                               const std::vector<std::size_t>& lines = {});

    // The table in row order; nullptr before the first set_language.
    static const text_table* dictionary() { return s_dictionary_created ? &s_dictionary : nullptr; }

    // Back to the state before any language was set (for tests and for a fresh start).
    static void reset();

private:
    static text_table s_dictionary;
    static bool s_dictionary_created;
    static language_name s_current_language;
};

// Case conversion of UTF-8 text for ASCII, Latin-1 letters and Cyrillic; other characters pass unchanged.
std::string to_upper_case(std::string_view text);
std::string to_lower_case(std::string_view text);
// In place into `out` (reusing its capacity), for per-frame use.
void to_upper_case(std::string_view text, std::string& out);
void to_lower_case(std::string_view text, std::string& out);

} // namespace endfall

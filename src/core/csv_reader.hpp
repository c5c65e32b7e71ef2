// CSV text resources as rows of column name -> cell text. The splitting follows the two expressions
// below exactly, with a hand-written scanner (linear time, no regular-expression engine).
// DOES NOT convert cells to numbers.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace endfall {

struct CSVReader {
    using row = std::map<std::string, std::string, std::less<>>;

    // A comma followed by an even number of double quotes up to the end of the line.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    static constexpr char TRIM_CHARS = '"';

    // The rows of the CSV resource `file` (no extension); throws missing_resource when it is not there.
    // With `lines`, the line number (from 1) of each row goes there too, for messages.
    static std::vector<row> Read(std::string_view file, std::vector<std::size_t>* lines = nullptr);

    // The same on text already in memory: line 0 names the columns (as they stand); a line whose first
    // cell is empty is skipped; cells lose their leading and trailing quotes, then every backslash.
    static std::vector<row> parse(std::string_view text, std::vector<std::size_t>* lines = nullptr);

    // What splitting the text with LINE_SPLIT_RE gives (empty pieces included).
    static std::vector<std::string_view> split_lines(std::string_view text);
    // What splitting one line with SPLIT_RE gives (empty pieces included; always at least one).
    static std::vector<std::string_view> split_cells(std::string_view line);
};

} // namespace endfall

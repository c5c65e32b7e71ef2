// The CSV scanner: line breaks tried in the expression's order (CR LF, LF CR, LF, CR), and a comma
// splits when the rest of the line holds an even number of quotes, which is what SPLIT_RE matches.
#include "core/csv_reader.hpp"

#include "engine/res/resources.hpp"

#include <algorithm>

namespace endfall {
namespace {

std::string clean_cell(std::string_view cell)
{
    const auto first = cell.find_first_not_of(CSVReader::TRIM_CHARS);
    if (first == std::string_view::npos) return {};
    cell = cell.substr(first, cell.find_last_not_of(CSVReader::TRIM_CHARS) - first + 1);
    std::string text;
    text.reserve(cell.size());
    std::copy_if(cell.begin(), cell.end(), std::back_inserter(text), [](char c) { return c != '\\'; });
    return text;
}

} // namespace

std::vector<std::string_view> CSVReader::split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        const bool pair = i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::split_cells(std::string_view line)
{
    std::size_t quotes_after = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotes_after;
        } else if (line[i] == ',' && quotes_after % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::vector<CSVReader::row> CSVReader::parse(std::string_view text, std::vector<std::size_t>* row_lines)
{
    const std::vector<std::string_view> lines = split_lines(text);
    std::vector<row> rows;
    if (lines.size() <= 1) return rows;
    std::vector<std::string> columns;
    for (std::string_view name : split_cells(lines[0])) columns.emplace_back(name);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> cells = split_cells(lines[i]);
        if (cells.empty() || cells[0].empty()) continue;
        row& entry = rows.emplace_back();
        if (row_lines) row_lines->push_back(i + 1);
        for (std::size_t j = 0; j < columns.size() && j < cells.size(); ++j) entry[columns[j]] = clean_cell(cells[j]);
    }
    return rows;
}

std::vector<CSVReader::row> CSVReader::Read(std::string_view file, std::vector<std::size_t>* lines)
{
    std::string text = engine::res::read(file, {".csv", ".txt"});
    // Editors save CSV with a byte-order mark; left in, it would become part of the first column's name.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(text).starts_with(bom)) text.erase(0, bom.size());
    return parse(text, lines);
}

} // namespace endfall

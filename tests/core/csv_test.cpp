// The CSV reader: its scanner splits exactly like the two regular expressions it stands for, and rows
// follow the skipping, trimming and backslash rules.
#include "core/csv_reader.hpp"

#include "engine/device/files.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
// GCC 12 warns falsely inside <regex> when optimising (std::function in its states).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <unistd.h>

namespace {

using endfall::CSVReader;

// Regex.Split: the pieces between matches, empty ones included.
std::vector<std::string> regex_split(const std::string& text, const std::regex& pattern)
{
    // The pending piece starts at last, which moves to the end of each match. Adjacent matches
    // therefore give an empty piece between them.
    std::vector<std::string> pieces;
    auto last = text.cbegin();
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
         ++match) {
        pieces.emplace_back(last, (*match)[0].first);
        last = (*match)[0].second;
    }
    // The rest after the last match is added even when empty, so a text without a match yields
    // itself and the result has at least one piece.
    pieces.emplace_back(last, text.cend());
    return pieces;
}

// Copies the views into strings, so the scanner's result has the same type as the expected lists
// and can be compared and printed with them.
std::vector<std::string> strings(const std::vector<std::string_view>& views)
{
    return {views.begin(), views.end()};
}

// The length runs from 0 to max_length inclusive. The alphabet must not be empty, or size() - 1
// would wrap around. A character listed twice is drawn twice as often.
std::string random_text(std::mt19937& generator, std::string_view alphabet, int max_length)
{
    std::uniform_int_distribution<int> length(0, max_length);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int n = length(generator); n > 0; --n) text += alphabet[pick(generator)];
    return text;
}

TEST(csv_reader, scanner_splits_cells_like_the_split_expression)
{
    const std::regex split(std::string(CSVReader::SPLIT_RE), std::regex::ECMAScript);
    std::mt19937 generator(1224);
    for (int i = 0; i < 20000; ++i) {
        // Comma and quote each appear twice among the eight characters, so each makes up about a
        // quarter of the text and quoted commas are frequent.
        const std::string line = random_text(generator, "ab,\"\\ ,\"", 24);
        ASSERT_EQ(strings(CSVReader::split_cells(line)), regex_split(line, split)) << line;
    }
}

TEST(csv_reader, scanner_splits_lines_like_the_line_expression)
{
    const std::regex split(std::string(CSVReader::LINE_SPLIT_RE), std::regex::ECMAScript);
    std::mt19937 generator(2412);
    for (int i = 0; i < 20000; ++i) {
        // Four of the seven characters are line break characters, so pairs and longer runs of them
        // come up often. PrintToString makes them visible in a failure message.
        const std::string text = random_text(generator, "a,\"\r\n\r\n", 24);
        ASSERT_EQ(strings(CSVReader::split_lines(text)), regex_split(text, split)) << testing::PrintToString(text);
    }
}

TEST(csv_reader, splitting_cases)
{
    struct split_case {
        const char* line;
        std::vector<std::string> cells;
    };
    // The scanner leaves quotes in the cells; trimming them is left to parse. A comma splits when
    // an even number of quotes follows it: in "x,"y",z" the commas are followed by three quotes
    // and one, so the cell stays whole.
    const split_case cells[] = {
        {"", {""}},
        {"a,b,c", {"a", "b", "c"}},
        {"a,,", {"a", "", ""}},
        {R"(id,"a,b",c)", {"id", R"("a,b")", "c"}},
        {R"("x,"y",z")", {R"("x,"y",z")"}},
        {R"(a,"b,c)", {"a,\"b", "c"}}, // with an odd quote count, only commas after the last quote split
        {R"(a","b,c)", {"a\",\"b", "c"}},
    };
    for (const split_case& c : cells) EXPECT_EQ(strings(CSVReader::split_cells(c.line)), c.cells) << c.line;

    // Two different break characters in a row count as one break, taken from the left: \n\r\n is
    // the pair \n\r and then a lone \n, which leaves an empty line between. A break at the end
    // leaves an empty last piece.
    const std::pair<const char*, std::vector<std::string>> lines[] = {
        {"a\r\nb", {"a", "b"}},       {"a\n\rb", {"a", "b"}},       {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},   {"a\r\n\rb", {"a", "", "b"}}, {"a\n\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& [text, expected] : lines) EXPECT_EQ(strings(CSVReader::split_lines(text)), expected);
}

TEST(csv_reader, rows_follow_the_reading_rules)
{
    struct read_case {
        const char* name;
        const char* text;
        std::vector<CSVReader::row> rows;
    };
    // A row without enough cells lacks the remaining columns instead of holding empty ones, and
    // surplus cells are dropped. Trimming comes before the backslashes go: in \"x" the backslash
    // shields the first quote, only the last one is trimmed, and "x remains.
    const read_case cases[] = {
        {"quoted comma stays one cell", "id,english\nK,\"a,b\"\n", {{{"id", "K"}, {"english", "a,b"}}}},
        {"backslashes are removed", "id,english\nK,x\\y\n", {{{"id", "K"}, {"english", "xy"}}}},
        {"only a header", "id,english,russian\n", {}},
        {"no line break", "id,english", {}},
        {"empty first cell skips the line", "id,english\n,text\nK,v\n\n", {{{"id", "K"}, {"english", "v"}}}},
        {"fewer cells than columns", "id,english,russian\nK,v\n", {{{"id", "K"}, {"english", "v"}}}},
        {"more cells than columns", "id,english\nK,v,extra,more\n", {{{"id", "K"}, {"english", "v"}}}},
        {"every line break form",
         "id,english\r\nA,1\n\rB,2\rC,3\nD,4",
         {{{"id", "A"}, {"english", "1"}},
          {{"id", "B"}, {"english", "2"}},
          {{"id", "C"}, {"english", "3"}},
          {{"id", "D"}, {"english", "4"}}}},
        {"all outer quotes go, inner ones stay",
         "id,english\n\"\"K\"\",\"say \"\"hi\"\"\"\n",
         {{{"id", "K"}, {"english", "say \"\"hi"}}}},
        {"quotes are trimmed before backslashes go", "id,english\nK,\\\"x\"\n", {{{"id", "K"}, {"english", "\"x"}}}},
        {"header names are kept as they stand", "\"id\", english\nK,v\n", {{{"\"id\"", "K"}, {" english", "v"}}}},
    };
    for (const read_case& c : cases) EXPECT_EQ(CSVReader::parse(c.text), c.rows) << c.name;
}

TEST(csv_reader, reads_a_resource_and_drops_a_byte_order_mark)
{
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto directory = std::filesystem::path(testing::TempDir()) / ("endfall_csv_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory / "localization");
    // The three leading bytes are the UTF-8 byte order mark. If they were kept, the first column
    // would not be named id and at("id") below would throw.
    engine::device::write_file_atomic(directory / "localization" / "data.csv",
                                      "\xEF\xBB\xBFid,english\nNEW,New game\n");
    const auto previous = engine::res::root();
    engine::res::set_root(directory);
    const auto rows = CSVReader::Read("localization/data");
    EXPECT_THROW(CSVReader::Read("localization/none"), engine::res::missing_resource);
    // The root is shared by the whole process, so it is put back before the first ASSERT, which
    // could leave the test early.
    engine::res::set_root(previous);
    std::filesystem::remove_all(directory);

    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("id"), "NEW");
    EXPECT_EQ(rows[0].at("english"), "New game");
}

} // namespace

// tree_layout: makes the committed text resources from the content sources.
//   tree_layout write CONTENT RESOURCES   writes every tree.xml and localization/data.csv that changed
//   tree_layout check CONTENT RESOURCES   says which of them are out of date (exit 1), writes nothing
// CONTENT holds trees/<scenario>.tree and texts/news.csv; the scenarios are those of
// RESOURCES/scenarios/scenarios.xml, in its order. In data.csv the tool owns the trees' rows (node
// texts, titles, achievements) and the news, which it writes after the hand-written rows.
#include "core/csv_reader.hpp"
#include "core/serializer.hpp"
#include "engine/device/files.hpp"
#include "engine/res/resources.hpp"
#include "model/intermediates.hpp"
#include "model/scenario.hpp"
#include "tree_layout/tree_source.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds all the texts in memory, then compares them with the files on disk and either writes or
// reports those that differ. The scenario list drives the work: each scenario's source is parsed
// once, and gives both a laid-out tree and rows for the shared table. The table is merged with the
// data.csv already there, so that file is an input as well as an output. Errors travel as
// exceptions up to main, which prints them and returns 1.
struct output {
    fs::path path;
    std::string text;
};

// Columns are found by name, so their order in the file doesn't matter. A row lacking one of the
// three stops the whole run; the texts are stored English first, then Russian.
std::vector<tree_layout::text_row> read_table_source(const fs::path& path)
{
    const std::string text = engine::device::read_file(path);
    std::vector<tree_layout::text_row> rows;
    for (const auto& row : endfall::CSVReader::parse(text)) {
        const auto id = row.find("id"), en = row.find("english"), ru = row.find("russian");
        if (id == row.end() || en == row.end() || ru == row.end())
            throw tree_layout::source_error(path.string() + ": every row needs id, english and russian");
        rows.push_back({id->second, {en->second, ru->second}});
    }
    return rows;
}

std::string tree_text(const tree_layout::tree_source& source, const endfall::scenario& s)
{
    // Index 1 is the level whose prices are written; a scenario with fewer than two levels uses
    // 1.5.
    const float growing = s.difficulty.size() > 1 ? s.difficulty[1].points.price_growing_speed : 1.5f;
    auto price = [&](const std::string& key, int depth) {
        // Never below 1: with a growth of 1.5 and an offset of -2, depth 4 costs 6 - 2 = 4, while
        // depth 1 would come to -0.5 and costs 1.
        return std::max(1.0f, static_cast<float>(depth) * growing + static_cast<float>(endfall::price_offset(key)));
    };
    const auto tree = tree_layout::build_tree(source, tree_layout::layout_settings{}, price);
    std::string text = endfall::serializer::to_string(tree);
    const std::string note = "<!-- Made by tools/tree_layout from content/trees/" + source.scenario +
                             ".tree: edit that and run tools/tree_layout/regenerate.sh. Prices are those of "
                             "level 1; the game sets them again when it loads the tree. -->\n";
    // An XML declaration must stay first in its file, so the note goes on the line after it. The
    // backward search from position 64 looks only at the start of the text, not at a later "?>";
    // with no declaration the note opens the file.
    const std::size_t after_declaration = text.rfind("?>", 64);
    text.insert(after_declaration == std::string::npos ? 0 : text.find('\n', after_declaration) + 1, note);
    return text;
}

struct outputs {
    std::vector<output> trees;
    tree_layout::made_table table;
    fs::path table_path;
};

outputs make_outputs(const fs::path& content, const fs::path& resources)
{
    // Must come before the load, which takes no path of its own.
    engine::res::set_root(resources);
    const auto catalogue = endfall::scenarios::load();
    outputs out;
    // Achievements are gathered apart so that they follow the rows of all the trees, with the news
    // last. The order matters, because main compares the generated lines in sequence.
    std::vector<tree_layout::text_row> rows, achievements;
    for (const endfall::scenario& s : catalogue.m_scenarios) {
        const std::string name = s.name.value_or("");
        const fs::path source_path = content / "trees" / (name + ".tree");
        const auto source =
            tree_layout::parse_tree_source(engine::device::read_file(source_path), source_path.string());
        // The file is found by the scenario's name, so a copied source that still names another
        // scenario is caught here.
        if (source.scenario != name)
            throw tree_layout::source_error(source_path.string() + ": says scenario \"" + source.scenario + "\"");
        out.trees.push_back(
            {resources / (s.directory.value_or("scenarios/" + name) + "/tree.xml"), tree_text(source, s)});
        tree_layout::collect_rows(source, rows, achievements);
    }
    rows.insert(rows.end(), achievements.begin(), achievements.end());
    const auto news = read_table_source(content / "texts" / "news.csv");
    rows.insert(rows.end(), news.begin(), news.end());
    out.table_path = resources / "localization" / "data.csv";
    out.table = tree_layout::make_table(rows, engine::device::read_file(out.table_path), out.table_path.string());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count leaves the command empty, so it gets the same usage message and exit
    // code 2 as an unknown command.
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "write" && command != "check") {
        std::fprintf(stderr, "usage: tree_layout write|check CONTENT_DIR RESOURCES_DIR\n");
        return 2;
    }
    try {
        int stale = 0;
        auto report = [&](const fs::path& path) {
            std::fprintf(stderr, "tree_layout: %s is out of date (run tools/tree_layout/regenerate.sh)\n",
                         path.string().c_str());
            ++stale;
        };
        // Everything is made before the first write, so a mistake in any source leaves all the
        // resources as they were.
        const outputs made = make_outputs(argv[2], argv[3]);
        for (const output& out : made.trees) {
            std::error_code error;
            // A missing file counts as out of date; the existence test comes first so that it is
            // not read.
            if (fs::exists(out.path, error) && engine::device::read_file(out.path) == out.text) continue;
            if (command == "check") {
                report(out.path);
            } else {
                engine::device::write_file_atomic(out.path, out.text);
                std::printf("wrote %s\n", out.path.string().c_str());
            }
        }
        // The hand-written rows may move and change freely; the tool's rows must be there as made.
        if (made.table.current_generated != made.table.generated_lines) {
            if (command == "check") {
                report(made.table_path);
            } else {
                engine::device::write_file_atomic(made.table_path, made.table.text);
                std::printf("wrote %s\n", made.table_path.string().c_str());
            }
        }
        // Only check raises the count, so a successful write returns 0 even when it changed files.
        return stale ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tree_layout: %s\n", error.what());
        return 1;
    }
}

// Data files: a save-sized record and a tree-sized recursive record through XML and JSON, the shipped
// scenario catalogue as the game reads it at every use, and the CSV reader on a 2,000-row table.
#include "core/csv_reader.hpp"
#include "core/serializer.hpp"
#include "model/scenario.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace endfall;

// Times serialisation and parsing of data built in memory, plus one load of a shipped resource.
// Two sample record types each describe their fields through a static binding(), which names the
// record and ties field names to member pointers. Builder functions fill a value first and the
// timed loop then converts it over and over, so building stays outside the measurement. Benchmarks
// that read first make their text with the matching writer, so a change of format affects both
// directions.
struct bought {
    std::string m_name;
    float m_kill_speed = 0;
    static const data::record<bought>& binding();
};

const data::record<bought>& bought::binding()
{
    // Built on the first call and shared afterwards. The record name matches the save_like list
    // that holds these entries.
    static const data::record<bought> r("m_disasters", data::element("m_name", &bought::m_name),
                                        data::element("m_kill_speed", &bought::m_kill_speed));
    return r;
}

// Shaped like a saved play-through late in a game: 30 scalars, 40 bought disasters, 200 node keys.
struct save_like {
    std::string m_scenario_name = "nowadays";
    float m_days = 2817.25f;
    float m_day = 14.5f;
    std::int32_t m_month = 7;
    std::int32_t m_year = 2031;
    std::int64_t m_population = 1234567890;
    // Needs 64 bits: 7,950,000,000 is above the 4,294,967,295 that an unsigned 32-bit integer can
    // hold.
    std::int64_t m_initial_population = 7950000000;
    float m_time = 93.91f;
    float m_escape_time = 61.2f;
    float m_dead_speed = 14.75f;
    std::int32_t m_num_points = 17;
    bool m_dialog_showen = true;
    std::vector<bought> m_disasters;
    std::vector<std::string> m_activated_nodes;
    std::vector<std::string> m_unlocked_nodes;
    std::vector<std::string> m_disabled_nodes;
    static const data::record<save_like>& binding();
};

const data::record<save_like>& save_like::binding()
{
    // A field added to the struct is not part of the binding until it is listed here as well.
    static const data::record<save_like> r(
        "game_data", data::element("m_scenario_name", &save_like::m_scenario_name),
        data::element("m_days", &save_like::m_days), data::element("m_day", &save_like::m_day),
        data::element("m_month", &save_like::m_month), data::element("m_year", &save_like::m_year),
        data::element("m_population", &save_like::m_population),
        data::element("m_initial_population", &save_like::m_initial_population),
        data::element("m_time", &save_like::m_time), data::element("m_escape_time", &save_like::m_escape_time),
        data::element("m_dead_speed", &save_like::m_dead_speed),
        data::element("m_num_points", &save_like::m_num_points),
        data::element("m_dialog_showen", &save_like::m_dialog_showen),
        data::element("m_disasters", &save_like::m_disasters),
        data::element("m_activated_nodes", &save_like::m_activated_nodes),
        data::element("m_unlocked_nodes", &save_like::m_unlocked_nodes),
        data::element("m_disabled_nodes", &save_like::m_disabled_nodes));
    return r;
}

// The scalars keep their default member initialisers and only the lists are filled. Values depend
// on nothing but the loop index, so each call yields the same record and the benchmarks that use
// it work on equal data.
save_like make_save()
{
    save_like s;
    for (int i = 0; i < 40; ++i)
        s.m_disasters.push_back({"DISASTER_T1B" + std::to_string(i % 6) + "_" + std::to_string(i), 0.37f * i});
    // The remainder by 3 deals the keys out in turn, which leaves 67 activated, 67 unlocked and 66
    // disabled. Key 7, for example, is NODE_T1B1_LEVEL_7 and lands in the unlocked list.
    for (int i = 0; i < 200; ++i) {
        const std::string key = "NODE_T1B" + std::to_string(i % 6) + "_LEVEL_" + std::to_string(i);
        (i % 3 == 0 ? s.m_activated_nodes : i % 3 == 1 ? s.m_unlocked_nodes : s.m_disabled_nodes).push_back(key);
    }
    return s;
}

// Shaped like an evolution tree: a root, 6 branch heads, 3 more levels of 3 options (241 nodes with the root).
struct tree_like {
    // Nodes own their children by value, so copying a root copies the whole tree.
    std::vector<tree_like> m_children;
    glm::vec2 m_position{0, 0};
    std::string m_loc_desc;
    std::int32_t m_allowed = 0;
    float m_kill_speed = 0;
    float m_price = 0;
    static const data::record<tree_like>& binding();
};

const data::record<tree_like>& tree_like::binding()
{
    // The child list uses the record's own name, node, so this single binding describes nodes at
    // any depth.
    static const data::record<tree_like> r("node", data::element("m_children", "node", &tree_like::m_children),
                                           data::attribute("m_position", "position", &tree_like::m_position),
                                           data::attribute("m_loc_desc", "loc_desc", &tree_like::m_loc_desc),
                                           data::attribute("m_allowed", "allowed", &tree_like::m_allowed),
                                           data::attribute("m_kill_speed", "kill_speed", &tree_like::m_kill_speed),
                                           data::attribute("m_price", "price", &tree_like::m_price));
    return r;
}

// Adds width children and recurses into each with a width of 3, stopping at level 5. Starting from
// level 2 this gives 3 + 9 + 27 = 39 nodes. The counter is shared by reference through the
// recursion, so names stay unique and a parent is numbered before its children.
void grow(tree_like& node, int level, int width, int& count)
{
    if (level == 5) return;
    for (int i = 0; i < width; ++i) {
        // The next emplace_back on this list may move its elements and end this reference. The
        // recursion grows the child's own list instead, so child stays valid for the whole pass.
        tree_like& child = node.m_children.emplace_back();
        child.m_loc_desc = "NODE_" + std::to_string(++count);
        child.m_position = {level * 2.5f, i * 1.25f - 3.1f};
        child.m_kill_speed = 0.1f * count;
        child.m_price = 1.5f * level;
        grow(child, level + 1, 3, count);
    }
}

// One counter runs through all six branches, so they get NODE_1 to NODE_39, NODE_40 to NODE_78 and
// so on up to NODE_234.
void branch_heads(tree_like& root)
{
    int count = 0;
    for (int b = 0; b < 6; ++b) {
        tree_like& head = root.m_children.emplace_back();
        head.m_loc_desc = "BRANCH_" + std::to_string(b);
        grow(head, 2, 3, count);
    }
}

template <class T>
void write_xml(benchmark::State& state, const T& record)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = serializer::to_string_xml(record);
        // The size from the last pass stands for all of them in the throughput, since the record
        // does not change between passes.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

template <class T>
void read_xml(benchmark::State& state, const T& record)
{
    const std::string text = serializer::to_string_xml(record);
    // T cannot be deduced from a string, so the call names it explicitly.
    for (auto _ : state) benchmark::DoNotOptimize(serializer::from_string_xml<T>(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

void save_to_xml(benchmark::State& state)
{
    write_xml(state, make_save());
}
void save_from_xml(benchmark::State& state)
{
    read_xml(state, make_save());
}

// Sets no byte count, so the JSON results show time per pass but no throughput, unlike the XML
// ones.
void save_to_json(benchmark::State& state)
{
    const save_like record = make_save();
    for (auto _ : state) benchmark::DoNotOptimize(serializer::to_string_json(record));
}

void save_from_json(benchmark::State& state)
{
    const std::string text = serializer::to_string_json(make_save());
    for (auto _ : state) benchmark::DoNotOptimize(serializer::from_string_json<save_like>(text));
}

void tree_to_xml(benchmark::State& state)
{
    tree_like root;
    branch_heads(root);
    write_xml(state, root);
}

void tree_from_xml(benchmark::State& state)
{
    tree_like root;
    branch_heads(root);
    read_xml(state, root);
}

// What every use of the catalogue costs: locating, reading and parsing the shipped resource.
void catalogue_load(benchmark::State& state)
{
    // Without the resource the benchmark reports an error instead of timing a load that has
    // nothing to read.
    if (!engine::res::exists("scenarios/scenarios", {".xml"})) {
        state.SkipWithError("set ENDFALL_RESOURCES to the resources folder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scenarios::load());
}

// Every fourth row, starting with row 0, has a quoted field holding a comma and backslash-escaped
// quotes; the others have a plain one. The header ends in a bare line feed and the rows in
// carriage return plus line feed, so the parser meets both endings.
std::string csv_table(int rows)
{
    std::string text = "id,english,russian\n";
    for (int i = 0; i < rows; ++i) {
        text += "KEY_NUMBER_" + std::to_string(i) + ",";
        text += i % 4 == 0 ? "\"A line, with a comma and \\\"quotes\\\"\"," : "A plain line of some length,";
        text += "\"Строка перевода, тоже с запятой\"\r\n";
    }
    return text;
}

void csv_2000_rows(benchmark::State& state)
{
    const std::string text = csv_table(2000);
    for (auto _ : state) benchmark::DoNotOptimize(CSVReader::parse(text));
    // The size is in bytes, not characters, so Cyrillic text weighs more here than its letter
    // count suggests.
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

// No Arg is given to these benchmarks, so their functions must not read state.range().
BENCHMARK(save_to_xml);
BENCHMARK(save_from_xml);
BENCHMARK(save_to_json);
BENCHMARK(save_from_json);
BENCHMARK(tree_to_xml);
BENCHMARK(tree_from_xml);
BENCHMARK(catalogue_load);
BENCHMARK(csv_2000_rows);

} // namespace

// The scenario catalogue: defaults of every record, the shipped catalogue, lookups, the tree path, the
// random draws of point spawning, and that every use reads the resource anew.
#include "model/scenario.hpp"

#include "core/serializer.hpp"
#include "engine/device/files.hpp"
#include "engine/device/random.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using endfall::scenario;
using endfall::scenarios;

// These tests check scenario records at three depths: plain structs with their defaults, records
// parsed from short XML texts, and catalogues loaded through the resource root. The parsing and
// loading tests rely on the defaults, because a tag left out of the XML keeps the value the struct
// starts with. Two tests point the process-wide resource root at a directory of their own and must
// put the old root back, or later tests would load the wrong catalogue. The tests of random draws
// seed the shared generator first, so their counts and extremes repeat from run to run.
TEST(scenario_catalogue, records_have_their_defaults)
{
    const scenario s;
    EXPECT_TRUE(s.difficulty.empty());
    // The condition is true as soon as one of these fields is set, so a single expectation covers
    // the group. Unset is a state of its own here, not the same as an empty string.
    EXPECT_FALSE(s.directory || s.story_background_texture || s.icon_sprite || s.name || s.localization_id);
    EXPECT_FALSE(s.use_current_date);
    EXPECT_EQ(s.day, 0);
    EXPECT_EQ(s.month, 0);
    EXPECT_EQ(s.year, 0);
    EXPECT_EQ(s.days_achievement, 400);
    EXPECT_EQ(s.achievements_for_next_scenario, 7);
    EXPECT_EQ(s.population, 0);

    const scenario::difficulty_type d;
    EXPECT_EQ(d.disaster.price, 3);
    EXPECT_EQ(d.disaster.multiplier, 4);
    EXPECT_EQ(d.resistance.price, 3);
    EXPECT_EQ(d.resistance.multiplier, 2);
    EXPECT_EQ(d.humanity.dying_speed, 10000000);
    EXPECT_EQ(d.humanity.escape_duration, 0);
    EXPECT_EQ(d.humanity.population_percentage_to_escape, 95);
    // The figure is above 4294967295, the largest unsigned 32-bit number, so a field narrowed to
    // 32 bits would fail here.
    EXPECT_EQ(d.humanity.population, 7591987856);
    EXPECT_EQ(d.points.initial_points_count, 0);
    // The f suffix matters: 0.2 as a double is a slightly different number from 0.2f, and this
    // comparison is exact.
    EXPECT_EQ(d.points.spawn_rate_min, 0.2f);
    EXPECT_EQ(d.points.spawn_rate_max, 0.333f);
    EXPECT_EQ(d.points.lifetime_min, 2);
    EXPECT_EQ(d.points.lifetime_max, 3);
    EXPECT_EQ(d.points.spawn_per_one_min, 1);
    EXPECT_EQ(d.points.spawn_per_one_max, 3);
    EXPECT_EQ(d.points.price_growing_speed, 1.5f);
}

TEST(scenario_catalogue, omitted_fields_and_parts_keep_their_defaults)
{
    // Just two values are given, a price inside a nested part and the population, so whatever else
    // is read below must come from the defaults. The price sits beside an omitted multiplier in
    // the same part, which shows that naming a part does not reset its other fields.
    const auto catalogue = endfall::serializer::from_string_xml<scenarios>(
        "<scenarios><scenario name=\"x\"><difficulty><disaster><price>5</price></disaster></difficulty>"
        "<population>12</population></scenario></scenarios>");
    // An ASSERT, because the next line indexes the list and would read past the end of an empty
    // one.
    ASSERT_EQ(catalogue.m_scenarios.size(), 1u);
    const scenario& s = catalogue.m_scenarios[0];
    EXPECT_EQ(s.days_achievement, 400);
    EXPECT_EQ(s.achievements_for_next_scenario, 7);
    EXPECT_EQ(s.population, 12);
    EXPECT_FALSE(s.localization_id);
    ASSERT_EQ(s.difficulty.size(), 1u);
    EXPECT_EQ(s.difficulty[0].disaster.price, 5);
    EXPECT_EQ(s.difficulty[0].disaster.multiplier, 4);
    EXPECT_EQ(s.difficulty[0].humanity.dying_speed, 10000000);
    EXPECT_EQ(s.difficulty[0].humanity.population_percentage_to_escape, 95);
    EXPECT_EQ(s.difficulty[0].humanity.escape_duration, 0);
    EXPECT_EQ(s.difficulty[0].points.price_growing_speed, 1.5f);
}

TEST(scenario_catalogue, the_shipped_catalogue_lists_four_scenarios_in_order)
{
    const scenarios catalogue = scenarios::load();
    const char* names[] = {"nowadays", "mystic", "future", "past"};
    // Stops the test unless there are exactly four entries; the loop and the checks after it index
    // up to 3.
    ASSERT_EQ(catalogue.m_scenarios.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const scenario& s = catalogue.m_scenarios[i];
        // Adds the scenario's name to a failure inside the loop, which would otherwise not tell
        // which entry failed.
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(s.name, names[i]);
        EXPECT_TRUE(s.localization_id && !s.localization_id->empty());
        // The path is built from the scenario's name: "past" gives scenarios/past/tree. Renaming a
        // scenario therefore moves the place its tree is looked up.
        EXPECT_EQ(s.tree_path(), std::string("scenarios/") + names[i] + "/tree");
        EXPECT_GT(s.population, 0);
        // A fixed date must have a plausible day and month, but a scenario that starts today may
        // leave both at their default of 0.
        EXPECT_TRUE(s.use_current_date || (s.day >= 1 && s.day <= 31 && s.month >= 1 && s.month <= 12));
        // Levels 0 and 2 are compared below, so a shorter list has to stop the test here.
        ASSERT_EQ(s.difficulty.size(), 3u);
        for (const scenario::difficulty_type& d : s.difficulty) {
            EXPECT_GT(d.disaster.price, 0);
            EXPECT_GT(d.humanity.dying_speed, 0);
            EXPECT_GT(d.humanity.escape_duration, 0);
            // Minimum and maximum may be equal, which makes the draw a constant; a reversed pair
            // fails.
            EXPECT_LE(d.points.spawn_rate_min, d.points.spawn_rate_max);
            EXPECT_LE(d.points.lifetime_min, d.points.lifetime_max);
            EXPECT_LE(d.points.spawn_per_one_min, d.points.spawn_per_one_max);
        }
        // Harder levels cost more and kill less per node.
        EXPECT_LT(s.difficulty[0].disaster.price, s.difficulty[2].disaster.price);
        // Just the first and the last level are compared, so the middle one may equal either of
        // them.
        EXPECT_GT(s.difficulty[0].disaster.multiplier, s.difficulty[2].disaster.multiplier);
    }
    EXPECT_TRUE(catalogue.m_scenarios[0].use_current_date) << "nowadays starts today";
    EXPECT_LT(catalogue.m_scenarios[3].population, catalogue.m_scenarios[0].population / 10) << "the past is small";
}

TEST(scenario_catalogue, the_shipped_catalogue_has_no_misspelt_names)
{
    // Reads the raw text instead of a loaded catalogue, since the names as written in the XML are
    // what is checked. Comparing with an empty list makes a failure print the unknown names.
    const std::string text = engine::res::read("scenarios/scenarios", {".xml"});
    EXPECT_EQ(endfall::data::unknown_names<scenarios>(text), std::vector<std::string>{});
}

TEST(scenario_catalogue, get_scenario_matches_names_exactly)
{
    const scenarios catalogue = scenarios::load();
    const auto mystic = catalogue.get_scenario("mystic");
    // Must hold before the result is dereferenced on the next line.
    ASSERT_TRUE(mystic);
    EXPECT_EQ(mystic->name, "mystic");
    EXPECT_FALSE(catalogue.get_scenario("Mystic"));
    EXPECT_FALSE(catalogue.get_scenario(""));
    EXPECT_FALSE(catalogue.get_scenario("nowhere"));

    // Built by hand to hold two entries of one name; the differing years tell which of them the
    // lookup returned.
    scenarios twins;
    twins.m_scenarios.resize(2);
    twins.m_scenarios[0].name = twins.m_scenarios[1].name = "twin";
    twins.m_scenarios[0].year = 1;
    twins.m_scenarios[1].year = 2;
    EXPECT_EQ(twins.get_scenario("twin")->year, 1) << "the first entry wins";
}

TEST(scenario_catalogue, every_use_reads_the_resource_anew)
{
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto directory =
        std::filesystem::path(testing::TempDir()) / ("endfall_catalogue_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory / "scenarios");
    // Kept so that the root can be restored at the end; it is shared by the whole process.
    const auto previous = engine::res::root();
    engine::res::set_root(directory);
    const auto file = directory / "scenarios" / "scenarios.xml";

    engine::device::write_file_atomic(file, "<scenarios><scenario name=\"a\"/></scenarios>");
    const auto first = scenarios::load();
    // One entry becomes two under the same path. A load that answered from an earlier read would
    // still give the single "a".
    engine::device::write_file_atomic(file, "<scenarios><scenario name=\"b\"/><scenario name=\"c\"/></scenarios>");
    const auto second = scenarios::load();
    // The text "x" cannot be read as a day, so the load has to throw and not fall back on the last
    // good catalogue.
    engine::device::write_file_atomic(file, "<scenarios><scenario name=\"a\"><day>x</day></scenario></scenarios>");
    EXPECT_THROW(scenarios::load(), endfall::parse_error);
    std::filesystem::remove(file);
    EXPECT_THROW(scenarios::load(), engine::res::missing_resource);

    // Comes before the ASSERTs below, because a failing ASSERT leaves the function at once and
    // would skip the restoring.
    engine::res::set_root(previous);
    std::filesystem::remove_all(directory);
    ASSERT_EQ(first.m_scenarios.size(), 1u);
    ASSERT_EQ(second.m_scenarios.size(), 2u);
    EXPECT_EQ(second.m_scenarios[1].name, "c");
}

TEST(scenario_catalogue, a_catalogue_the_game_cannot_play_is_refused_with_the_scenario)
{
    const auto directory = std::filesystem::path(testing::TempDir()) / ("endfall_absurd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory / "scenarios");
    const auto previous = engine::res::root();
    engine::res::set_root(directory);
    struct row {
        const char* scenario; // the body of <scenarios>
        const char* error;    // how the message starts; nullptr for a catalogue that loads
    };
    // Levels count from 0, so the second difficulty of "b" is reported as level 1. The fourth row
    // has two bad values: the message names spawn_rate_min, though lifetime_max comes first in the
    // XML, and counts the other as "1 more". The last row puts the escape percentage at 100, which
    // is still accepted.
    const row rows[] = {
        {"", "scenarios/scenarios.xml: the catalogue has no scenario"},
        {"<scenario name=\"a\"><difficulty><humanity><dying_speed>nan</dying_speed></humanity></difficulty></scenario>",
         "scenarios/scenarios.xml: a: level 0 dying_speed is nan, not a number from 0 to"},
        {"<scenario name=\"a\"/><scenario name=\"b\"><difficulty/><difficulty><disaster><multiplier>3.4e38</multiplier>"
         "</disaster></difficulty></scenario>",
         "scenarios/scenarios.xml: b: level 1 disaster multiplier is 3.4e+38"},
        {"<scenario name=\"a\"><difficulty><points><lifetime_max>inf</lifetime_max><spawn_rate_min>-1</spawn_rate_min>"
         "</points></difficulty></scenario>",
         "scenarios/scenarios.xml: a: level 0 spawn_rate_min is -1, not a number from 0 to 1000 (and 1 more)"},
        {"<scenario name=\"a\"><population>9000000000000000000</population></scenario>",
         "scenarios/scenarios.xml: a: population is"},
        {"<scenario "
         "name=\"a\"><difficulty><humanity><population_percentage_to_escape>100</population_percentage_to_escape>"
         "</humanity></difficulty></scenario>",
         nullptr},
    };
    for (const row& r : rows) {
        engine::device::write_file_atomic(directory / "scenarios" / "scenarios.xml",
                                          std::string("<scenarios>") + r.scenario + "</scenarios>");
        try {
            scenarios::load();
            EXPECT_EQ(r.error, nullptr) << "loaded " << r.scenario;
        } catch (const endfall::parse_error& error) {
            // A catalogue expected to load has no message, and passing its nullptr to rfind on the
            // next line would be undefined.
            ASSERT_NE(r.error, nullptr) << error.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The rest of the message, such as the upper limit after "from 0 to", is left
            // open.
            EXPECT_EQ(std::string(error.what()).rfind(r.error, 0), 0u) << error.what();
        }
    }
    engine::res::set_root(previous);
    std::filesystem::remove_all(directory);
}

TEST(scenario_catalogue, spawn_per_one_favours_small_counts_and_is_at_least_one)
{
    scenario::points_type points; // min 1, max 3
    struct row {
        float t;
        std::int32_t expected;
    };
    // The curve is not linear: half of the range of t still gives 1. A t of exactly 1 gives 4, one
    // above the maximum of 3, which is why the draws below allow 4.
    const row rows[] = {{0, 1}, {0.5f, 1}, {0.71f, 2}, {0.9f, 3}, {0.999f, 3}, {1, 4}};
    for (const row& r : rows) EXPECT_EQ(points.spawn_per_one_at(r.t), r.expected) << r.t;

    // With both bounds at 0 the result is still 1, so a spawn never brings a point worth nothing.
    points.spawn_per_one_min = 0;
    points.spawn_per_one_max = 0;
    EXPECT_EQ(points.spawn_per_one_at(0), 1);
    EXPECT_EQ(points.spawn_per_one_at(0.5f), 1);
    points.spawn_per_one_max = 1e12f;
    EXPECT_EQ(points.spawn_per_one_at(1), std::numeric_limits<std::int32_t>::max()) << "absurd content cannot overflow";

    engine::device::seed_shared_random(5);
    const scenario::points_type defaults;
    // Indexed directly by the drawn count, 0 to 4. The two ASSERTs in the loop keep the index
    // inside the array.
    int counts[5] = {};
    for (int i = 0; i < 3000; ++i) {
        const std::int32_t n = defaults.generate_spawn_per_one();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 4);
        ++counts[n];
    }
    EXPECT_GT(counts[1], counts[2]);
    EXPECT_GT(counts[2], counts[3]);
    EXPECT_GT(counts[3], 0);
}

TEST(scenario_catalogue, lifetime_and_spawn_rate_stay_in_their_ranges)
{
    engine::device::seed_shared_random(9);
    scenario::points_type points;
    // Both start outside the possible range on the wrong side, so the first draw replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float lifetime = points.generate_random_lifetime();
        const float rate = points.generate_random_spawn_rate();
        ASSERT_GE(lifetime, 2.0f);
        ASSERT_LE(lifetime, 3.0f);
        ASSERT_GE(rate, 0.2f);
        ASSERT_LE(rate, 0.333f);
        lowest = std::min(lowest, lifetime);
        highest = std::max(highest, lifetime);
    }
    // Evenly spread draws would put about 20 of the 2000 in the lowest hundredth of the range and
    // as many in the highest. A generator that covers just part of the range fails here.
    EXPECT_LT(lowest, 2.01f);
    EXPECT_GT(highest, 2.99f);
    // An empty range must return its one value exactly, without rounding.
    points.lifetime_min = points.lifetime_max = 4;
    EXPECT_EQ(points.generate_random_lifetime(), 4);
}

} // namespace

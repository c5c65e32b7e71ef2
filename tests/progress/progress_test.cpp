// The progress record, ranks, achievements, the developer tuning, and what happens to damaged files.
#include "app/achievements.hpp"
#include "app/adjustment.hpp"
#include "app/application_data.hpp"
#include "app/game_config.hpp"
#include "app/ranks.hpp"
#include "app/user_files.hpp"
#include "core/localization.hpp"
#include "core/serializer.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/components.hpp"
#include "model/scenario.hpp"
#include "support/file_size_limit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

using endfall::application_data;
using endfall::user_files;

// Each row starts from a stored rank and progress and checks where a number of stars leads. A rank
// is reached when the progress meets its price, and the progress then starts again from zero.
TEST(ranks, climbing_the_ladder)
{
    struct row {
        int index, progress, stars;
        int end_index, end_progress;
    };
    const row rows[] = {
        {0, 0, 2, 1, 0}, // the first rank costs 2
        {0, 0, 5, 1, 3}, // 3 more are on the way to the second (6)
        {0, 0, 8, 2, 0},
        {10, 17, 1, 12, 0}, // the eleventh rank jumps to 12, not 11
        {12, 4, 3, 12, 7},  // all earned: stars still count, no rank follows
        {-3, 0, 2, -3, 2},  // a value no ladder has earns nothing and breaks nothing
        {12, std::numeric_limits<int>::max(), 2, 12, std::numeric_limits<int>::max()}, // the count stops at the top
    };
    // Stars are added singly, so a row with several can cross more than one rank. For 8 stars from
    // rank 0, the first 2 pay for the step to index 1 and the other 6 pay for the step to index 2,
    // leaving progress 0.
    for (const auto& r : rows) {
        application_data progress;
        progress.rank_index = r.index;
        progress.rank_progress = r.progress;
        for (int i = 0; i < r.stars; ++i) endfall::ranks::add_star(progress);
        EXPECT_EQ(progress.rank_index, r.end_index) << r.index << "+" << r.stars;
        EXPECT_EQ(progress.rank_progress, r.end_progress) << r.index << "+" << r.stars;
    }
    // The sum ties the ladder's prices together: a change to a single price has to be matched
    // here, though two changes that cancel out would pass.
    int total = 0;
    for (const auto& rank : endfall::ranks::ladder()) total += rank.m_price;
    EXPECT_EQ(total, 108);
}

// Fills the localization table with a few rows, because the achievement ids are read from its keys
// and not from a list of their own. Tests ask by the short node name, such as "A", which stands
// for the key ACHIEVEMENT_A.
class achievement_table : public testing::Test {
protected:
    void SetUp() override
    {
        // B stands before A so that table order differs from alphabetical order. The first row is
        // a heading whose key lacks the underscore, and the last has the marker in the middle of
        // its key.
        endfall::CSVReader::row rows[] = {
            {{"id", "ACHIEVEMENTS"}, {"english", "Achievements"}},
            {{"id", "ACHIEVEMENT_B"}, {"english", "Bee"}},
            {{"id", "ACHIEVEMENT_A"}, {"english", "Ay"}},
            {{"id", "NOWADAYS_ACHIEVEMENT_C"}, {"english", "Sea"}},
        };
        endfall::localization::apply_rows({std::begin(rows), std::end(rows)}, "english");
    }
    // The table is shared by the whole process, so it is reset here or the next test would still
    // find these rows.
    void TearDown() override { endfall::localization::reset(); }
};

TEST_F(achievement_table, ids_come_from_the_keys_in_table_order)
{
    using endfall::achievements;
    EXPECT_EQ(achievements::get_achievements(),
              (std::vector<std::string>{"ACHIEVEMENT_B", "ACHIEVEMENT_A", "NOWADAYS_ACHIEVEMENT_C"}));
    EXPECT_TRUE(achievements::is_achievement("ACHIEVEMENT_A"));
    // The heading key begins with the same letters but has no underscore after ACHIEVEMENT, so it
    // must not count as an id.
    EXPECT_FALSE(achievements::is_achievement("ACHIEVEMENTS"));
    EXPECT_TRUE(achievements::has_node_opening_achievements("B"));
    EXPECT_FALSE(achievements::has_node_opening_achievements("C")) << "its id has a prefix before ACHIEVEMENT_";
}

// The call both answers and tidies the record it is given. From A, B, A, Z the second A is removed
// from the record itself; Z stays there but yields no id, since the table has no ACHIEVEMENT_Z.
TEST_F(achievement_table, unlocked_ones_drop_duplicates_and_unknown_keys)
{
    application_data progress;
    progress.win_opened_nodes = {"A", "B", "A", "Z"};
    // The ids come back in the order in which the nodes were opened, A then B, not in the table's
    // order.
    EXPECT_EQ(endfall::achievements::get_unlocked_achievements(progress),
              (std::vector<std::string>{"ACHIEVEMENT_A", "ACHIEVEMENT_B"}));
    // An unknown node is kept in the record, so progress is not lost merely because the current
    // table does not list it.
    EXPECT_EQ(progress.win_opened_nodes, (std::vector<std::string>{"A", "B", "Z"}));
}

TEST_F(achievement_table, earning_once)
{
    application_data progress;
    EXPECT_TRUE(endfall::achievements::earn(progress, "A"));
    EXPECT_FALSE(endfall::achievements::earn(progress, "A")) << "already earned";
    EXPECT_FALSE(endfall::achievements::earn(progress, "Q")) << "no such achievement";
    // The refused calls must leave the record alone: neither a second A nor the unknown Q is
    // appended.
    EXPECT_EQ(progress.win_opened_nodes, (std::vector<std::string>{"A"}));

    // Applying rows again replaces the table instead of adding to it, so with only the heading
    // left there are no achievements at all.
    endfall::CSVReader::row none[] = {{{"id", "ACHIEVEMENTS"}, {"english", "x"}}};
    endfall::localization::apply_rows({std::begin(none), std::end(none)}, "english");
    EXPECT_TRUE(endfall::achievements::get_achievements().empty());
    EXPECT_FALSE(endfall::achievements::earn(progress, "B"));
    // The record still holds A from above, yet nothing is reported, because the answer depends on
    // the table of the moment.
    EXPECT_TRUE(endfall::achievements::get_unlocked_achievements(progress).empty());
}

// The language is stored as a number: 1 for the system codes ru, uk and be, and 0 for the others
// tried here, including an empty code.
TEST(application_data, fresh_record_and_language_from_the_device)
{
    struct row {
        const char* system;
        int language;
    };
    for (const auto& r : {row{"ru", 1}, row{"uk", 1}, row{"be", 1}, row{"en", 0}, row{"de", 0}, row{"", 0}}) {
        const auto data = application_data::fresh("nowadays", r.system);
        EXPECT_EQ(data.language, r.language) << r.system;
        EXPECT_EQ(data.unlocked_scenarios, std::vector<std::string>{"nowadays"});
        // These flags start on in a fresh record, unlike in a default-constructed one, which the
        // sparse file in the next test relies on.
        EXPECT_TRUE(data.music && data.sounds && data.tutorial && data.show_rate_app);
        EXPECT_FALSE(data.special_event_sent);
        EXPECT_EQ(data.rank_index, 0);
    }
}

// Covers the form of the file, the way back from it, and what a file with few fields gives.
TEST(application_data, file_round_trip_and_missing_fields)
{
    auto data = application_data::fresh("nowadays", "ru");
    data.win_opened_nodes = {"T1B1_SUPERBUG"};
    data.records.push_back({3420.5f, 1, "nowadays"});
    data.challenges.push_back({"speedrun"});
    const std::string text = endfall::serializer::to_string(data);
    // Each piece pins part of the format that existing files depend on: list entries are repeated
    // elements bearing the list's name, while a challenge's name is an attribute.
    for (const char* piece :
         {"<unlocked_scenarios>nowadays</unlocked_scenarios>", "<language>1</language>", "<records>",
          "<days>3420.5</days>", "<scenario_name>nowadays</scenario_name>", R"(<challenges name="speedrun")"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // Comparing the two texts covers every field that is written, without naming them one by one:
    // a field written but not read back would show up as a difference.
    const auto back = endfall::serializer::from_string<application_data>(text);
    EXPECT_EQ(endfall::serializer::to_string(back), text);

    // Reading starts from the type's defaults, not from a fresh record, so music is off here
    // although a fresh record has it on.
    const auto sparse = endfall::serializer::from_string<application_data>(
        "<application_data><rank_index>3</rank_index></application_data>");
    EXPECT_EQ(sparse.rank_index, 3);
    EXPECT_FALSE(sparse.music) << "a field the file lacks keeps the record type's own value";
    EXPECT_FALSE(sparse.tutorial);
    EXPECT_TRUE(sparse.unlocked_scenarios.empty());
}

// A record is identified by the scenario's name together with the number after it, and a
// submission returns true only if it was stored.
TEST(application_data, records_keep_the_fewest_days)
{
    application_data data;
    EXPECT_TRUE(data.submit_record("nowadays", 1, 4000));
    EXPECT_FALSE(data.submit_record("nowadays", 1, 4100));
    EXPECT_TRUE(data.submit_record("nowadays", 1, 3500));
    EXPECT_TRUE(data.submit_record("nowadays", 2, 5000));
    // Four submissions leave two entries: 4000 was improved to 3500 in place, 4100 was refused,
    // and the 5000 under number 2 is separate and did not have to beat 3500.
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.find_record("nowadays", 1)->days, 3500);
    // A pair with no record gives a null pointer, so callers must check before they read the days.
    EXPECT_EQ(data.find_record("past", 1), nullptr);
}

TEST(adjustment, shipped_values_and_a_missing_resource)
{
    const auto tuning = endfall::adjustment::load();
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->common.simulation_speed, 1.0f);
    EXPECT_FALSE(tuning->common.gather_points_automatically);
    EXPECT_FALSE(tuning->debug.show_debug_info);

    // An existing but empty directory serves as the resource root, so the load fails because the
    // file is missing and not because the root is.
    const auto empty = std::filesystem::path(testing::TempDir()) / "endfall_no_adjustment";
    std::filesystem::create_directories(empty);
    engine::res::set_root(empty);
    EXPECT_FALSE(endfall::adjustment::load());
    // The root is shared by the whole process; left on the empty directory, it would starve later
    // tests of their resources.
    engine::res::set_root(std::getenv("ENDFALL_RESOURCES"));
}

TEST(game_config, the_first_woken_is_the_instance_and_a_later_one_gives_way)
{
    // The components must be registered before a template is read, since the reader finds them by
    // their tag names.
    engine::ui::register_components(engine::scene::registry());
    endfall::register_game_config(engine::scene::registry());
    {
        engine::scene::world w;
        auto& first = engine::scene::read_template(
            w, R"(<object name="Config"><game_config lens_flare_size_2="0.7"/></object>)", "config", nullptr);
        auto* config = first.get_component<endfall::game_config>();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(endfall::game_config::instance(), config);
        // The attribute given in the template is applied, while the size it leaves out keeps the
        // default of 0.3.
        EXPECT_FLOAT_EQ(config->lens_flare_size_2, 0.7f);
        EXPECT_FLOAT_EQ(config->lens_flare_size_4, 0.3f);

        // The second config wakes while the first is alive. It marks its own object destroyed, and
        // the instance goes on pointing to the first.
        auto& second =
            engine::scene::read_template(w, R"(<object name="Config2"><game_config/></object>)", "config", nullptr);
        EXPECT_TRUE(second.destroyed()) << "the later one destroys its own object";
        EXPECT_EQ(endfall::game_config::instance(), config);
        w.destroy_all();
        w.end_frame();
    }
    // Once its world is gone the instance must be null again, or the next user would follow a
    // pointer to a dead component.
    EXPECT_EQ(endfall::game_config::instance(), nullptr);
}

// Gives each test an empty directory for its files and a small catalogue to judge saved games
// against. A file that cannot be used is renamed with a ".damaged-" suffix and noted in a list
// that take_moved_files hands over and empties.
class damaged_files : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::path(testing::TempDir()) / "endfall_damaged_files";
        // The directory's name is fixed, so whatever an aborted run left is removed before the
        // files are counted.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // The list of moved files outlives a single test, so it is emptied here; otherwise entries
        // from an earlier test would be counted in this one.
        user_files::take_moved_files();
        for (const char* name : {"nowadays", "mystic"}) {
            endfall::scenario s;
            s.name = name;
            // Two difficulties make 0 and 1 the valid levels, which the table of saved games below
            // depends on.
            s.difficulty.resize(2);
            m_catalogue.m_scenarios.push_back(s);
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Finds the copies by the fixed part of their name, as the rest is chosen when the file is
    // moved. Directory order is unspecified, so callers use the first element only after checking
    // that there is exactly one.
    std::vector<std::filesystem::path> moved_copies(const std::string& name) const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            if (entry.path().filename().string().starts_with(name + ".damaged-")) out.push_back(entry.path());
        return out;
    }

    std::filesystem::path m_dir;
    endfall::scenarios m_catalogue;
};

TEST_F(damaged_files, unparsable_progress_is_moved_aside_once_and_reported_once)
{
    const auto path = m_dir / "application_data.xml";
    // The text stops inside a closing tag, as a file cut short would, so parsing fails although
    // the value before it is whole.
    const std::string damaged = "<application_data><language>1</langu";
    engine::device::write_file_atomic(path, damaged);
    // The log lies in the same directory but does not match the ".damaged-" prefix, so it is not
    // counted as a copy.
    const auto log = m_dir / "log.txt";
    ASSERT_TRUE(engine::log::open_file(log.c_str()));
    EXPECT_FALSE(user_files::load_progress(path));
    // Closed before it is read, so that everything logged has reached the file.
    engine::log::close_file();

    EXPECT_FALSE(std::filesystem::exists(path));
    const auto copies = moved_copies("application_data.xml");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(engine::device::read_file(copies[0]), damaged) << "moved, not rewritten";
    const std::string logged = engine::device::read_file(log);
    // The warning has to name both the original file and the copy, so that the player can find the
    // data again.
    EXPECT_NE(logged.find("warning: the file " + path.string()), std::string::npos) << logged;
    EXPECT_NE(logged.find(copies[0].string()), std::string::npos) << logged;

    const auto moved = user_files::take_moved_files();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].original, path);
    EXPECT_EQ(moved[0].moved_to, copies[0]);
    EXPECT_TRUE(user_files::take_moved_files().empty()) << "the start menu is told once";

    // The same path is damaged again right after the first move, so the copy's name must differ
    // even when the two moves follow each other closely.
    engine::device::write_file_atomic(path, damaged);
    EXPECT_FALSE(user_files::load_progress(path));
    EXPECT_EQ(moved_copies("application_data.xml").size(), 2u)
        << "a second damaged file does not replace the first copy";
}

// A file can parse and still hold values the game cannot work with. Ranks from 0 to 12 are
// accepted at their upper end and refused one step outside either end, progress must not be
// negative, and days must be finite and not below zero.
TEST_F(damaged_files, progress_that_cannot_be_used)
{
    struct row {
        const char* fields;
        bool usable;
    };
    // Rank 12 with progress 40 is usable because stars go on counting after the last rank. The
    // scenario "past" is accepted as well: progress is loaded without a catalogue to compare names
    // with.
    const row rows[] = {
        {"<rank_index>12</rank_index><rank_progress>40</rank_progress>", true},
        {"<records><days>0</days><scenario_name>past</scenario_name></records>", true},
        {"<rank_index>-1</rank_index>", false},
        {"<rank_index>13</rank_index>", false},
        {"<rank_progress>-5</rank_progress>", false},
        {"<records><days>nan</days><scenario_name>past</scenario_name></records>", false},
        {"<records><days>-3</days><scenario_name>past</scenario_name></records>", false},
        {"<records><days>inf</days><scenario_name>past</scenario_name></records>", false},
    };
    const auto path = m_dir / "application_data.xml";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fields);
        // Each row needs an empty directory, or the copies moved in earlier rows would be added to
        // its count.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const std::string text = std::string("<application_data>") + r.fields + "</application_data>";
        engine::device::write_file_atomic(path, text);
        EXPECT_EQ(user_files::load_progress(path).has_value(), r.usable);
        EXPECT_EQ(std::filesystem::exists(path), r.usable);
        const auto copies = moved_copies("application_data.xml");
        ASSERT_EQ(copies.size(), r.usable ? 0u : 1u);
        if (!copies.empty()) {
            EXPECT_EQ(engine::device::read_file(copies[0]), text) << "moved, not rewritten";
        }
    }
    // The six refused rows have each left an entry in the shared list.
    user_files::take_moved_files();
}

TEST_F(damaged_files, an_unreadable_file_is_kept_from_the_next_save)
{
    // A file that is there but cannot be read (tests may run as root, whom permissions do not stop;
    // this kernel file opens and then fails every read from its start).
    const auto progress_path = m_dir / "application_data.xml";
    const auto game_path = m_dir / "game_data.xml";
    // Moving a symbolic link renames the link and not its target, so the copy can later be
    // recognised by where it points.
    std::filesystem::create_symlink("/proc/self/mem", progress_path);
    std::filesystem::create_symlink("/proc/self/mem", game_path);
    // Confirms that reading really fails on this system; without that the rest of the test would
    // prove nothing.
    ASSERT_THROW(engine::device::read_file(progress_path), engine::device::file_error);

    // Loading gives nothing, just as for a missing file, so the game would go on to save a new one
    // over the path. That is the moment at which the old file could be lost.
    EXPECT_FALSE(user_files::load_progress(progress_path));
    EXPECT_FALSE(user_files::load_saved_game(game_path, m_catalogue));
    ASSERT_TRUE(user_files::save_progress(progress_path, application_data::fresh("nowadays", "en")));
    endfall::game_data state;
    state.m_scenario_name = "nowadays";
    ASSERT_TRUE(user_files::save_game(game_path, state));

    // Checked after the loads and the saves together: whichever of them moves the file, one copy
    // must exist once the new save has taken its place.
    for (const char* name : {"application_data.xml", "game_data.xml"}) {
        const auto copies = moved_copies(name);
        ASSERT_EQ(copies.size(), 1u) << name << ": the unreadable file is kept, not replaced by the save";
        EXPECT_EQ(std::filesystem::read_symlink(copies[0]), "/proc/self/mem");
    }
    EXPECT_EQ(user_files::take_moved_files().size(), 2u) << "the start menu can tell the player";
}

// A missing file is an ordinary first start and must not be reported as moved. An element the
// record does not know is skipped, so such a file stays usable.
TEST_F(damaged_files, readable_progress_and_missing_files_stay_as_they_are)
{
    const auto path = m_dir / "application_data.xml";
    EXPECT_FALSE(user_files::load_progress(path));
    engine::device::write_file_atomic(
        path, "<application_data><rank_index>4</rank_index><unknown>1</unknown></application_data>");
    const auto progress = user_files::load_progress(path);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->rank_index, 4);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(user_files::take_moved_files().empty());
}

// A saved game is checked against the catalogue as well as for its numbers, since it has to be
// playable and not merely parsable.
TEST_F(damaged_files, saved_games_that_cannot_be_played)
{
    struct row {
        const char* fields;
        bool playable;
    };
    // The level must be below the scenario's two difficulties, so 1 passes and 2 fails. A day of
    // 31.9 passes, being still within the 31st, while 32 fails. The largest int is accepted as a
    // month but refused as a year. Non-finite numbers are refused inside a disaster too, and the
    // last row does not parse at all.
    const row rows[] = {
        {"<m_scenario_name>mystic</m_scenario_name><m_difficulty_level>1</m_difficulty_level>", true},
        {"<m_scenario_name>atlantis</m_scenario_name>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_difficulty_level>2</m_difficulty_level>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_difficulty_level>-1</m_difficulty_level>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_days>nan</m_days>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_escape_time>-1</m_escape_time>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_escape>inf</m_escape>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_disasters><m_name>D</m_name><m_kill_speed>nan</m_kill_speed></"
         "m_disasters>",
         false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_population>-5</m_population>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_population>many</m_population>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_day>31.9</m_day><m_month>12</m_month><m_year>-44</m_year>",
         true},
        {"<m_scenario_name>nowadays</m_scenario_name><m_day>10000000000</m_day>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_day>32</m_day><m_month>1</m_month>", false},
        {"<m_scenario_name>nowadays</m_scenario_name><m_month>2147483647</m_month>", true},
        {"<m_scenario_name>nowadays</m_scenario_name><m_year>2147483647</m_year>", false},
        {"<m_scenario_name>nowadays", false},
    };
    const auto path = m_dir / "game_data.xml";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fields);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const std::string text = std::string("<game_data>") + r.fields + "</game_data>";
        engine::device::write_file_atomic(path, text);
        const auto loaded = user_files::load_saved_game(path, m_catalogue);
        // The result and the file must agree: a playable game stays in place, and a refused one
        // leaves the path free with its text unchanged in the copy.
        EXPECT_EQ(loaded.has_value(), r.playable);
        EXPECT_EQ(std::filesystem::exists(path), r.playable);
        const auto copies = moved_copies("game_data.xml");
        EXPECT_EQ(copies.size(), r.playable ? 0u : 1u);
        if (!copies.empty()) {
            EXPECT_EQ(engine::device::read_file(copies[0]), text);
        }
    }
}

#include "device/environment.hpp"
#include "engine/device/data_directory.hpp"

// Runs the whole choice made at the start, first with no file and then with a stored one. The
// language comes from the environment, so the test has to set it.
TEST_F(damaged_files, start_progress_fresh_stored_and_an_unknown_language)
{
    scoped_environment env;
    env.set("LC_ALL", "uk_UA.UTF-8");
    env.set("LANGUAGE", std::nullopt); // a desktop's display-language list would come first
    // start_progress takes no path and looks in the data directory, which is therefore pointed at
    // this test's own.
    engine::device::set_data_directory(m_dir);
    auto fresh = user_files::start_progress();
    EXPECT_EQ(fresh.language, 1) << "Ukrainian devices start in Russian";
    EXPECT_EQ(fresh.unlocked_scenarios, std::vector<std::string>{"nowadays"}) << "the shipped catalogue's first";
    EXPECT_TRUE(fresh.tutorial);

    // Language 7 is none of the known ones, but only that field is replaced. The rank survives and
    // the file is not treated as damaged.
    engine::device::write_file_atomic(
        m_dir / "application_data.xml",
        "<application_data><language>7</language><rank_index>5</rank_index></application_data>");
    const auto stored = user_files::start_progress();
    EXPECT_EQ(stored.rank_index, 5);
    EXPECT_EQ(stored.language, 1) << "an unknown language is replaced by the device's";
    EXPECT_FALSE(stored.tutorial) << "the stored record replaces the fresh one";
    EXPECT_TRUE(std::filesystem::exists(m_dir / "application_data.xml"));
    // The setting is shared by the process and would otherwise go on naming a directory that
    // TearDown is about to remove.
    engine::device::set_data_directory({});
}

// Both files are written once with room to spare and then again under a limit of 64 bytes, less
// than either needs. The old contents must survive the failure.
TEST_F(damaged_files, a_failed_save_keeps_the_old_file)
{
    const auto path = m_dir / "application_data.xml";
    auto progress = application_data::fresh("nowadays", "en");
    progress.rank_index = 3;
    ASSERT_TRUE(user_files::save_progress(path, progress));
    endfall::game_data state;
    state.m_scenario_name = "nowadays";
    state.m_days = 12.5f;
    const auto game_path = m_dir / "game_data.xml";
    ASSERT_TRUE(user_files::save_game(game_path, state));

    // The same two files saved again on a disk that has no room: both saves report failure...
    const auto child = test_support::run_with_file_size_limit(64, [&] {
        // The new values differ from the stored ones, so reading back 3 and 12.5 proves that the
        // old files remain, and 9 or 40 would show a replaced one.
        auto changed = progress;
        changed.rank_index = 9;
        auto later = state;
        later.m_days = 40.0f;
        // Both results are taken before they are combined, so the second save is tried even if the
        // first one succeeds. The exit status is 0 only when both have failed.
        const bool progress_saved = user_files::save_progress(path, changed);
        const bool game_saved = user_files::save_game(game_path, later);
        return progress_saved || game_saved ? 2 : 0;
    });
    EXPECT_EQ(child.exit_status, 0) << "a save past the disk's room claimed success\n" << child.error_output;
    // ...naming the file the player knows and why...
    EXPECT_NE(child.error_output.find("cannot save the progress: cannot write " + path.string() + ": File too large"),
              std::string::npos)
        << child.error_output;
    EXPECT_NE(child.error_output.find("cannot save the game: cannot write " + game_path.string() + ": File too large"),
              std::string::npos)
        << child.error_output;
    // ...and the old files read back as they were, with nothing left beside them.
    const auto stored = user_files::load_progress(path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rank_index, 3);
    const auto saved = user_files::load_saved_game(game_path, m_catalogue);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->m_days, 12.5f);
    // The full listing shows that the failed saves left no temporary file or damaged copy behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"application_data.xml", "game_data.xml"}));

    EXPECT_TRUE(user_files::delete_saved_game(game_path));
    EXPECT_FALSE(std::filesystem::exists(game_path));
    EXPECT_TRUE(user_files::delete_saved_game(game_path)) << "nothing to delete is no failure";
}

// With the two from the fixture the catalogue reads nowadays, mystic, future, past, and a win
// opens the entry that follows the one won.
TEST_F(damaged_files, a_clean_win_opens_the_next_scenario_once)
{
    for (const char* name : {"future", "past"}) {
        endfall::scenario s;
        s.name = name;
        m_catalogue.m_scenarios.push_back(s);
    }
    auto progress = application_data::fresh("nowadays", "en");
    EXPECT_EQ(progress.open_next_scenario(m_catalogue, "nowadays"), "mystic");
    EXPECT_EQ(progress.open_next_scenario(m_catalogue, "nowadays"), std::nullopt) << "already open";
    EXPECT_EQ(progress.open_next_scenario(m_catalogue, "past"), std::nullopt) << "the last has no successor";
    // A name the catalogue lacks has no successor, so nothing is opened.
    EXPECT_EQ(progress.open_next_scenario(m_catalogue, "atlantis"), std::nullopt);
    // The scenario won need not be unlocked itself: future is not in the list, yet winning it
    // opens past.
    EXPECT_EQ(progress.open_next_scenario(m_catalogue, "future"), "past");
    // New names are appended in the order of opening, and future stays locked because no win of
    // mystic was given.
    EXPECT_EQ(progress.unlocked_scenarios, (std::vector<std::string>{"nowadays", "mystic", "past"}));
}

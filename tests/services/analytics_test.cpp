// Every analytics, push, app-events and attribution record as its JSON line in analytics.jsonl,
// the switch that turns it all off, and the batched uploads to a server on 127.0.0.1.
#include "app/command_line.hpp"
#include "audio/generated_clips.hpp"
#include "engine/res/resources.hpp"
#include "services/analytics.hpp"
#include "services/attribution_setup.hpp"
#include "services/loopback_server.hpp"
#include "services/push_messaging.hpp"
#include "services/remote_config.hpp"
#include "services/remote_lock.hpp"
#include "services/service_events.hpp"
#include "services/services.hpp"
#include "services/social_app_events.hpp"
#include "support/file_size_limit.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cctype>
#include <fstream>
#include <sstream>
#include <functional>
#include <thread>

using namespace endfall;
using nlohmann::json;

namespace {

// "a" followed by the number (written out by hand: g++ 12 warns falsely on "a" + std::to_string).
std::string numbered_id(std::size_t i)
{
    std::string id = "a";
    id += std::to_string(i);
    return id;
}

// Fixture for the tests that touch the global services. Each test gets its own temporary
// directory, so analytics.jsonl starts out absent, and the settings point there. A test still has
// to open service_events or run services::start itself, because SetUp only fills in the settings.
class service_record : public testing::Test {
protected:
    void SetUp() override
    {
        m_settings.data_directory = m_data.path();
        m_settings.analytics_flush_seconds = 0.05;
    }
    // The services keep their state outside the fixture, so whatever one test leaves behind would
    // be seen by the next. gtest runs this even after a failed ASSERT, and before m_data is
    // destroyed, so the directory still exists while the files are closed.
    void TearDown() override
    {
        // Some tests have already shut down or closed in their body and others never started
        // anything, so these calls have to work in either state and when repeated.
        services::shut_down();
        service_events::close();
        analytics::reset();
        social_app_events::reset_package();
        attribution_setup::reset();
        push_messaging::reset();
    }

    // Reads the file back as parsed records. The flush comes first because events may still be
    // waiting to be written. json::parse throws on a broken line, so a torn record fails the test
    // by itself, while a file that does not exist gives an empty vector, which some tests rely on
    // to show that nothing was written.
    std::vector<json> lines()
    {
        service_events::flush();
        std::vector<json> result;
        std::ifstream in(m_data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) result.push_back(json::parse(line));
        return result;
    }

    // The same file as raw bytes, for tests that search for a substring, compare exact contents or
    // hold lines that are not JSON and would make lines() throw.
    std::string file_text()
    {
        service_events::flush();
        std::ifstream in(m_data.path() / "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test_clips::temporary_directory m_data;
    service_settings m_settings;
};

// One call and the record it must produce. The label becomes part of the gtest name, so it must be
// unique and hold only letters, digits and underscores. The parameters are compared as a whole
// object, so an extra key fails as well as a missing one.
struct event_case {
    const char* label;
    std::function<void()> call;
    const char* event;
    json parameters;
};

class analytics_events : public service_record, public testing::WithParamInterface<event_case> {};

TEST_P(analytics_events, each_call_writes_one_line_with_time_session_event_and_parameters)
{
    const event_case& c = GetParam();
    service_events::open(m_settings);
    // Writes session_start as the first line, which is why the call under test is expected at
    // index 1 of two lines.
    analytics::initialize("SoftLaunch", 5, 420);
    c.call();
    const std::vector<json> written = lines();
    // An ASSERT, since the indexing below would run past the end if the call had written nothing.
    // It also catches a call that writes twice.
    ASSERT_EQ(written.size(), 2u);
    const json& line = written[1];
    EXPECT_EQ(line["service"], "analytics");
    EXPECT_EQ(line["event"], c.event);
    EXPECT_EQ(line["parameters"], c.parameters);
    EXPECT_EQ(line["session"], service_events::session_id());
    // UTC with milliseconds: 2026-12-24T04:05:06.123Z
    const std::string time = line["time"];
    // Stops here on another length, because the loop below indexes the time by positions of the
    // shape.
    ASSERT_EQ(time.size(), 24u) << time;
    // Each d stands for a digit and any other character for itself: index 4 must be '-', index 10
    // 'T' and index 23 'Z'.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    for (std::size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(time[i])) != 0 : time[i] == shape[i])
            << time;
    // The five keys are time, session, service, event and parameters; a new top-level key would
    // have to be added here on purpose.
    EXPECT_EQ(line.size(), 5u) << line.dump();
}

// The screen functions are passed directly and the events through lambdas, both held as
// std::function. Events without parameters must still carry an empty object, not null or a missing
// key. In the last case the bytes FF and FE are not valid UTF-8, and each becomes its own
// replacement character (EF BF BD), while the quotes and the newline in the event name must
// survive the round trip through JSON.
INSTANTIATE_TEST_SUITE_P(
    every_event, analytics_events,
    testing::Values(
        event_case{"menu_screen",
                   analytics::on_menu,
                   "screen_view",
                   {{"screen_name", "menu"}, {"screen_class", "out_of_game"}}},
        event_case{
            "game_screen", analytics::on_game, "screen_view", {{"screen_name", "game"}, {"screen_class", "in_game"}}},
        event_case{"how_to_play_screen",
                   analytics::on_how_to_play,
                   "screen_view",
                   {{"screen_name", "how_to_play"}, {"screen_class", "out_of_game"}}},
        event_case{"game_started", [] { analytics::log_event("game_started"); }, "game_started", json::object()},
        event_case{"scenario_name", [] { analytics::log_event("past"); }, "past", json::object()},
        event_case{"continue", [] { analytics::log_event("continue"); }, "continue", json::object()},
        event_case{"how_to_play", [] { analytics::log_event("how_to_play"); }, "how_to_play", json::object()},
        event_case{"save_and_exit", [] { analytics::log_event("save_and_exit"); }, "save_and_exit", json::object()},
        event_case{"lose", [] { analytics::log_event("lose"); }, "lose", json::object()},
        event_case{"tutorial_started", [] { analytics::log_event("tutorial_started"); }, "tutorial_started",
                   json::object()},
        event_case{"tutorial_finished", [] { analytics::log_event("tutorial_finished"); }, "tutorial_finished",
                   json::object()},
        event_case{"achievement_reached",
                   [] { analytics::log_event("achievement_reached", "id", "achievement_flood"); },
                   "achievement_reached",
                   {{"id", "achievement_flood"}}},
        event_case{
            "unlock", [] { analytics::log_event("unlock", "scenario", "mystic"); }, "unlock", {{"scenario", "mystic"}}},
        event_case{"rate_app_clicked", [] { analytics::log_event("rate_app_clicked"); }, "rate_app_clicked",
                   json::object()},
        event_case{"follow_facebook", [] { analytics::log_event("achievement_follow_facebook"); },
                   "achievement_follow_facebook", json::object()},
        event_case{"follow_instagram", [] { analytics::log_event("achievement_follow_instagram"); },
                   "achievement_follow_instagram", json::object()},
        event_case{"quotes_and_broken_utf8",
                   [] { analytics::log_event("say \"hi\"\n", "p", "\xff\xfe ok"); },
                   "say \"hi\"\n",
                   {{"p", "\xEF\xBF\xBD\xEF\xBF\xBD ok"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(service_record, initialize_opens_the_session_and_nothing_is_sent_before_it)
{
    service_events::open(m_settings);
    // The file is open already, so it is the missing initialize alone that drops these two events.
    // They are not kept for later either: the count of three below leaves no room for them.
    analytics::log_event("game_started");
    analytics::on_menu();
    EXPECT_TRUE(lines().empty());
    analytics::initialize("SoftLaunch", 5, 420);
    analytics::log_event("game_started");
    analytics::log_event("past");
    const std::vector<json> written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["event"], "session_start");
    EXPECT_EQ(written[0]["parameters"]["sign_up_method"], "SoftLaunch");
    EXPECT_EQ(written[0]["parameters"]["min_session_duration"], 5);
    EXPECT_EQ(written[0]["parameters"]["session_timeout"], 420);
    EXPECT_EQ(written[1]["event"], "game_started"); // and in order
    EXPECT_EQ(written[2]["event"], "past");
    // The id is only checked for its length of 32 characters, as its value differs between
    // sessions.
    EXPECT_EQ(service_events::session_id().size(), 32u);
}

TEST_F(service_record, app_events_push_and_attribution_are_recorded_too)
{
    // analytics::initialize is not called in this test, so it also shows that the other services
    // record without an analytics session.
    service_events::open(m_settings);
    social_app_events events;
    events.log_completed_tutorial_event("tutorial", true); // before the package wakes: dropped
    // Registers the object as the global instance and writes app_activated, the first of the six
    // lines.
    events.wake();
    EXPECT_EQ(social_app_events::instance, &events);
    events.log_completed_tutorial_event("tutorial", true);
    events.log_unlocked_achievement_event("ranks_unlocked " + std::to_string(3), true);
    events.log_unlocked_achievement_event("all_ranks_unlocked", false);
    push_messaging::subscribe("test");
    m_settings.attribution_developer_key = "Zx9Qw8Er7Ty6Ui5Op4As3D";
    m_settings.attribution_app_id = "placeholder-app-id";
    attribution_setup::start(m_settings, "attribution_setup");
    EXPECT_TRUE(attribution_setup::started());

    const std::vector<json> written = lines();
    // One line from wake, three app events, one push subscription and one attribution start make
    // six; the event logged before wake would make it seven.
    ASSERT_EQ(written.size(), 6u);
    EXPECT_EQ(written[0]["event"], "app_activated");
    // Success follows the flag passed in, as 1 or 0, while value stays 1 even for the unsuccessful
    // third event.
    const json expected[] = {
        {{"service", "app_events"},
         {"event", "tutorial_completed"},
         {"parameters", {{"content_id", "tutorial"}, {"success", 1}, {"value", 1}}}},
        {{"service", "app_events"},
         {"event", "achievement_unlocked"},
         {"parameters", {{"content_id", "ranks_unlocked 3"}, {"success", 1}, {"value", 1}}}},
        {{"service", "app_events"},
         {"event", "achievement_unlocked"},
         {"parameters", {{"content_id", "all_ranks_unlocked"}, {"success", 0}, {"value", 1}}}},
        {{"service", "push"}, {"event", "subscribe"}, {"parameters", {{"topic", "test"}}}},
        {{"service", "attribution"},
         {"event", "initialized"},
         {"parameters", {{"app_id", "placeholder-app-id"}, {"receiver", "attribution_setup"}}}},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(written[i + 1]["service"], expected[i]["service"]) << i;
        EXPECT_EQ(written[i + 1]["event"], expected[i]["event"]) << i;
        EXPECT_EQ(written[i + 1]["parameters"], expected[i]["parameters"]) << i;
    }
    events.on_game_hidden(true); // no time scale given: nothing to do, nothing breaks
}

TEST_F(service_record, the_developer_key_is_never_logged_or_written)
{
    const std::string key = "Zx9Qw8Er7Ty6Ui5Op4As3D";
    // Captures from before the first load, so that messages from parsing the settings are searched
    // for the key too.
    test_clips::captured_log log;
    // A settings file that does not parse, right after the key, so a careless message would quote it.
    test_clips::temporary_directory resources;
    // The comma after the key is left out, which makes the document invalid JSON at exactly that
    // point.
    resources.write("services.json",
                    R"({"analytics": true, "attribution_developer_key": ")" + key + R"(" "attribution_app_id": 7})");
    engine::res::set_root(resources.path());
    service_settings broken = load_service_settings();
    // A document that does not parse yields the defaults, even for a value that stood before the
    // error.
    EXPECT_EQ(broken.attribution_developer_key, "");
    // Valid JSON this time, but the app id is a number. Only that field falls back to its default;
    // the key beside it is still taken.
    resources.write("services.json", R"({"attribution_developer_key": ")" + key + R"(", "attribution_app_id": 7})");
    service_settings loaded = load_service_settings();
    EXPECT_EQ(loaded.attribution_developer_key, key);
    EXPECT_EQ(loaded.attribution_app_id, ""); // wrong kind: default

    loaded.data_directory = m_data.path();
    services::configure(loaded);
    // Starts with the key set and the app id empty, which is what logs the one warning counted at
    // the end.
    services::start(services::check_dependencies(), "test", nullptr, nullptr);
    // Clears the state of the first start, so that the second one, now with an app id, goes
    // through the whole set-up and writes its record.
    attribution_setup::reset();
    loaded.attribution_app_id = "placeholder-app-id";
    attribution_setup::start(loaded, "attribution_setup");
    EXPECT_TRUE(attribution_setup::started());
    const std::string written = file_text();
    // Proves that attribution did write its record. Without this, the search for the key below
    // would also pass on an empty file.
    EXPECT_NE(written.find("\"initialized\""), std::string::npos);
    EXPECT_EQ(written.find(key), std::string::npos);
    EXPECT_EQ(log.text().find(key), std::string::npos) << log.text();
    EXPECT_EQ(log.count("attribution_app_id is empty"), 1u);
}

TEST_F(service_record, a_malformed_developer_key_leaves_attribution_off)
{
    service_events::open(m_settings);
    // In turn: empty, too short, one character too many and not alphanumeric, one character too
    // few (21), and the right length of 22 but ending in a space. The app id is valid each time,
    // so only the key can be the reason for the refusal.
    for (const char* key :
         {"", "short", "Zx9Qw8Er7Ty6Ui5Op4As3D!", "Zx9Qw8Er7Ty6Ui5Op4As3", "Zx9Qw8Er7Ty6Ui5Op4As3 "}) {
        m_settings.attribution_developer_key = key;
        m_settings.attribution_app_id = "placeholder-app-id";
        attribution_setup::start(m_settings, "attribution_setup");
        EXPECT_FALSE(attribution_setup::started()) << key;
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(service_record, switched_off_nothing_is_written_at_all)
{
    m_settings.analytics = false;
    services::configure(m_settings);
    // The dependency check is the ordinary one, so the switch in the settings is the only thing
    // that differs from a normal start.
    services::start(services::check_dependencies(), "test", nullptr, nullptr);
    analytics::log_event("game_started");
    push_messaging::subscribe("test");
    EXPECT_FALSE(service_events::is_open());
    // Shut down before looking for the file, so that a write put off until closing would be seen
    // too.
    services::shut_down();
    // Checks that the file does not exist, since an empty file would already be a trace of the
    // service.
    EXPECT_FALSE(std::filesystem::exists(m_data.path() / "analytics.jsonl"));
}

// The record of earlier runs is set aside only when a start finds it past 1 MB; a run that crosses
// the limit keeps writing to the same file, so none of its lines end up apart.
TEST_F(service_record, a_file_past_a_megabyte_moves_to_old_at_start)
{
    struct case_ {
        const char* label;
        // Size of the whole earlier file including its final newline, so the two cases around
        // 1048576 bytes differ by exactly one byte.
        std::size_t earlier_bytes;
        bool moved;
    };
    const case_ cases[] = {
        {"past_the_limit", 1024 * 1024 + 1, true},
        {"at_the_limit", 1024 * 1024, false},
        {"small", 100, false},
    };
    const std::filesystem::path file = m_data.path() / "analytics.jsonl";
    const std::filesystem::path old = m_data.path() / "analytics.jsonl.old";
    for (const case_& c : cases) {
        SCOPED_TRACE(c.label);
        // For 1048577 bytes this is 1048576 times 'x' and a newline. The newline matters: an
        // unfinished last line is cut when the file is opened, which would change the size and the
        // contents compared below.
        const std::string earlier = std::string(c.earlier_bytes - 1, 'x') + "\n";
        m_data.write("analytics.jsonl", earlier);
        // An older .old file is there in every case. A move must replace it, and without a move it
        // must stay as it was.
        m_data.write("analytics.jsonl.old", "older runs\n");
        service_events::open(m_settings);
        analytics::initialize("SoftLaunch", 5, 420);
        // In the at_the_limit case these events push the file past the limit while it is open, and
        // it must still not be moved.
        for (int i = 0; i < 50; ++i) analytics::log_event("lose");
        const std::string text = file_text();
        // Taken while the service is open, to compare with the session in each line of this run.
        const std::string session = service_events::session_id();
        service_events::close();

        std::ifstream in(old);
        const std::string old_text(std::istreambuf_iterator<char>(in), {});
        // Compared as booleans: a failure should not print a megabyte.
        ASSERT_TRUE(old_text == (c.moved ? earlier : "older runs\n")) << old_text.size() << " bytes in the .old file";
        // What must still stand at the front of the current file: nothing after a move, otherwise
        // all of the earlier bytes. The view points into earlier, which lives until the end of the
        // pass.
        const std::string_view kept = c.moved ? std::string_view() : std::string_view(earlier);
        ASSERT_TRUE(text.starts_with(kept)) << text.size() << " bytes in the file";
        // Only the part written by this run is parsed, as the run of 'x' before it is not JSON.
        std::istringstream run(text.substr(kept.size()));
        std::size_t count = 0;
        for (std::string line; std::getline(run, line); ++count) EXPECT_EQ(json::parse(line)["session"], session);
        EXPECT_EQ(count, 51u); // session_start and every event
        analytics::reset();
    }
}

TEST_F(service_record, a_failed_dependency_check_is_logged_with_its_status_and_sets_up_nothing)
{
    test_clips::captured_log log;
    services::configure(m_settings);
    // The status is passed in directly in place of the result of check_dependencies, so the
    // failure does not depend on the machine.
    services::start(dependency_status::http_unavailable, "test", nullptr, nullptr);
    EXPECT_EQ(log.count("error: services: dependency check failed with status http_unavailable"), 1u) << log.text();
    // From here on each service is asked in turn, so a set-up step moved ahead of the dependency
    // check would show up by name.
    EXPECT_FALSE(service_events::is_open());
    EXPECT_EQ(push_messaging::topic(), "");
    EXPECT_FALSE(analytics::initialized());
    EXPECT_FALSE(attribution_setup::started());
    EXPECT_EQ(social_app_events::instance, nullptr);
    // The remote lock stays off: the remote configuration is never ready.
    EXPECT_FALSE(remote_config::ready());
    EXPECT_FALSE(check_remote_lock().locked);
    analytics::log_event("game_started");
    // Shutting down after a start that set up nothing must work too, and must not create the file.
    services::shut_down();
    EXPECT_FALSE(std::filesystem::exists(m_data.path() / "analytics.jsonl"));
}

TEST(service_switch, no_analytics_on_the_command_line)
{
    const std::string_view with[] = {"--headless", "--no-analytics"};
    EXPECT_TRUE(endfall::parse_command_line(with).no_analytics);
    const std::string_view without[] = {"--headless"};
    EXPECT_FALSE(endfall::parse_command_line(without).no_analytics);
    EXPECT_NE(endfall::usage().find("--no-analytics"), std::string::npos);
}

TEST_F(service_record, an_unwritable_data_directory_costs_one_warning)
{
    test_clips::captured_log log;
    // A regular file stands where the data directory should be, so opening a path below it fails
    // for every user. Taking away permissions would not stop a test that runs as root.
    m_data.write("not_a_directory", "x");
    m_settings.data_directory = m_data.path() / "not_a_directory";
    service_events::open(m_settings);
    analytics::initialize("SoftLaunch", 5, 420);
    for (int i = 0; i < 5; ++i) analytics::log_event("lose");
    service_events::flush();
    // Six events are recorded, session_start and five more, and still there is a single warning,
    // not one for each event.
    EXPECT_EQ(log.count("warning: analytics: cannot open"), 1u) << log.text();
}

TEST_F(service_record, a_line_torn_by_a_crash_is_cut_before_the_next_run_appends)
{
    const std::string whole = R"({"time":"2027-01-02T06:00:00.000Z","service":"analytics","event":"lose"})";
    // Neither sample ends in a newline, which is what marks the line as torn. The second is a
    // single character, the shortest remainder possible.
    for (const std::string& torn : {std::string("{\"time\":\"2027-01-0"), std::string("{")}) {
        m_data.write("analytics.jsonl", whole + "\n" + torn);
        service_events::open(m_settings);
        analytics::initialize("SoftLaunch", 5, 420);
        const std::vector<json> written = lines(); // each line parses, or this throws
        // The earlier whole line and the new session_start. If the remainder had stayed, the new
        // record would have been appended to it and the two would not parse.
        ASSERT_EQ(written.size(), 2u) << file_text();
        EXPECT_EQ(written[0]["event"], "lose");
        EXPECT_EQ(written[1]["event"], "session_start");
        service_events::close();
    }
    // A file of one torn line is emptied, not kept whole.
    m_data.write("analytics.jsonl", "{\"time\"");
    service_events::open(m_settings);
    analytics::initialize("SoftLaunch", 5, 420);
    // Only session_start is left. There is no earlier newline to cut back to here, so the cut goes
    // to the start of the file.
    EXPECT_EQ(lines().size(), 1u) << file_text();
}

TEST_F(service_record, a_write_that_fails_halfway_is_cut_back_to_the_last_whole_line)
{
    // Ends in a newline and so counts as whole: opening the file must leave it alone, and the
    // failed write must be cut back to exactly this point.
    const std::string before = R"({"time":"2027-01-02T06:00:00.000Z","service":"analytics","event":"lose"})"
                               "\n";
    m_data.write("analytics.jsonl", before);
    // Room for a part of the first new line only, as on a disk that fills up during the write.
    const auto child = test_support::run_with_file_size_limit(before.size() + 40, [&] {
        service_events::open(m_settings);
        analytics::initialize("SoftLaunch", 5, 420);
        for (int i = 0; i < 3; ++i) analytics::log_event("lose");
        service_events::close();
        return 0;
    });
    EXPECT_EQ(child.exit_status, 0) << child.error_output;
    EXPECT_NE(child.error_output.find("analytics: cannot write " + (m_data.path() / "analytics.jsonl").string() +
                                      " (File too large); events are no longer written"),
              std::string::npos)
        << child.error_output;
    // Not a byte of the started line remains, and the events logged after the failure have added
    // nothing.
    EXPECT_EQ(file_text(), before);
}

TEST_F(service_record, the_start_order_and_the_remote_lock_from_the_environment)
{
    test_http::loopback_server server;
    server.answer(200, R"({"locked": true, "lock_message": "Closed by the developer"})");
    test_clips::temporary_directory resources;
    resources.write("services.json", R"({"analytics_flush_seconds": 0.05})");
    engine::res::set_root(resources.path());
    setenv("ENDFALL_REMOTE_CONFIG_URL", server.url().c_str(), 1);
    service_settings settings = load_service_settings();
    // Removed as soon as the settings have been read, so that later tests in this process do not
    // load the address of a server that is gone.
    unsetenv("ENDFALL_REMOTE_CONFIG_URL");
    EXPECT_EQ(settings.remote_config_url, server.url());
    settings.data_directory = m_data.path();
    services::configure(settings);
    services::start(services::check_dependencies(), "test", nullptr, nullptr);
    // The fetch runs in the background, so the test polls for it. The 20 seconds only keep a
    // failure from hanging; normally the loop ends as soon as the answer is in.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!remote_config::ready() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const remote_lock lock = check_remote_lock();
    EXPECT_TRUE(lock.locked);
    EXPECT_EQ(lock.message, "Closed by the developer");

    std::vector<std::string> order;
    for (const json& line : lines())
        order.push_back(line["service"].get<std::string>() + "/" + line["event"].get<std::string>());
    // Push comes first, then analytics, then app events. The settings hold no attribution key, so
    // attribution adds no line.
    EXPECT_EQ(order, (std::vector<std::string>{"push/set_up", "push/subscribe", "push/request_permission",
                                               "analytics/session_start", "app_events/app_activated"}));
}

// Adds a server to receive the uploads. As a member it is destroyed only after TearDown has closed
// the services, so it outlives any upload still under way.
class uploads : public service_record {
protected:
    test_http::loopback_server m_server;
};

TEST_F(uploads, events_go_in_batches_of_json_lines)
{
    m_settings.analytics_url = m_server.url("/collect");
    m_settings.analytics_batch_size = 20;
    m_server.answer(204, "");
    service_events::open(m_settings);
    analytics::initialize("SoftLaunch", 5, 420);
    // With session_start this makes 45 events, so at least three requests are needed: 20 + 20 + 5.
    for (int i = 0; i < 44; ++i) analytics::log_event("achievement_reached", "id", numbered_id(std::size_t(i)));
    service_events::flush();
    std::vector<json> received;
    for (const test_http::request& r : m_server.requests()) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/collect");
        std::istringstream body(r.body);
        std::size_t in_batch = 0;
        for (std::string line; std::getline(body, line); ++in_batch) received.push_back(json::parse(line));
        // Only an upper bound, because the timed flush may send a batch before it is full. The
        // total and the order are checked across all requests instead.
        EXPECT_LE(in_batch, 20u);
    }
    ASSERT_EQ(received.size(), 45u);
    EXPECT_EQ(received[0]["event"], "session_start");
    // Shifted by one for session_start: received[1] carries a0 and received[44] carries a43. This
    // also rules out an event that was lost, sent twice or overtaken between batches.
    for (std::size_t i = 1; i < received.size(); ++i) EXPECT_EQ(received[i]["parameters"]["id"], numbered_id(i - 1));
    EXPECT_EQ(lines().size(), 45u); // and every one is in the file as well
}

TEST_F(uploads, a_server_that_is_down_keeps_a_bounded_queue_and_warns_once)
{
    test_clips::captured_log log;
    // Nothing listens there, so each connection is refused at once and the test need not wait for
    // a timeout.
    m_settings.analytics_url = test_http::closed_port_url();
    m_settings.analytics_queue_limit = 10;
    m_settings.analytics_batch_size = 5;
    service_events::open(m_settings);
    analytics::initialize("SoftLaunch", 5, 420);
    // Four rounds with a flush after each make the upload fail repeatedly: 1 + 4 * 10 = 41 events
    // are recorded, and the warning must still appear once only.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 10; ++j) analytics::log_event("lose");
        service_events::flush();
    }
    EXPECT_EQ(service_events::dropped(), 31u); // 41 recorded, 10 kept for later
    EXPECT_EQ(log.count("warning: analytics: upload failed"), 1u) << log.text();
    EXPECT_EQ(lines().size(), 41u); // the file keeps them all
}

TEST_F(uploads, quitting_cancels_an_upload_that_hangs)
{
    m_server.hold();
    m_settings.analytics_url = m_server.url("/collect");
    // A batch of one lets session_start go out at once, so there is a request to hang on without
    // waiting for more events.
    m_settings.analytics_batch_size = 1;
    // Closing wakes the transfer at once: a thread switch and one short file write, well under a
    // millisecond here even under the sanitizers. A cancel seen only when libcurl next calls back
    // waited about 200 ms per quit in this state (and up to a second while connecting). Five quits
    // in a row sum the waits, so one stalled thread switch cannot decide it: the old code needs about
    // a second for them, and the new one would have to lose 100 ms to the scheduler on every quit of
    // a loaded two-core machine to reach the bound of half a second.
    constexpr int quits = 5;
    std::chrono::steady_clock::duration waited{};
    for (int i = 0; i < quits; ++i) {
        service_events::open(m_settings);
        analytics::initialize("SoftLaunch", 5, 420);
        // Makes sure the upload is really in flight before closing. The server keeps the requests
        // of earlier passes, so pass i waits for i + 1 in total.
        ASSERT_TRUE(m_server.wait_for_requests(std::size_t(i + 1)));
        // Recorded while the first upload hangs, so it can only be found in the file, not at the
        // server.
        analytics::log_event("lose");
        const auto start = std::chrono::steady_clock::now();
        service_events::close(); // returns although the server never answers
        waited += std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(service_events::is_open());
    }
    EXPECT_LT(waited, std::chrono::milliseconds(500))
        << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms for " << quits << " quits";
    // Read directly, since the service is closed by now. Two events in each of five sessions make
    // ten lines.
    std::ifstream in(m_data.path() / "analytics.jsonl");
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    EXPECT_EQ(count, 2u * quits) << "every event recorded before quitting is in the file";
}

TEST_F(uploads, a_long_answer_to_an_upload_is_no_failure)
{
    test_clips::captured_log log;
    m_settings.analytics_url = m_server.url("/collect");
    m_settings.analytics_batch_size = 1;
    m_server.answer(200, std::string(300000, 'x'), "text/plain"); // far past the 64 KiB kept of an answer
    service_events::open(m_settings);
    analytics::initialize("SoftLaunch", 5, 420);
    // Lets the first batch finish before the next event is recorded, so the two requests arrive in
    // a known order.
    service_events::flush();
    analytics::log_event("lose");
    service_events::flush();
    // Each batch went once: the queue moved on instead of posting the first one again and again.
    std::vector<std::string> events;
    // The body can be parsed whole because a batch of one holds a single JSON line.
    for (const test_http::request& r : m_server.requests()) events.push_back(json::parse(r.body)["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"session_start", "lose"}));
    EXPECT_EQ(log.count("upload failed"), 0u) << log.text();
}

TEST_F(uploads, an_address_that_is_not_the_web_is_refused)
{
    test_clips::captured_log log;
    m_settings.analytics_url = "file:///tmp/steal";
    service_events::open(m_settings);
    analytics::initialize("SoftLaunch", 5, 420);
    // Refusing the address turns off the upload only; session_start is still written to the file.
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(log.count("analytics_url is not an http or https address"), 1u);
}

} // namespace

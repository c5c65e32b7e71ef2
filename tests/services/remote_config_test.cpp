// The remote configuration and the remote lock against a real HTTP server on 127.0.0.1.
#include "audio/generated_clips.hpp"
#include "services/loopback_server.hpp"
#include "services/remote_config.hpp"
#include "services/remote_lock.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace endfall;

namespace {

// The values that hold until a fetch succeeds: not locked, with an empty message.
const remote_config::values lock_defaults{{"locked", false}, {"crash", false}, {"lock_message", std::string()}};

// Polls `condition` for at most `seconds` (a bound against hanging, not a measurement).
template <typename F>
bool wait_until(F condition, double seconds = 20)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more, so a condition that came true during the last sleep still counts.
    return condition();
}

bool wait_until_ready()
{
    return wait_until([] { return remote_config::ready(); });
}

class remote_configuration : public testing::Test {
protected:
    // Ends a fetch still under way while the fixture exists, since the ready callback writes to
    // m_ready_calls through this.
    void TearDown() override { remote_config::shut_down(); }

    // Starts the fetch from `url` and waits for the configuration to become ready.
    void fetch_from(const std::string& url, double timeout = 5)
    {
        remote_config::configure(url, timeout);
        // configure has to come first, as this call starts the fetch with the address and timeout
        // given there.
        remote_config::initalize(lock_defaults, [this] { ++m_ready_calls; });
        // Waits for the callback, not for ready(), so that a test can count the calls afterwards.
        // A failing ASSERT leaves only this helper; the test body goes on.
        ASSERT_TRUE(wait_until([this] { return m_ready_calls > 0; }));
        EXPECT_TRUE(remote_config::ready());
    }

    test_http::loopback_server m_server;
    // Atomic because the callback may run on another thread than the one polling it.
    std::atomic<int> m_ready_calls = 0;
};

// An answer from the server and what must come of it. The message is the one check_remote_lock
// reports, so it is empty when not locked, even if the server sent one.
struct served_case {
    const char* label;
    int status;
    std::string body;
    bool locked;
    std::string message;
    const char* logged; // a line the log must hold
};

class served_documents : public remote_configuration, public testing::WithParamInterface<served_case> {};

TEST_P(served_documents, lock_and_message_follow_only_well_formed_values)
{
    const served_case& c = GetParam();
    m_server.answer(c.status, c.body);
    // Created before the fetch starts, so none of its messages are missed.
    test_clips::captured_log log;
    fetch_from(m_server.url());
    // Exactly one call, for failed fetches as well as good ones.
    EXPECT_EQ(m_ready_calls, 1);
    const remote_lock lock = check_remote_lock();
    EXPECT_EQ(lock.locked, c.locked);
    EXPECT_EQ(lock.message, c.message);
    EXPECT_GE(log.count(c.logged), 1u) << log.text();
    // A bad answer or a status of 500 must not lead to a second try.
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].method, "GET");
    EXPECT_EQ(m_server.requests()[0].path, "/config");
}

// Two kinds of bad input are told apart. A single value of the wrong type or length keeps its own
// default while the others apply, so "locked" can hold with an empty message. A document that is
// too large (10 << 20 is 10485760 bytes against a limit of 1048576), malformed, not an object or
// sent with status 500 is dropped whole, so nothing locks. In the last case the control characters
// go but the newline stays; only the escape character is removed, which leaves "[31m" as plain
// text.
INSTANTIATE_TEST_SUITE_P(
    remote_lock, served_documents,
    testing::Values(
        served_case{"locked", 200, R"({"locked": true, "lock_message": "The end has been postponed."})", true,
                    "The end has been postponed.", "sync::::True"},
        served_case{"crash_alone", 200, R"({"crash": true, "lock_message": "Down for repairs"})", true,
                    "Down for repairs", "sync::::True"},
        served_case{"unlocked", 200, R"({"locked": false, "crash": false, "lock_message": "unused"})", false, "",
                    "sync::::True"},
        served_case{"unknown_keys_only", 200, R"({"colour": "red", "speed": 3})", false, "", "sync::::True"},
        served_case{"wrong_types", 200, R"({"locked": "true", "crash": 1, "lock_message": 42})", false, "",
                    "\"locked\" is not true or false; keeping the default"},
        served_case{"wrong_type_message_keeps_its_default", 200, R"({"locked": true, "lock_message": ["a"]})", true, "",
                    "\"lock_message\" is not a string"},
        served_case{"long_message_keeps_its_default", 200,
                    R"({"locked": true, "lock_message": ")" + std::string(5000, 'x') + R"("})", true, "",
                    "\"lock_message\" is longer than 4096 bytes"},
        served_case{"ten_megabyte_string", 200,
                    R"({"locked": true, "lock_message": ")" + std::string(10 << 20, 'x') + R"("})", false, "",
                    "answer larger than 1048576 bytes"},
        served_case{"invalid_json", 200, R"({"locked": true, "lock_message": "x")", false, "", "not valid JSON"},
        served_case{"not_an_object", 200, R"([{"locked": true}])", false, "", "not a JSON object"},
        served_case{"server_error", 500, R"({"locked": true})", false, "", "HTTP status 500"},
        served_case{"message_made_plain", 200,
                    "{\"locked\": true, \"lock_message\": \"Gone\\u0007 fishing\\u001b[31m\\nBack soon\\u0085.\"}",
                    true, "Gone fishing[31m\nBack soon.", "sync::::True"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(remote_configuration, a_long_message_is_cut_to_whole_characters)
{
    std::string message;
    // 600 characters make 1200 bytes, below the 4096 at which the message would be refused, so it
    // is accepted and then shortened.
    for (int i = 0; i < 600; ++i) message += "\xD0\xAF"; // Cyrillic Ya, two bytes each
    m_server.answer(200, R"({"locked": true, "lock_message": ")" + message + R"("})");
    fetch_from(m_server.url());
    const remote_lock lock = check_remote_lock();
    ASSERT_TRUE(lock.locked);
    // The limit counts characters, so twice that many bytes remain. No letter is split in the
    // middle, which would leave invalid UTF-8.
    EXPECT_EQ(lock.message, message.substr(0, 2 * max_lock_message_characters));
}

TEST_F(remote_configuration, a_server_that_is_down_leaves_the_defaults_and_never_locks)
{
    test_clips::captured_log log;
    // Returns only because a failed fetch also makes the configuration ready; the game need not
    // tell the two apart to go on.
    fetch_from(test_http::closed_port_url());
    EXPECT_FALSE(check_remote_lock().locked);
    EXPECT_EQ(remote_config::get_string_value("lock_message"), "");
    EXPECT_EQ(log.count("sync::::False"), 1u);
    EXPECT_EQ(log.count("remote config: fetch failed"), 1u);
}

TEST_F(remote_configuration, no_address_is_a_failed_fetch_and_ready_at_once)
{
    // No address at all and two schemes other than http and https. Each must end as a failed fetch
    // and not leave the caller waiting for ready.
    for (const char* url : {"", "ftp://127.0.0.1/config", "file:///etc/passwd"}) {
        remote_config::configure(url, 5);
        remote_config::initalize(lock_defaults, nullptr);
        EXPECT_TRUE(wait_until_ready()) << url;
        EXPECT_FALSE(check_remote_lock().locked);
        // Back to not ready, so the next address is not judged by the state of this one.
        remote_config::shut_down();
    }
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(remote_configuration, a_server_that_never_answers_does_not_hold_the_caller)
{
    m_server.hold();
    // One second is long enough for the checks made before the timeout and short enough to wait
    // for it afterwards.
    remote_config::configure(m_server.url(), 1.0);
    remote_config::initalize(lock_defaults, [this] { ++m_ready_calls; });
    // initalize has returned while the request is still unanswered: the caller did not wait.
    ASSERT_TRUE(m_server.wait_for_requests(1));
    EXPECT_FALSE(remote_config::ready());
    EXPECT_FALSE(check_remote_lock().locked);
    // The timeout ends the fetch as a failure: the callback comes, and the defaults stay in force.
    ASSERT_TRUE(wait_until([this] { return m_ready_calls > 0; }));
    EXPECT_TRUE(remote_config::ready());
    EXPECT_FALSE(check_remote_lock().locked);
}

TEST_F(remote_configuration, quitting_cancels_a_fetch_in_flight)
{
    m_server.hold();
    // The timeout lies far beyond the length of a test run, so only cancelling can end this fetch
    // in time.
    remote_config::configure(m_server.url(), 600);
    remote_config::initalize(lock_defaults, nullptr);
    ASSERT_TRUE(m_server.wait_for_requests(1));
    remote_config::shut_down(); // returns without the 600 s timeout
    // A cancelled fetch does not count as finished, unlike one that failed.
    EXPECT_FALSE(remote_config::ready());
    EXPECT_FALSE(check_remote_lock().locked);
}

TEST_F(remote_configuration, getters_give_defaults_before_and_values_after)
{
    m_server.answer(200, R"({"locked": true, "lock_message": "bye"})");
    // Nothing has been configured yet, so there is not even a default to find, and the answer is
    // false.
    EXPECT_FALSE(remote_config::get_bool_value("locked"));
    remote_config::configure(m_server.url(), 5);
    // The default message is not empty here, so it can be told apart from the empty string given
    // for a missing value.
    remote_config::initalize({{"locked", false}, {"lock_message", std::string("default text")}}, nullptr);
    EXPECT_EQ(remote_config::get_string_value("lock_message"), "default text");
    ASSERT_TRUE(wait_until_ready());
    EXPECT_TRUE(remote_config::get_bool_value("locked"));
    EXPECT_EQ(remote_config::get_string_value("lock_message"), "bye");
    // The value is true, but it is not converted to text: a getter of the wrong type gives its own
    // empty value.
    EXPECT_EQ(remote_config::get_string_value("locked"), ""); // another type
    EXPECT_FALSE(remote_config::get_bool_value("absent"));
    // The fetched values were already taken over by the time ready() was true, so another sync has
    // nothing to apply.
    EXPECT_FALSE(remote_config::sync_values()); // nothing new fetched since
}

} // namespace

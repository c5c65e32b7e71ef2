// Recordings: what the recorder writes reads back exactly, broken recordings name their line, and a
// replay neither overwrites a player's files nor misses a file that came out different.
#include "app/replay.hpp"

#include "engine/device/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using endfall::session_recording;
using engine::input::input_event;

// Plays a small session through the recorder, reads the recording back and uses it to prepare and
// check a replay folder. The fixture gives each of its tests an empty folder of its own and
// removes it afterwards. Data goes from user files and input events into the recorder, from there
// into the recording on disk, and through read_recording into a session_recording that the replay
// functions take. The recording_format tests skip the disk and hand text straight to the parser.
class replay_files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so tests of this fixture that run at the
        // same time in separate processes do not delete each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("endfall-replay-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that died before TearDown leaves its folder behind, and old user files in it would
        // be taken for part of the new session.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(replay_files, what_is_recorded_reads_back_exactly)
{
    // A progress file with a blank line and a line of its own that looks like a recording's line:
    // the bytes are taken by their count, not by lines.
    const std::string progress = "<application_data>\n\nend 5\n<language>1</language></application_data>";
    // This must be on disk before the recorder is made, since it is expected among the files the
    // session started with.
    engine::device::write_file_atomic(m_dir / "data/application_data.xml", progress);

    std::vector<input_event> events;
    {
        // The scope ends the recorder's life before the recording is read.
        endfall::session_recorder recorder(m_dir / "rec", m_dir / "data", 987654321);
        recorder.on_frame(1, 0.016600000000000001, {540, 960});
        input_event down;
        down.frame = 2;
        down.what = input_event::kind::touch_down;
        // A negative source checks that the sign survives the trip through text.
        down.source = -1000;
        // Neither 123.456 nor 0.1 has an exact binary form, and neither does the -1/3 of the wheel
        // below. A recording that rounded them too far would give back different floats.
        down.value = {123.456f, 0.1f};
        down.flag = true;
        input_event key;
        key.frame = 2;
        key.what = input_event::kind::key_down;
        key.keycode = 27;
        input_event wheel;
        wheel.frame = 9;
        wheel.what = input_event::kind::scroll;
        wheel.value = {0.0f, -1.0f / 3.0f};
        // The events go in by rising frame, 2, 2 and 9, because the reader refuses an event whose
        // frame is lower than the one before it.
        for (const input_event& e : {down, key, wheel}) {
            recorder.on_event(e);
            events.push_back(e);
        }
        // The duration is the same as for frame 1, so no new entry is noted. Frame 3 brings 0.25
        // and with it the second and last entry, hence the two frame times expected below.
        recorder.on_frame(2, 0.016600000000000001, {540, 960});
        recorder.on_frame(3, 0.25, {540, 960});
        // Written after the recorder was made and before it finishes, so this file belongs to the
        // state at the end but not to the start files.
        engine::device::write_file_atomic(m_dir / "data/game_data.xml", "<game_data/>");
        recorder.finish(10);
    }

    const session_recording read = endfall::read_recording(m_dir / "rec");
    EXPECT_EQ(read.seed, 987654321u);
    EXPECT_EQ(read.width, 540);
    EXPECT_EQ(read.height, 960);
    ASSERT_EQ(read.start_files.size(), 1u);
    EXPECT_EQ(read.start_files[0].name, "application_data.xml");
    EXPECT_EQ(read.start_files[0].bytes, progress);
    ASSERT_EQ(read.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(read.events[i].frame, events[i].frame);
        EXPECT_EQ(read.events[i].what, events[i].what);
        EXPECT_EQ(read.events[i].source, events[i].source);
        EXPECT_EQ(read.events[i].value, events[i].value) << "positions come back bit for bit";
        EXPECT_EQ(read.events[i].keycode, events[i].keycode);
        EXPECT_EQ(read.events[i].flag, events[i].flag);
    }
    // Frame times are noted when they change.
    struct {
        std::int64_t frame;
        double delta;
    } const durations[] = {{1, 0.016600000000000001}, {2, 0.016600000000000001}, {3, 0.25}, {50, 0.25}};
    // A duration holds until the next change: frame 2 takes that of frame 1, and frame 50, far
    // past the end, still gets 0.25. The 1.0 passed in matches none of the expected values, so it
    // would show if it came back.
    for (const auto& d : durations) EXPECT_EQ(read.delta_at(d.frame, 1.0), d.delta) << "frame " << d.frame;
    EXPECT_EQ(read.frame_times.size(), 2u);
    ASSERT_TRUE(read.end_frame);
    EXPECT_EQ(*read.end_frame, 10);
    EXPECT_EQ(read.last_frame(), 10);

    // Played back into a fresh folder the session starts from the same progress; the files it
    // ends with are compared with the recorded ones.
    const std::filesystem::path played = m_dir / "played";
    // The folder has to be empty, as preparing a replay over a progress file that is already there
    // throws.
    std::filesystem::create_directories(played);
    endfall::prepare_replay_directory(read, played);
    EXPECT_EQ(engine::device::read_file(played / "application_data.xml"), progress);
    EXPECT_FALSE(engine::device::file_exists(played / "game_data.xml"));
    // Preparing restores only the start files. game_data.xml appeared during the session, so right
    // after preparing it is the one difference.
    auto differences = endfall::compare_with_recording(read, played);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find("game_data.xml is missing"), std::string::npos) << differences[0];
    engine::device::write_file_atomic(played / "game_data.xml", "<game_data/>");
    EXPECT_TRUE(endfall::compare_with_recording(read, played).empty());
    // One added space leaves the XML's meaning alone but must still count, as the files are
    // compared by their bytes.
    engine::device::write_file_atomic(played / "application_data.xml", progress + " ");
    differences = endfall::compare_with_recording(read, played);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find("application_data.xml differs"), std::string::npos) << differences[0];
}

TEST_F(replay_files, a_replay_never_plays_over_a_players_files)
{
    // The content differs from the recording's start file, so a refusal that came only after
    // writing would be caught by the last check.
    const std::string mine = "<application_data><rank_index>7</rank_index></application_data>";
    engine::device::write_file_atomic(m_dir / "data/application_data.xml", mine);
    session_recording recording;
    recording.start_files.push_back({"application_data.xml", "<application_data/>"});
    EXPECT_THROW(endfall::prepare_replay_directory(recording, m_dir / "data"), endfall::replay_error);
    EXPECT_EQ(engine::device::read_file(m_dir / "data/application_data.xml"), mine);
}

TEST(recording_format, a_session_that_crashed_plays_on_past_its_last_event)
{
    // With no end line the last frame is worked out from the last event: 30 + 60 = 90. There is
    // also no record of the final files, so the comparison finds no differences even for a folder
    // that does not exist.
    const session_recording recording = session_recording::parse(
        "endfall recording 1\nversion 0.1.0\nseed 1\ndt 1 0.5\ne 30 key_down 0 0 0 27 0\n", "crashed");
    EXPECT_FALSE(recording.end_frame);
    EXPECT_EQ(recording.last_frame(), 90);
    EXPECT_TRUE(endfall::compare_with_recording(recording, "/nonexistent").empty());
}

TEST(recording_format, a_broken_recording_names_its_line)
{
    const std::string head = "endfall recording 1\nversion 0.1.0\nseed 1\n";
    // The text before the colon is the name given to the parser, followed by the line number. An
    // event line takes seven values, with the frame first, the kind second and the finger third.
    // In the cut file case 100 bytes are announced but only the 6 of "short" and its newline
    // follow.
    struct broken {
        std::string text;
        std::string message;
    } const cases[] = {
        {"", "rec:0: not a recording of this game"},
        {"endfall recording 2\n", "rec:1: not a recording of this game"},
        {"endfall recording 1\nversion 0.1.0\n", "rec:2: the recording names no seed"},
        {head + "e 3 key_down 0 0 0 27", "rec:4: the line does not end"},
        {head + "e 3 pinch 0 0 0 27 0\n", "rec:4: \"pinch\" is not an input event"},
        {head + "e 3 touch_down x 0 0 0 0\n", "rec:4: \"x\" is not a finger"},
        {head + "e 3 touch_down 0 0 0 0\n", "rec:4: \"e\" takes 7 values"},
        {head + "e 3 key_up 0 0 0 27 0\ne 2 key_up 0 0 0 27 0\n", "rec:5: frame numbers must not go back"},
        {head + "dt 1 nan\n", "rec:4: a frame lasts from 0 to 1 second"},
        {head + "dt 4 0.5\ndt 4 0.25\n", "rec:5: frame numbers must grow"},
        {head + "file ../../.bashrc 3\nabc\n", "rec:4: \"../../.bashrc\" is not one of the game's user files"},
        {head + "file game_data.xml 100\nshort\n", "rec:4: a file's bytes are cut short"},
        {head + "size 0 960\n", "rec:4: the screen size is out of range"},
        {head + "clock 2027 13 1 0 0 0\n", "rec:4: the clock is not a date and time"},
        {head + "end 10\ne 11 key_up 0 0 0 27 0\n", "rec:5: \"e\" after the end"},
        {head + "digest game_data.xml absent\n", "rec:4: \"digest\" before the end"},
        {head + "warp 9\n", "rec:4: unknown line \"warp\""},
    };
    for (const broken& c : cases) {
        try {
            session_recording::parse(c.text, "rec");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const endfall::replay_error& error) {
            // The message is searched for, not compared whole, so the error may carry more text
            // around it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got: " << error.what() << "\nwanted: " << c.message;
        }
    }
}

} // namespace

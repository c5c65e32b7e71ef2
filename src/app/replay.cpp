// The recording format, the recorder that writes it as a session goes, and the checks of a replay.
#include "app/replay.hpp"

#include "core/build_info.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace endfall {

namespace {

constexpr std::string_view magic = "endfall recording 1";

// Read in both directions: name_of turns a kind into its word when an event is written, and
// session_recording::parse looks the word up to get the kind back. A kind without an entry would
// be written as "?", which the parser refuses, so a new kind needs its row here.
constexpr std::array<std::pair<engine::input::input_event::kind, std::string_view>, 8> event_names{{
    {engine::input::input_event::kind::touch_down, "touch_down"},
    {engine::input::input_event::kind::touch_move, "touch_move"},
    {engine::input::input_event::kind::touch_up, "touch_up"},
    {engine::input::input_event::kind::mouse_move, "mouse_move"},
    {engine::input::input_event::kind::scroll, "scroll"},
    {engine::input::input_event::kind::key_down, "key_down"},
    {engine::input::input_event::kind::key_up, "key_up"},
    {engine::input::input_event::kind::focus, "focus"},
}};

std::string_view name_of(engine::input::input_event::kind what)
{
    for (const auto& [kind, name] : event_names)
        if (kind == what) return name;
    return "?";
}

// Shortest text that reads back to the same value, so a played-back position is the recorded one.
template <typename T>
std::string number(T value)
{
    // 64 characters hold the shortest form of a float or double with room to spare, so the error
    // code of to_chars is not looked at. to_chars writes no terminating zero, hence the string is
    // built up to result.ptr.
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string hex(std::uint64_t value)
{
    // A 64-bit value has at most 16 hexadecimal digits. There is no prefix and no padding: 255
    // becomes "ff", which parse reads back with base 16.
    std::array<char, 17> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, 16);
    return std::string(text.data(), result.ptr);
}

std::uint64_t fnv1a(std::string_view bytes)
{
    // The 64-bit FNV-1a start value and prime. Each byte is mixed in before the multiplication,
    // which wraps modulo 2^64. Changing either constant or the order would make the digests in
    // existing recordings differ from freshly computed ones.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Taking each byte as unsigned keeps bytes above 127 from being sign-extended, so the digest
    // does not depend on whether char is signed.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Splits a line into words at single spaces.
std::vector<std::string_view> words_of(std::string_view line)
{
    // The words are views into the line, so they live only as long as the text being parsed. Two
    // spaces in a row give an empty word between them, and a leading space gives an empty first
    // word, which parse reports as an empty line.
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

// Walks the text from front to back, keeping the position and the line number together so that
// fail can name the place. The views it returns point into the caller's text, and the origin is
// held by reference, so both must outlive the reader.
class reader {
public:
    reader(std::string_view text, const std::string& origin) : m_text(text), m_origin(origin) {}

    bool done() const { return m_at >= m_text.size(); }

    std::string_view line()
    {
        // Counted before the search for the newline, so an error about this line, here or later
        // from the caller, carries its own number, starting at 1.
        ++m_line;
        const std::size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos) fail("the line does not end (the recording was cut short)");
        const std::string_view result = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        return result;
    }

    // `size` raw bytes, then the newline that closes them.
    std::string_view bytes(std::uint64_t size)
    {
        // The first test keeps the subtraction in the second from wrapping below zero, and the
        // second keeps the index in the third inside the text. With 10 bytes left, a size of 10
        // fails the second test because no room remains for the closing newline.
        if (size > m_text.size() - m_at || m_text.size() - m_at - size < 1 || m_text[m_at + size] != '\n')
            fail("a file's bytes are cut short");
        const std::string_view result = m_text.substr(m_at, size);
        // The bytes may hold newlines of their own, so these are counted to keep later error
        // messages right. Contents of "a\nb\n" after a file line numbered 5 move the count to 8:
        // two newlines inside and the closing one.
        m_line += static_cast<int>(std::count(result.begin(), result.end(), '\n')) + 1;
        m_at += size + 1;
        return result;
    }

    template <typename T>
    T parse(std::string_view word, std::string_view what, int base = 10)
    {
        // The base applies to whole numbers only, since the floating-point from_chars takes a
        // format in that place.
        T value{};
        std::from_chars_result result;
        if constexpr (std::is_floating_point_v<T>)
            result = std::from_chars(word.data(), word.data() + word.size(), value);
        else
            result = std::from_chars(word.data(), word.data() + word.size(), value, base);
        // The whole word must be used up: "12x" stops at the x and is refused, as are an empty
        // word and a value too large for T. The message quotes at most 40 characters of the word.
        if (result.ec != std::errc() || result.ptr != word.data() + word.size()) {
            std::string message(1, '"');
            message.append(word.substr(0, 40)).append("\" is not ").append(what);
            fail(message);
        }
        return value;
    }

    [[noreturn]] void fail(const std::string& message) const
    {
        throw replay_error(m_origin + ":" + std::to_string(m_line) + ": " + message);
    }

private:
    std::string_view m_text;
    const std::string& m_origin;
    std::size_t m_at = 0;
    int m_line = 0;
};

// A user file's name as the recording may give it: one of ours, never a path.
bool is_user_file(std::string_view name)
{
    const auto& names = recorded_user_files();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Serves as the list of files to save and digest and also as the list of names a recording may
// use. The parser checks names against it before prepare_replay_directory joins them to a
// directory, so a recording cannot name a path elsewhere.
const std::vector<std::string>& recorded_user_files()
{
    static const std::vector<std::string> s_names{"application_data.xml", "game_data.xml"};
    return s_names;
}

// A file that does not exist is a normal result, with present left false. A file that exists but
// cannot be read throws file_error, which finish and compare_with_recording each catch per file.
file_digest digest_of(const std::filesystem::path& directory, const std::string& name)
{
    file_digest digest;
    digest.name = name;
    const std::filesystem::path path = directory / name;
    if (!engine::device::file_exists(path)) return digest;
    const std::string bytes = engine::device::read_file(path);
    digest.present = true;
    digest.size = bytes.size();
    digest.hash = fnv1a(bytes);
    return digest;
}

// Stops at the first change after the frame, so it needs frame_times in growing order, which parse
// enforces. With changes at frame 1 to 0.016 and at frame 40 to 0.033, frame 39 gets 0.016 and
// frame 40 gets 0.033.
double session_recording::delta_at(std::int64_t frame, double fallback) const
{
    double delta = fallback;
    for (const frame_time& change : frame_times) {
        if (change.frame > frame) break;
        delta = change.delta;
    }
    return delta;
}

std::int64_t session_recording::last_frame() const
{
    if (end_frame) return *end_frame;
    // With no recorded end, a last event at frame 300 gives 360, and a recording without events
    // gives 60. Events are in frame order, so the back one is the latest.
    const std::int64_t last_event = events.empty() ? 0 : events.back().frame;
    return last_event + 60;
}

// Reads one keyed line at a time and fails on the first that does not fit, so a caller gets a
// complete recording or an exception. Version and seed are required; the other items keep their
// defaults when absent, since a session may crash before writing them.
session_recording session_recording::parse(std::string_view text, const std::string& origin)
{
    reader in(text, origin);
    session_recording recording;
    if (in.done() || in.line() != magic)
        in.fail("not a recording of this game (it must begin with \"" + std::string(magic) + "\")");
    bool have_version = false, have_seed = false;
    while (!in.done()) {
        const std::string_view line = in.line();
        const std::vector<std::string_view> words = words_of(line);
        if (words.empty() || words[0].empty()) in.fail("an empty line");
        const std::string_view key = words[0];
        // The count includes the key itself, so the message takes one off: need(7) on a clock line
        // asks for 7 words and reports 6 values.
        const auto need = [&](std::size_t count) {
            if (words.size() != count)
                in.fail("\"" + std::string(key) + "\" takes " + std::to_string(count - 1) + " values");
        };
        // The end line closes the session, and only digests may follow it. This also refuses a
        // second end line.
        if (recording.end_frame && key != "digest") in.fail("\"" + std::string(key) + "\" after the end");
        if (key == "version") {
            need(2);
            recording.version = std::string(words[1]);
            have_version = true;
        } else if (key == "seed") {
            need(2);
            recording.seed = in.parse<std::uint64_t>(words[1], "a seed");
            have_seed = true;
        } else if (key == "clock") {
            need(7);
            auto& c = recording.clock;
            c.year = in.parse<int>(words[1], "a year");
            c.month = in.parse<int>(words[2], "a month");
            c.day = in.parse<int>(words[3], "a day");
            c.hour = in.parse<int>(words[4], "an hour");
            c.minute = in.parse<int>(words[5], "a minute");
            c.second = in.parse<int>(words[6], "a second");
            if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
                c.minute > 59 || c.second < 0 || c.second > 60)
                in.fail("the clock is not a date and time");
        } else if (key == "file") {
            need(3);
            if (!is_user_file(words[1]))
                in.fail("\"" + std::string(words[1]) + "\" is not one of the game's user files");
            // The contents follow this line directly, so they must be taken from the reader here,
            // before the loop reads its next line. They are copied into strings because the views
            // refer to the input text.
            const auto size = in.parse<std::uint64_t>(words[2], "a size in bytes");
            recording.start_files.push_back({std::string(words[1]), std::string(in.bytes(size))});
        } else if (key == "size") {
            need(3);
            recording.width = in.parse<int>(words[1], "a width");
            recording.height = in.parse<int>(words[2], "a height");
            if (recording.width < 1 || recording.height < 1 || recording.width > 16384 || recording.height > 16384)
                in.fail("the screen size is out of range");
        } else if (key == "dt") {
            need(3);
            const auto frame = in.parse<std::int64_t>(words[1], "a frame number");
            const auto delta = in.parse<double>(words[2], "a duration");
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused too.
            if (!(delta >= 0.0 && delta <= 1.0)) in.fail("a frame lasts from 0 to 1 second");
            // Strictly growing, because one frame has one duration and delta_at depends on the
            // order.
            if (frame < 1 || (!recording.frame_times.empty() && frame <= recording.frame_times.back().frame))
                in.fail("frame numbers must grow");
            recording.frame_times.push_back({frame, delta});
        } else if (key == "e") {
            need(8);
            engine::input::input_event event;
            event.frame = in.parse<std::int64_t>(words[1], "a frame number");
            // Equal numbers are allowed here, unlike for durations, because several events can
            // arrive in the same frame. Their order in the file is kept.
            if (event.frame < 1 || (!recording.events.empty() && event.frame < recording.events.back().frame))
                in.fail("frame numbers must not go back");
            const auto kind = std::find_if(event_names.begin(), event_names.end(),
                                           [&](const auto& entry) { return entry.second == words[2]; });
            if (kind == event_names.end()) in.fail("\"" + std::string(words[2]) + "\" is not an input event");
            event.what = kind->first;
            event.source = in.parse<std::int64_t>(words[3], "a finger");
            event.value = {in.parse<float>(words[4], "a number"), in.parse<float>(words[5], "a number")};
            event.keycode = in.parse<std::int32_t>(words[6], "a key code");
            event.flag = in.parse<int>(words[7], "0 or 1") != 0;
            recording.events.push_back(event);
        } else if (key == "end") {
            need(2);
            recording.end_frame = in.parse<std::int64_t>(words[1], "a frame number");
        } else if (key == "digest") {
            if (!recording.end_frame) in.fail("\"digest\" before the end");
            if (words.size() < 3) in.fail("\"digest\" takes a file name and its digest");
            if (!is_user_file(words[1]))
                in.fail("\"" + std::string(words[1]) + "\" is not one of the game's user files");
            file_digest digest;
            digest.name = std::string(words[1]);
            // An absent file has the word "absent" and nothing after it, three words in all; a
            // present one has its size in decimal and its digest in hexadecimal, four in all.
            if (words[2] != "absent") {
                need(4);
                digest.present = true;
                digest.size = in.parse<std::uint64_t>(words[2], "a size in bytes");
                digest.hash = in.parse<std::uint64_t>(words[3], "a digest", 16);
            } else {
                need(3);
            }
            recording.end_files.push_back(digest);
        } else {
            in.fail("unknown line \"" + std::string(key.substr(0, 40)) + "\"");
        }
    }
    if (!have_version || !have_seed)
        in.fail("the recording names no " + std::string(have_version ? "seed" : "version"));
    return recording;
}

session_recorder::session_recorder(const std::filesystem::path& file, const std::filesystem::path& data_directory,
                                   std::uint64_t seed)
    : m_path(file), m_data_directory(data_directory)
{
    // The file is opened in binary mode, so the user files' bytes go in unchanged and their sizes
    // match the counts written before them.
    m_file = std::fopen(file.c_str(), "wbe");
    if (!m_file)
        throw engine::device::file_error("cannot write the recording " + file.string() + ": " + std::strerror(errno));
    // The time is taken once, and the same value goes into the header and the frozen clock at the
    // end of the constructor. Reading it twice could let the session and its playback start in
    // different seconds.
    const engine::device::local_date_time clock = engine::device::local_time();
    std::string header(magic);
    header += "\nversion " + std::string(version()) + "\nseed " + std::to_string(seed) + "\nclock " +
              std::to_string(clock.year) + " " + std::to_string(clock.month) + " " + std::to_string(clock.day) + " " +
              std::to_string(clock.hour) + " " + std::to_string(clock.minute) + " " + std::to_string(clock.second) +
              "\n";
    write(header);
    for (const std::string& name : recorded_user_files()) {
        const std::filesystem::path path = data_directory / name;
        // A missing file gets no line, so the playback starts without it as well.
        if (!engine::device::file_exists(path)) continue;
        const std::string bytes = engine::device::read_file(path);
        // The size comes first because the bytes may contain anything, including text that looks
        // like another item. The newline after them is the one reader::bytes requires.
        write("file " + name + " " + std::to_string(bytes.size()) + "\n");
        write(bytes);
        write("\n");
    }
    std::fflush(m_file);
    // The session sees the clock and the shuffles that the playback will give it.
    engine::device::freeze_local_time(clock);
}

session_recorder::~session_recorder()
{
    if (m_file) std::fclose(m_file);
}

// The first failed write ends the recording but not the session: it is logged once and every later
// call returns at the top. After finish the file pointer is null and calls do nothing.
void session_recorder::write(std::string_view text)
{
    if (m_write_failed || !m_file) return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
        m_write_failed = true;
        engine::log::error("cannot write the recording " + m_path.string() + ": " + std::strerror(errno) +
                           "; the rest of the session is not recorded");
    }
}

// Writes the eight words that parse expects for this key, in the same order. A touch at 10.5, 20
// in frame 120 with key code 0 and the flag set becomes "e 120 touch_down 0 10.5 20 0 1".
void session_recorder::on_event(const engine::input::input_event& event)
{
    write("e " + std::to_string(event.frame) + " " + std::string(name_of(event.what)) + " " +
          std::to_string(event.source) + " " + number(event.value.x) + " " + number(event.value.y) + " " +
          std::to_string(event.keycode) + " " + (event.flag ? "1" : "0") + "\n");
}

double session_recorder::on_frame(std::int64_t frame, double delta, glm::ivec2 screen)
{
    // The screen size is known only once frames run, so it is written at the first one and not in
    // the header.
    if (!m_size_written) {
        write("size " + std::to_string(screen.x) + " " + std::to_string(screen.y) + "\n");
        m_size_written = true;
    }
    // Only changes are written, since delta_at carries a duration forward. The empty optional
    // differs from any number, so the first frame gets a line in any case.
    if (m_last_delta != delta) {
        write("dt " + std::to_string(frame) + " " + number(delta) + "\n");
        m_last_delta = delta;
    }
    // What came before this frame is on disk, so a crash in it leaves a recording that replays.
    if (m_file) std::fflush(m_file);
    return delta;
}

// The end line has to come before the digests, or parse refuses them. A user file that cannot be
// read is logged and gets no digest line, so the later comparison leaves it out.
void session_recorder::finish(std::int64_t frames)
{
    write("end " + std::to_string(frames) + "\n");
    for (const std::string& name : recorded_user_files()) {
        try {
            const file_digest digest = digest_of(m_data_directory, name);
            write("digest " + name + " " +
                  (digest.present ? std::to_string(digest.size) + " " + hex(digest.hash) : std::string("absent")) +
                  "\n");
        } catch (const engine::device::file_error& error) {
            engine::log::error(std::string("recording: ") + error.what());
        }
    }
    // fclose writes out what is still buffered, so a full disk may show only here. An earlier
    // failure was already logged by write and is not reported twice.
    if (m_file && std::fclose(m_file) != 0 && !m_write_failed)
        engine::log::error("cannot write the recording " + m_path.string() + ": " + std::strerror(errno));
    // Cleared so that the destructor does not close the file a second time.
    m_file = nullptr;
    if (!m_write_failed) engine::log::info("recording of " + std::to_string(frames) + " frames in " + m_path.string());
}

session_recording read_recording(const std::filesystem::path& file)
{
    return session_recording::parse(engine::device::read_file(file), file.string());
}

// All names are checked before any file is written, so a refusal leaves the directory as it was.
void prepare_replay_directory(const session_recording& recording, const std::filesystem::path& directory)
{
    for (const std::string& name : recorded_user_files())
        if (engine::device::file_exists(directory / name))
            throw replay_error("a replay plays into a data directory of its own: " + (directory / name).string() +
                               " is already there (leave out --data-dir, or give an empty one)");
    for (const session_recording::user_file& file : recording.start_files)
        engine::device::write_file_atomic(directory / file.name, file.bytes);
}

std::vector<std::string> compare_with_recording(const session_recording& recording,
                                                const std::filesystem::path& directory)
{
    std::vector<std::string> differences;
    // Without an end line the session never reached its digests, and there is nothing to compare.
    if (!recording.end_frame) return differences;
    for (const file_digest& recorded : recording.end_files) {
        file_digest now;
        try {
            now = digest_of(directory, recorded.name);
        } catch (const engine::device::file_error& error) {
            differences.push_back(recorded.name + ": " + error.what());
            continue;
        }
        // Presence is compared first, since size and hash mean something only when both files
        // exist. Two absent files count as equal.
        if (now.present != recorded.present)
            differences.push_back(recorded.name + (recorded.present ? " is missing" : " is there but was not"));
        else if (now.present && (now.size != recorded.size || now.hash != recorded.hash))
            differences.push_back(recorded.name + " differs (" + std::to_string(now.size) + " bytes, recorded " +
                                  std::to_string(recorded.size) + ")");
    }
    return differences;
}

} // namespace endfall

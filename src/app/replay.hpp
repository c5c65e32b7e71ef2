// Recorded sessions: `--record FILE` notes everything a session depends on (the build, the seed,
// the clock, the screen, the user files it started from, every frame's duration and every input
// event with its frame), and `--replay FILE` plays it back into a data directory of its own, then
// says whether the progress and the saved play-through came out byte for byte as recorded.
// The format is text, one item a line (docs/replays.md).
// DOES NOT record network answers: both modes run without the remote configuration.
#pragma once
#include "engine/device/system_info.hpp"
#include "engine/input/input.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace endfall {

// A recording that cannot be read: what() is "FILE:LINE: what is wrong".
struct replay_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The user files a session starts from and ends with, by their names in the data directory.
const std::vector<std::string>& recorded_user_files();

struct file_digest {
    std::string name;
    bool present = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0; // FNV-1a, 64 bits
};
file_digest digest_of(const std::filesystem::path& directory, const std::string& name);

struct session_recording {
    struct user_file {
        std::string name;
        std::string bytes;
    };
    struct frame_time {
        std::int64_t frame = 0; // from this frame on, frames last `delta`
        double delta = 0.0;
    };

    std::string version;
    std::uint64_t seed = 0;
    engine::device::local_date_time clock;
    std::vector<user_file> start_files;
    int width = 0, height = 0; // the drawable in pixels; 0 until the first frame
    std::vector<frame_time> frame_times;
    std::vector<engine::input::input_event> events;
    std::optional<std::int64_t> end_frame; // absent when the session never quit (a crash)
    std::vector<file_digest> end_files;

    // The duration of `frame`, from the last change at or before it; `fallback` before the first.
    double delta_at(std::int64_t frame, double fallback) const;
    // Where a played-back session stops: the recorded end, else a second of 60 fps frames past
    // the last event, so a crash after it happens again.
    std::int64_t last_frame() const;

    // Throws replay_error naming `origin` and the line.
    static session_recording parse(std::string_view text, const std::string& origin);
};

// Writes a recording as the session goes, so a session that crashes keeps everything up to the
// crash: the header and start files at once, each frame's lines as they happen, the end at quit.
class session_recorder {
public:
    // Throws engine::device::file_error when the file cannot be made.
    session_recorder(const std::filesystem::path& file, const std::filesystem::path& data_directory,
                     std::uint64_t seed);
    ~session_recorder();
    session_recorder(const session_recorder&) = delete;
    session_recorder& operator=(const session_recorder&) = delete;

    // The input layer's observer and the host's frame-time filter.
    void on_event(const engine::input::input_event& event);
    double on_frame(std::int64_t frame, double delta, glm::ivec2 screen);
    // After the quit saved: the end frame and the digests of the user files.
    void finish(std::int64_t frames);

private:
    void write(std::string_view text);
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::filesystem::path m_data_directory;
    std::optional<double> m_last_delta;
    bool m_size_written = false;
    bool m_write_failed = false;
};

// Reads `file`, whole; throws replay_error or engine::device::file_error.
session_recording read_recording(const std::filesystem::path& file);

// Puts the recording's start files into `directory`, which must hold none of the user files
// (a replay never overwrites a player's progress); throws replay_error otherwise.
void prepare_replay_directory(const session_recording& recording, const std::filesystem::path& directory);

// After a played-back session: one line per user file that differs from the recording (empty
// when everything matches, or when the recording has no end to compare with).
std::vector<std::string> compare_with_recording(const session_recording& recording,
                                                const std::filesystem::path& directory);

} // namespace endfall

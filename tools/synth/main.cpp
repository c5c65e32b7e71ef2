// synth: makes every sound and music file of the game, and lets a person review any of them.
//   synth list                              the resource paths it makes
//   synth render-all OUT [--report FILE]    every sound as OUT/<path>.ogg, with a table of measures
//   synth render PATH OUT.wav|OUT.ogg       one sound of the list, e.g. "sounds/story_buy"
//   synth to-wav IN.ogg OUT.wav             any sound file as WAV, to listen to
//   synth measure FILE...                   peak, loudness and loop seam of sound files
//   synth spectrogram FILE OUT.png          a picture of a sound file: spectrogram and envelope
// The scores of the music are read from --scores DIR (default: this folder's music/).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "synth/audio_io.hpp"
#include "synth/sounds.hpp"
#include "synth/spectrogram.hpp"

namespace fs = std::filesystem;

namespace {

std::string row(const std::string& name, const synth::measures& m, bool loop)
{
    char line[256];
    std::snprintf(
        line, sizeof line,
        "%-42s %6.2f s  peak %6.1f  rms %6.1f  loudest %6.1f  dc %6.1f  %s %7.2f  low/mid/high %3.0f/%3.0f/%3.0f %%",
        name.c_str(), m.seconds, m.peak_db, m.rms_db, m.loudest_db, m.dc_db, loop ? "seam" : "end ",
        loop ? m.seam : m.tail_db, 100 * m.low, 100 * m.mid, 100 * m.high);
    std::string out = line;
    if (loop) {
        std::snprintf(line, sizeof line, "  seam/p99 %.2f", m.seam_p99);
        out += line;
    }
    return out;
}

const synth::sound_def& find(const std::vector<synth::sound_def>& all, const std::string& path)
{
    for (const auto& s : all)
        if (s.path == path) return s;
    throw std::runtime_error("no sound " + path + " (see: synth list)");
}

void write(const synth::sound_def& s, const synth::buffer& b, const std::string& file)
{
    if (file.size() > 4 && file.substr(file.size() - 4) == ".wav")
        synth::write_wav(file, b, s.channels);
    else
        synth::write_ogg(file, b, s.channels, s.quality);
}

int render_all(const std::vector<synth::sound_def>& all, const fs::path& out, const std::string& report)
{
    std::vector<std::string> rows(all.size());
    std::atomic<size_t> next{0};
    std::mutex failure_lock;
    std::string failure;
    auto worker = [&] {
        for (size_t i; (i = next++) < all.size();) {
            try {
                const auto& s = all[i];
                const fs::path file = out / (s.path + ".ogg");
                fs::create_directories(file.parent_path());
                write(s, s.make(), file.string());
                // Judge what the game will play: the decoded file, not the buffer.
                rows[i] = row(s.path, synth::measure(synth::read_audio(file.string())), s.loop);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failure_lock);
                failure = all[i].path + ": " + e.what();
                next = all.size();
            }
        }
    };
    std::vector<std::thread> threads;
    const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    std::ostringstream table;
    table << "# " << all.size() << " sounds; dBFS; seam: last-to-first jump in typical sample steps; "
          << "end: dB of the last 5 ms; energy below 250 Hz / to 2.5 kHz / above\n";
    for (const auto& r : rows) table << r << '\n';
    if (!report.empty()) {
        std::ofstream(report) << table.str();
    } else {
        std::cout << table.str();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string scores = ENDFALL_SYNTH_SCORES, report;
    for (size_t i = 0; i + 1 < args.size();) {
        if (args[i] == "--scores" || args[i] == "--report") {
            (args[i] == "--scores" ? scores : report) = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
    try {
        const auto all = synth::catalogue(scores);
        const std::string command = args.empty() ? "" : args[0];
        if (command == "list" && args.size() == 1) {
            for (const auto& s : all) std::cout << s.path << '\n';
        } else if (command == "render-all" && args.size() == 2) {
            return render_all(all, args[1], report);
        } else if (command == "render" && args.size() == 3) {
            const auto& s = find(all, args[1]);
            const auto b = s.make();
            write(s, b, args[2]);
            std::cout << row(s.path, synth::measure(b), s.loop) << '\n';
        } else if (command == "to-wav" && args.size() == 3) {
            synth::write_wav(args[2], synth::read_audio(args[1]), 2);
        } else if (command == "spectrogram" && args.size() == 3) {
            synth::write_spectrogram(synth::read_audio(args[1]), args[2]);
        } else if (command == "measure" && args.size() >= 2) {
            for (size_t i = 1; i < args.size(); ++i)
                std::cout << row(args[i], synth::measure(synth::read_audio(args[i])), true) << '\n';
        } else {
            std::cerr << "usage: synth list | render-all OUT [--report FILE] | render PATH OUT.wav | "
                         "to-wav IN.ogg OUT.wav | measure FILE... | spectrogram FILE OUT.png   [--scores DIR]\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

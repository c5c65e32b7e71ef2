// Short clips made on the spot for the audio, sound and services tests: a sine tone as WAV or
// Ogg Vorbis, written under a temporary resources root that the fixture removes again.
#pragma once
#include "engine/device/log.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_clips {

// Makes test sounds in memory and gives tests a place to put them. Interleaved 16-bit sine samples
// at half of full scale are the common source; they are packed behind a hand-written WAV header or
// run through the Vorbis encoder, and both come back as a string of file bytes. A self-removing
// directory stores such bytes under a resources root. The log capture keeps its file in a
// directory of the same kind and reads it back on request.
inline std::vector<std::int16_t> tone(double seconds, int rate, int channels, double frequency = 440.0)
{
    // The fraction is cut off: 0.25 s at 22050 Hz is 5512.5 and gives 5512 frames.
    const auto frames = std::size_t(seconds * rate);
    std::vector<std::int16_t> samples(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate);
        for (int c = 0; c < channels; ++c)
            samples[i * std::size_t(channels) + std::size_t(c)] = std::int16_t(value * 32767);
    }
    return samples;
}

// Appends the lowest byte first, as WAV requires, whatever the machine's own byte order: 44100 is
// 0xAC44 and becomes 44 AC 00 00.
inline void put_u32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

inline void put_u16(std::string& out, std::uint16_t v)
{
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

// A 16-bit PCM WAV file.
inline std::string wav_bytes(double seconds, int rate = 22050, int channels = 1)
{
    const std::vector<std::int16_t> samples = tone(seconds, rate, channels);
    const auto data_size = std::uint32_t(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 5512 mono frames the data takes 11024 bytes and
    // the field holds 11060.
    put_u32(out, 36 + data_size);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, std::uint16_t(channels));
    put_u32(out, std::uint32_t(rate));
    // Bytes per second, then bytes per frame below. Both must agree with the rate, the channel
    // count and 2 bytes per sample: 22050 Hz mono gives 44100 and 2.
    put_u32(out, std::uint32_t(rate * channels * 2));
    put_u16(out, std::uint16_t(channels * 2));
    put_u16(out, 16);
    out += "data";
    put_u32(out, data_size);
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is written as FE
    // FF.
    for (std::int16_t s : samples) put_u16(out, std::uint16_t(s));
    return out;
}

// An Ogg Vorbis file made with libvorbisenc.
inline std::string ogg_bytes(double seconds, int rate = 44100, int channels = 2)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    ogg_packet header, header_comment, header_code;
    // A Vorbis stream has to begin with these three packets in this order; a decoder cannot read
    // audio without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // Flushing forces the headers out even though they do not fill a page, so that the audio
    // starts on a page of its own.
    while (ogg_stream_flush(&stream, &page)) {
        out.append(reinterpret_cast<char*>(page.header), std::size_t(page.header_len));
        out.append(reinterpret_cast<char*>(page.body), std::size_t(page.body_len));
    }
    const std::vector<std::int16_t> samples = tone(seconds, rate, channels);
    const std::size_t frames = samples.size() / std::size_t(channels);
    // Takes finished blocks through analysis and bitrate handling into packets, then writes out
    // the pages that are full. It has to run after each hand-over of samples and once more after
    // the end is marked.
    auto encode_ready_blocks = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    out.append(reinterpret_cast<char*>(page.header), std::size_t(page.header_len));
                    out.append(reinterpret_cast<char*>(page.body), std::size_t(page.body_len));
                }
            }
        }
    };
    for (std::size_t done = 0; done < frames;) {
        // The last piece may be shorter: 22050 frames go in as 21 pieces of 1024 and one of 546.
        const std::size_t n = std::min<std::size_t>(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        // The encoder wants one array per channel with values from -1 to 1, so the interleaved
        // samples are pulled apart and scaled.
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = float(samples[(done + i) * std::size_t(channels) + std::size_t(c)]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(n));
        done += n;
        encode_ready_blocks();
    }
    // Zero samples tells the encoder that the input has ended. Without this the final blocks would
    // stay inside it and the last packet would not be marked as the end of the stream.
    vorbis_analysis_wrote(&dsp, 0);
    encode_ready_blocks();
    // Paging so far gave out full pages only; this writes the partly filled rest.
    while (ogg_stream_flush(&stream, &page)) {
        out.append(reinterpret_cast<char*>(page.header), std::size_t(page.header_len));
        out.append(reinterpret_cast<char*>(page.body), std::size_t(page.body_len));
    }
    // Cleared in reverse order of setup, since the block refers to the encoder state and that
    // state to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A fresh directory under the system's temporary directory, removed when the object goes.
class temporary_directory {
public:
    temporary_directory()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // path is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "endfall-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~temporary_directory()
    {
        // A destructor must not throw, so the form that reports through an error code is used and
        // a failed removal is passed over.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    temporary_directory(const temporary_directory&) = delete;
    temporary_directory& operator=(const temporary_directory&) = delete;
    const std::filesystem::path& path() const { return m_path; }

    // Writes `bytes` at `relative` (directories made as needed).
    void write(const std::string& relative, const std::string& bytes) const
    {
        // `relative` must not begin with a slash: joining an absolute path drops the temporary
        // root.
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes can be read as soon
        // as this returns. Binary mode keeps them unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_path;
};

// Everything the engine log writes while the object lives.
class captured_log {
public:
    captured_log() : m_file(m_directory.path() / "log.txt") { engine::log::open_file(m_file.c_str()); }
    // Closes the log before the members go, so the file is no longer in use when its directory is
    // removed.
    ~captured_log() { engine::log::close_file(); }
    std::string text() const
    {
        std::ifstream in(m_file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t count(const std::string& needle) const
    {
        const std::string all = text();
        std::size_t n = 0;
        // The search moves on by one character after a hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++n;
        return n;
    }

private:
    // Must stay declared before the file path, which is built from it in the constructor.
    temporary_directory m_directory;
    std::filesystem::path m_file;
};

} // namespace test_clips

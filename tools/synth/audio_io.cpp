// Vorbis and WAV writing and reading, and the measures.
#include "synth/audio_io.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace synth {
namespace {

// Lets file_ptr close the file on every way out, exceptions included. The result of fclose is
// dropped, so a writer that must notice a failed write flushes first.
struct file_closer {
    void operator()(std::FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// An Ogg page is held as two separate pieces, header and body. A short write of either throws,
// which write_ogg() turns into an error naming the path.
void write_page(std::FILE* f, const ogg_page& page)
{
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) != static_cast<size_t>(page.body_len))
        throw std::runtime_error("write failed");
}

// An amplitude of 0.1 gives -20 dB. Values up to 1e-6 give the floor of -120, which also keeps
// zero away from the logarithm.
float to_db(double linear)
{
    return linear > 1e-6 ? static_cast<float>(20 * std::log10(linear)) : -120.f;
}

} // namespace

// Feeds the samples to libvorbis in chunks, collects its packets into Ogg pages and writes those.
// The library's objects are cleared by hand, so an error inside the loop is caught, the cleanup
// runs, and only then is it thrown again.
void write_ogg(const std::string& path, const buffer& b, int channels, float quality)
{
    file_ptr f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        // This exit comes before the shared cleanup at the end, so it clears the one object set up
        // so far.
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder refused the settings for " + path);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "endfall synth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x454e4446); // fixed serial: reproducible files
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // The three header packets go in before any audio, and the flush below puts them on pages of
    // their own, as Vorbis in Ogg requires.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    bool ok = true;
    try {
        while (ogg_stream_flush(&os, &page)) write_page(f.get(), page);
        const int total = b.frames();
        int done = 0;
        bool eos = false;
        while (!eos) {
            // For 10000 frames the chunks are 4096, 4096, 1808 and then 0, which marks the end. An
            // empty buffer goes straight to that last case.
            const int chunk = std::min(4096, total - done);
            if (chunk > 0) {
                float** in = vorbis_analysis_buffer(&vd, chunk);
                for (int i = 0; i < chunk; ++i) {
                    const float l = std::clamp(b.l[done + i], -1.f, 1.f), r = std::clamp(b.r[done + i], -1.f, 1.f);
                    if (channels == 1)
                        in[0][i] = (l + r) * 0.5f;
                    else {
                        in[0][i] = l;
                        in[1][i] = r;
                    }
                }
                vorbis_analysis_wrote(&vd, chunk);
                done += chunk;
            } else {
                // A count of zero tells the encoder that the input is over, so it can finish the
                // remaining blocks and mark the last packet.
                vorbis_analysis_wrote(&vd, 0);
            }
            // One chunk can yield no block or several, so each stage is drained: blocks to
            // packets, packets to pages. A page appears only once enough data has gathered or the
            // stream ends.
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                    ogg_stream_packetin(&os, &packet);
                    while (ogg_stream_pageout(&os, &page)) {
                        write_page(f.get(), page);
                        if (ogg_page_eos(&page)) eos = true;
                    }
                }
            }
            // If the input is over and no page carried the end mark, what is left is flushed and
            // the loop is ended here, so it cannot run forever.
            if (chunk <= 0 && !eos) {
                while (ogg_stream_flush(&os, &page)) write_page(f.get(), page);
                eos = true;
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }
    // The info object goes last because the encoder state cleared before it refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Flushing here brings out errors still hidden in the stdio buffer, which closing would drop.
    if (!ok || std::fflush(f.get()) != 0) throw std::runtime_error("cannot write " + path);
}

void write_wav(const std::string& path, const buffer& b, int channels)
{
    std::vector<std::int16_t> pcm;
    pcm.reserve(static_cast<size_t>(b.frames()) * channels);
    // Clamps first, because a sample above 1 would not fit in 16 bits. The scale is symmetric: 1
    // becomes 32767 and -1 becomes -32767.
    auto q = [](float x) { return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767)); };
    for (int i = 0; i < b.frames(); ++i) {
        if (channels == 1)
            pcm.push_back(q((b.l[i] + b.r[i]) * 0.5f));
        else {
            pcm.push_back(q(b.l[i]));
            pcm.push_back(q(b.r[i]));
        }
    }
    const std::uint32_t data = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // Numbers go out in the machine's own byte order, which matches WAV on little-endian machines.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(rate);
    // Bytes per second, then bytes per frame, both at two bytes a sample: a stereo frame takes 4.
    u32(rate * 2 * static_cast<std::uint32_t>(channels));
    u16(static_cast<std::uint16_t>(2 * channels));
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(pcm.data()), data);
    if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

// A file that cannot be opened leaves `bytes` empty, so it is reported by the header check as not
// being a WAV file.
buffer read_wav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Copies the bytes because an offset in the file need not be aligned for a direct read.
    auto u32 = [&](size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        std::uint16_t v;
        std::memcpy(&v, &bytes[at], 2);
        return v;
    };
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(&bytes[8], "WAVE", 4))
        throw std::runtime_error(path + " is not a WAV file");
    int channels = 0, bits = 0;
    // Walks the chunks after the 12-byte RIFF header; each has a 4-byte name and a 4-byte size.
    // Unknown chunks are stepped over.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        // A chunk that claims more bytes than the file has ends the walk, which leads to the "no
        // audio data" error.
        if (at + 8 + size > bytes.size()) break;
        if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
            channels = u16(at + 10);
            bits = u16(at + 22);
        } else if (!std::memcmp(&bytes[at], "data", 4)) {
            // Also catches a data chunk that comes before the format chunk, since `bits` is then
            // still 0.
            if (bits != 16 || channels < 1 || channels > 2)
                throw std::runtime_error(path + ": only 16-bit mono or stereo");
            // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
            const size_t frames = size / (2 * static_cast<size_t>(channels));
            buffer b(static_cast<int>(frames));
            for (size_t i = 0; i < frames; ++i) {
                // Divides by 32768 so that -32768 maps to exactly -1. write_wav() scales by 32767,
                // so a full-scale 1 comes back as about 0.99997.
                const float l = static_cast<std::int16_t>(u16(at + 8 + (i * channels) * 2)) / 32768.f;
                const float r = channels == 2 ? static_cast<std::int16_t>(u16(at + 8 + (i * 2 + 1) * 2)) / 32768.f : l;
                b.l[i] = l;
                b.r[i] = r;
            }
            return b;
        }
        // Chunks are padded to an even length: one of size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no audio data");
}

buffer read_ogg(const std::string& path)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error(path + " is not an Ogg Vorbis file");
    const int channels = ov_info(&vf, -1)->channels;
    buffer b;
    // The total can be a negative error code, which would become a huge size, so it is held at 0.
    // It only reserves memory; the loop decides the real length.
    b.l.reserve(static_cast<size_t>(std::max<ogg_int64_t>(0, ov_pcm_total(&vf, -1))));
    b.r.reserve(b.l.capacity());
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Points `pcm` at the decoder's own arrays, one per channel, which hold good only until
        // the next call, so the samples are copied out. The result counts frames, with 0 at the
        // end of the stream.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&vf);
            throw std::runtime_error(path + ": damaged stream");
        }
        for (long i = 0; i < n; ++i) {
            b.l.push_back(pcm[0][i]);
            b.r.push_back(channels > 1 ? pcm[1][i] : pcm[0][i]);
        }
    }
    ov_clear(&vf);
    return b;
}

} // namespace

// Chooses the reader by the text after the last dot, and case matters: ".WAV" is refused. Both
// readers return two channels, with mono copied to each.
buffer read_audio(const std::string& path)
{
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    if (ext == ".wav") return read_wav(path);
    if (ext == ".ogg") return read_ogg(path);
    throw std::runtime_error(path + ": expected .ogg or .wav");
}

measures measure(const buffer& b)
{
    measures m;
    const int n = b.frames();
    m.seconds = static_cast<float>(n) / rate;
    // Differences between neighbours need two samples, and n - 1 is a divisor below, so a shorter
    // buffer gets only its length.
    if (n < 2) return m;
    double sum = 0, steps = 0, mean = 0;
    float peak = 0;
    for (int i = 0; i < n; ++i) {
        peak = std::max({peak, std::fabs(b.l[i]), std::fabs(b.r[i])});
        sum += b.l[i] * b.l[i] + b.r[i] * b.r[i];
        mean += b.l[i] + b.r[i];
        if (i) steps += std::fabs(b.l[i] - b.l[i - 1]) + std::fabs(b.r[i] - b.r[i - 1]);
    }
    m.peak_db = to_db(peak);
    m.rms_db = to_db(std::sqrt(sum / (2.0 * n)));
    m.dc_db = to_db(std::fabs(mean / (2.0 * n)));
    // The filters carry state from sample to sample, so they start fresh for each buffer and must
    // see the samples in order.
    svf below(svf::low), above(svf::high);
    double low = 0, high = 0, all = 0;
    for (int i = 0; i < n; ++i) {
        const float x = (b.l[i] + b.r[i]) * 0.5f;
        const float lo = below.next(x, 250), hi = above.next(x, 2500);
        low += lo * lo;
        high += hi * hi;
        all += x * x;
    }
    // A silent mix would divide by zero, so the shares keep their initial values. That includes
    // stereo whose sides cancel, such as 0.5 against -0.5.
    if (all > 0) {
        // Shares of the mix's energy. A filter can give out more than its share, hence the limits;
        // the middle is what remains, so 0.5 low and 0.2 high leave 0.3.
        m.low = static_cast<float>(std::min(1.0, low / all));
        m.high = static_cast<float>(std::min(1.0, high / all));
        m.mid = std::max(0.f, 1 - m.low - m.high);
    }
    const int window = std::min(n, samples(0.4));
    double w = 0, loudest = 0;
    // Keeps a running sum by adding the newest frame and taking away the one that left the window,
    // so the cost does not grow with the window. Only full windows compete for the maximum.
    for (int i = 0; i < n; ++i) {
        w += b.l[i] * b.l[i] + b.r[i] * b.r[i];
        if (i >= window) w -= b.l[i - window] * b.l[i - window] + b.r[i - window] * b.r[i - window];
        if (i >= window - 1) loudest = std::max(loudest, w);
    }
    m.loudest_db = to_db(std::sqrt(std::max(0.0, loudest) / (2.0 * window)));
    const double typical = steps / (2.0 * (n - 1));
    // The step heard when the end runs back into the start, as in a loop. Against a typical step
    // of 0.05, a jump of 0.2 gives a seam of 4.
    const double jump = (std::fabs(b.l[0] - b.l[n - 1]) + std::fabs(b.r[0] - b.r[n - 1])) / 2;
    m.seam = typical > 0 ? static_cast<float>(jump / typical) : 0.f;
    std::vector<float> all_steps;
    all_steps.reserve(static_cast<size_t>(n - 1));
    for (int i = 1; i < n; ++i)
        all_steps.push_back((std::fabs(b.l[i] - b.l[i - 1]) + std::fabs(b.r[i] - b.r[i - 1])) / 2);
    // With 1000 steps this is index 990, and the index stays below the size even for a single
    // step. nth_element puts only that element in its sorted place, which is cheaper than sorting;
    // the rest is left in no useful order.
    auto p99 = all_steps.begin() + static_cast<long>(all_steps.size() * 99 / 100);
    std::nth_element(all_steps.begin(), p99, all_steps.end());
    m.seam_p99 = *p99 > 0 ? static_cast<float>(jump / *p99) : 0.f;
    // Five milliseconds at each end, but at most half the buffer, so head and tail never share a
    // frame.
    const int edge = std::min(n / 2, samples(0.005));
    double head = 0, tail = 0;
    for (int i = 0; i < edge; ++i) {
        head += b.l[i] * b.l[i] + b.r[i] * b.r[i];
        tail += b.l[n - 1 - i] * b.l[n - 1 - i] + b.r[n - 1 - i] * b.r[n - 1 - i];
    }
    m.head_db = to_db(std::sqrt(head / (2.0 * std::max(1, edge))));
    m.tail_db = to_db(std::sqrt(tail / (2.0 * std::max(1, edge))));
    return m;
}

} // namespace synth

// Decoding of Ogg Vorbis and WAV clips, conversion to the output format, and the clip cache.
#include "engine/audio/clip.hpp"

#include "engine/audio/audio.hpp"
#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <csignal>
#include <future>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace engine::audio {
namespace {

// Decodes Ogg Vorbis and WAV bytes to 16-bit samples in the output format and caches the results
// by path. load_clip decodes a whole clip, load_stream keeps Ogg data encoded along with its
// duration, load_effect chooses between the two by backend, and preload_clip decodes on a worker
// thread. They share one cache behind a mutex, which is released while decoding and taken again to
// enter the result. Failures are remembered too, so a bad path isn't decoded again until
// clear_clip_cache.
constexpr std::size_t max_output_samples = std::size_t(max_clip_seconds * output_rate) * output_channels;
// Clips below this many decoded bytes (about six seconds) stay cached for the whole run.
constexpr std::size_t keep_bytes = 1u << 20;

// Interleaved 16-bit samples of any rate and channel count to the output format: mono is doubled,
// more than two channels keep the first two, and the rate is changed by linear interpolation
// (good enough for synthesised effects; clips made at 44.1 kHz are copied untouched).
std::vector<std::int16_t> convert(const std::vector<std::int16_t>& input, int channels, int rate)
{
    // Integer division drops an incomplete last frame. channels must be at least 1, which
    // check_format ensures for the decoders.
    const std::size_t in_frames = input.size() / std::size_t(channels);
    auto sample = [&](std::size_t frame, int channel) {
        // Capping the channel makes mono answer with its only sample for both output channels.
        return input[frame * std::size_t(channels) + std::size_t(std::min(channel, channels - 1))];
    };
    std::vector<std::int16_t> output;
    if (rate == output_rate) {
        output.resize(in_frames * output_channels);
        for (std::size_t f = 0; f < in_frames; ++f)
            for (int c = 0; c < output_channels; ++c) output[f * output_channels + std::size_t(c)] = sample(f, c);
        return output;
    }
    // Without this, in_frames - 1 below would wrap to a huge index.
    if (in_frames == 0) return output;
    // From 22050 Hz to 44100 Hz, 1000 frames become 2000 and step is 0.5; output frame 3 then sits
    // at 1.5, halfway between input frames 1 and 2.
    const auto out_frames = std::size_t(double(in_frames) * output_rate / rate);
    output.resize(out_frames * output_channels);
    const double step = double(rate) / output_rate;
    for (std::size_t f = 0; f < out_frames; ++f) {
        const double at = double(f) * step;
        const auto left = std::min(std::size_t(at), in_frames - 1);
        // Past the last input frame both neighbours are that frame, so the end holds its value
        // instead of reading beyond the buffer.
        const std::size_t right = std::min(left + 1, in_frames - 1);
        const double t = at - double(left);
        // The weights are t and 1 - t with t below 1, so the mix lies between two 16-bit samples
        // and fits the cast.
        for (int c = 0; c < output_channels; ++c)
            output[f * output_channels + std::size_t(c)] =
                std::int16_t(std::lround(sample(left, c) * (1 - t) + sample(right, c) * t));
    }
    return output;
}

// Must run before anything divides by channels or rate, as check_length and convert do.
void check_format(const std::string& name, int channels, long rate)
{
    if (channels < 1 || channels > 8) throw clip_error(name + ": " + std::to_string(channels) + " channels");
    if (rate < 1000 || rate > 384000) throw clip_error(name + ": sample rate " + std::to_string(rate) + " Hz");
}

void check_length(const std::string& name, std::size_t samples, int channels, long rate)
{
    // samples counts every channel: 88200 samples in stereo at 44100 Hz make one second.
    if (double(samples) / channels / double(rate) > max_clip_seconds)
        throw clip_error(name + ": longer than " + std::to_string(int(max_clip_seconds)) + " seconds");
}

// The data source given to vorbisfile. It doesn't own the bytes, and at stays between 0 and their
// size, so the subtraction in read_memory can't wrap.
struct memory_reader {
    std::string_view bytes;
    std::size_t at = 0;
};

std::size_t read_memory(void* destination, std::size_t size, std::size_t count, void* source)
{
    auto& reader = *static_cast<memory_reader*>(source);
    const std::size_t wanted = size * count;
    // At the end of the bytes this is 0, which vorbisfile takes as the end of the data.
    const std::size_t n = std::min(wanted, reader.bytes.size() - reader.at);
    std::memcpy(destination, reader.bytes.data() + reader.at, n);
    reader.at += n;
    // Counts items, as fread does, not bytes.
    return size ? n / size : 0;
}

int seek_memory(void* source, ogg_int64_t offset, int whence)
{
    auto& reader = *static_cast<memory_reader*>(source);
    const auto size = ogg_int64_t(reader.bytes.size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(reader.at) : size;
    const ogg_int64_t to = base + offset;
    // A target equal to size is allowed, because seeking to the end and asking for the position is
    // how the length is found. A refused seek leaves the position alone.
    if (to < 0 || to > size) return -1;
    reader.at = std::size_t(to);
    return 0;
}

long tell_memory(void* source)
{
    return long(static_cast<memory_reader*>(source)->at);
}

} // namespace

clip::clip(std::string name, std::vector<std::int16_t> samples) : m_name(std::move(name)), m_samples(std::move(samples))
{
    // Keeps whole output frames only: five stereo samples become four.
    m_samples.resize(m_samples.size() - m_samples.size() % output_channels);
}

// m_samples stays empty here, so the length can't be worked out from it and the caller must supply
// it; load_stream takes it from ogg_duration.
clip::clip(std::string name, std::string encoded, double seconds)
    : m_name(std::move(name)), m_encoded(std::move(encoded)), m_seconds(seconds)
{
}

double ogg_duration(const std::string& name, std::string_view bytes)
{
    memory_reader reader{bytes};
    OggVorbis_File file;
    // Seekable, so vorbisfile finds the length from the last page instead of decoding up to it.
    const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        throw clip_error(name + ": not an Ogg Vorbis stream");
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    // Copied out because info points into file, which is cleared before the checks. Those can then
    // throw without leaking the decoder.
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    ov_clear(&file);
    check_format(name, channels, rate);
    // Also catches the negative code ov_pcm_total returns when the length can't be told.
    if (frames <= 0) throw clip_error(name + ": no samples");
    const double seconds = double(frames) / double(rate);
    if (seconds > max_clip_seconds)
        throw clip_error(name + ": longer than " + std::to_string(int(max_clip_seconds)) + " seconds");
    return seconds;
}

clip_ptr decode_ogg(std::string name, std::string_view bytes)
{
    memory_reader reader{bytes};
    OggVorbis_File file;
    // Read as a stream, without seeking: a file cut short still plays up to the cut.
    const ov_callbacks callbacks{read_memory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        throw clip_error(name + ": not an Ogg Vorbis stream");
    std::vector<std::int16_t> samples;
    int channels = 0;
    long rate = 0;
    // From here the decoder is open, so each throw has to pass through the catch that clears it.
    try {
        const vorbis_info* info = ov_info(&file, -1);
        if (!info) throw clip_error(name + ": no stream information");
        channels = info->channels;
        rate = info->rate;
        check_format(name, channels, rate);
        char buffer[8192];
        int section = 0;
        for (;;) {
            // Asks for signed 16-bit samples in the machine's byte order, ready to be copied
            // straight into the vector.
            const long got = ov_read(&file, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (got == 0) break;
            if (got == OV_HOLE) continue; // a gap in the stream: keep what follows
            if (got < 0) throw clip_error(name + ": damaged Ogg Vorbis data");
            // Chained streams may change format midway; we only play the first.
            const vorbis_info* now = ov_info(&file, -1);
            if (!now || now->channels != channels || now->rate != rate) break;
            const std::size_t before = samples.size();
            // got is in bytes: 4096 bytes add 2048 samples.
            samples.resize(before + std::size_t(got) / 2);
            std::memcpy(samples.data() + before, buffer, std::size_t(got) & ~std::size_t(1));
            // Checked after each block, so an overlong stream is given up soon after the limit
            // instead of being decoded to its end.
            check_length(name, samples.size(), channels, rate);
        }
    } catch (...) {
        ov_clear(&file);
        throw;
    }
    ov_clear(&file);
    samples.resize(samples.size() - samples.size() % std::size_t(channels));
    return std::make_shared<const clip>(name, convert(samples, channels, int(rate)));
}

clip_ptr decode_wav(std::string name, std::string_view bytes)
{
    // The stream only refers to bytes, and SDL takes the size as an int, hence the cap.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    if (!stream) throw clip_error(name + ": " + SDL_GetError());
    SDL_AudioSpec wav_format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close the stream itself, on failure as well, so it isn't freed here.
    if (!SDL_LoadWAV_RW(stream, 1, &wav_format, &data, &length))
        throw clip_error(name + ": not a readable WAV file (" + SDL_GetError() + ")");
    std::vector<std::int16_t> samples;
    // SDL owns data, which has to be released with SDL_FreeWAV on both the failing and the normal
    // path.
    try {
        check_format(name, wav_format.channels, wav_format.freq);
        // Bring any sample format SDL reads to 16-bit at the file's own rate first.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_S16SYS,
                              wav_format.channels, wav_format.freq) < 0)
            throw clip_error(name + ": unsupported WAV sample format");
        const std::size_t bytes_per_frame = std::size_t(SDL_AUDIO_BITSIZE(wav_format.format) / 8) * wav_format.channels;
        // Drops a partial last frame: with 4 bytes per frame, 4099 bytes become 4096.
        length -= Uint32(length % bytes_per_frame);
        check_length(name, length / (SDL_AUDIO_BITSIZE(wav_format.format) / 8), wav_format.channels, wav_format.freq);
        // SDL converts in place, so the buffer must also hold the largest intermediate size; going
        // from 8 to 16 bits, for example, doubles the data.
        std::vector<Uint8> buffer(std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)));
        std::memcpy(buffer.data(), data, length);
        cvt.buf = buffer.data();
        cvt.len = int(length);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) throw clip_error(name + ": WAV conversion failed");
        // With no conversion needed the bytes are already in the wanted format, and length is
        // still their size.
        const std::size_t converted = cvt.needed ? std::size_t(cvt.len_cvt) : length;
        samples.resize(converted / sizeof(std::int16_t));
        std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    } catch (...) {
        SDL_FreeWAV(data);
        throw;
    }
    SDL_FreeWAV(data);
    const int channels = wav_format.channels;
    samples.resize(samples.size() - samples.size() % std::size_t(channels));
    auto result = convert(samples, channels, wav_format.freq);
    // A second limit, this time on the size after the change of rate and channels.
    if (result.size() > max_output_samples) throw clip_error(name + ": too long");
    return std::make_shared<const clip>(name, std::move(result));
}

namespace {

// Shared by the main thread and the preload workers; decoding itself runs outside the lock.
struct clip_cache {
    std::mutex mutex;
    // Owns its clips until clear_clip_cache: short clips, preloaded ones of any length, and
    // encoded streams under their prefixed key.
    std::unordered_map<std::string, clip_ptr> kept;
    // Long clips, owned by their users: once the last one lets go, the samples are freed and the
    // next load decodes again.
    std::unordered_map<std::string, std::weak_ptr<const clip>> held;
    std::unordered_set<std::string> failed;
    std::unordered_map<std::string, std::shared_future<clip_ptr>> pending; // preloads in flight
    std::vector<std::thread> workers;

    // Destroying a thread that is still joinable ends the program, and the workers use this cache
    // until they finish.
    ~clip_cache() { join(); }

    void join()
    {
        std::vector<std::thread> done;
        {
            std::lock_guard lock(mutex);
            // The threads are moved out under the lock but joined without it. A worker needs the
            // mutex to enter its result, so joining while holding it would deadlock.
            done.swap(workers);
        }
        for (std::thread& t : done) t.join();
    }
};

clip_cache& cache()
{
    static clip_cache s_cache;
    return s_cache;
}

// The clip at `key` from the resources, or none with a warning.
clip_ptr decode_resource(const std::string& key)
{
    // Errors become a null clip here, so on a preload worker they don't escape the thread
    // function, which would end the program.
    try {
        const std::filesystem::path file = res::locate(key, {".ogg", ".wav"});
        const std::string bytes = res::read(key, {".ogg", ".wav"});
        return file.extension() == ".ogg" ? decode_ogg(key, bytes) : decode_wav(key, bytes);
    } catch (const std::exception& error) {
        log::warning(std::string("audio: ") + error.what());
        return nullptr;
    }
}

// What the cache has for `key` (with the lock held): found is false when it must be decoded.
struct lookup {
    bool found = false;
    clip_ptr clip;
    std::shared_future<clip_ptr> pending;
};

lookup find(clip_cache& c, const std::string& key)
{
    if (auto it = c.kept.find(key); it != c.kept.end()) return {true, it->second, {}};
    if (auto it = c.held.find(key); it != c.held.end()) {
        if (clip_ptr alive = it->second.lock()) return {true, alive, {}};
        // The expired entry has to go, because the emplace in load_clip wouldn't replace it.
        c.held.erase(it);
    }
    // Found with no clip means a known failure, so callers don't try again.
    if (c.failed.contains(key)) return {true, nullptr, {}};
    if (auto it = c.pending.find(key); it != c.pending.end()) return {true, nullptr, it->second};
    return {};
}

} // namespace

clip_ptr load_clip(std::string_view path)
{
    clip_cache& c = cache();
    const std::string key(path);
    std::shared_future<clip_ptr> pending;
    {
        std::lock_guard lock(c.mutex);
        lookup l = find(c, key);
        if (l.found && !l.pending.valid()) return l.clip;
        // Copied out so that the wait happens with the mutex released; the worker needs it before
        // it can set the value.
        pending = l.pending;
    }
    if (pending.valid()) return pending.get(); // a preload is decoding it: wait for that one
    clip_ptr result = decode_resource(key);
    std::lock_guard lock(c.mutex);
    // At 44.1 kHz stereo a second takes 176,400 bytes. Five seconds (882,000) fall below
    // keep_bytes and are kept, while seven (1,234,800) are held weakly. If another thread has
    // entered the key meanwhile, emplace leaves that entry in place.
    if (!result)
        c.failed.insert(key);
    else if (result->samples().size() * sizeof(std::int16_t) < keep_bytes)
        c.kept.emplace(key, result);
    else
        c.held.emplace(key, result);
    return result;
}

clip_ptr load_stream(std::string_view path)
{
    const std::string key(path);
    std::filesystem::path file;
    try {
        file = res::locate(key, {".ogg", ".wav"});
    } catch (const std::exception&) {
        return load_clip(path); // missing: load_clip warns once and remembers
    }
    // Only Ogg data can stay encoded here; a WAV is decoded whole.
    if (file.extension() != ".ogg") return load_clip(path);
    clip_cache& c = cache();
    // The prefix keeps the encoded form apart from the decoded clip, as one path may be cached in
    // both.
    const std::string stream_key = "stream:" + key;
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.kept.find(stream_key); it != c.kept.end()) return it->second;
        if (c.failed.contains(stream_key)) return nullptr;
    }
    clip_ptr result;
    try {
        std::string bytes = res::read(key, {".ogg"});
        // Must come before the move below, because ogg_duration reads through a view of bytes.
        const double seconds = ogg_duration(key, bytes);
        result = std::make_shared<const clip>(key, std::move(bytes), seconds);
    } catch (const std::exception& error) {
        log::warning(std::string("audio: ") + error.what());
    }
    std::lock_guard lock(c.mutex);
    if (result)
        c.kept.emplace(stream_key, result);
    else
        c.failed.insert(stream_key);
    return result;
}

clip_ptr load_effect(std::string_view path)
{
    // The null backend produces no sound, so an Ogg clip's duration is enough and decoding is
    // skipped.
    return current() == backend_kind::null ? load_stream(path) : load_clip(path);
}

void preload_clip(std::string_view path)
{
    clip_cache& c = cache();
    const std::string key(path);
    // Held to the end of the function, so checking the key and entering it as pending are one step
    // and two calls can't start two workers for it.
    std::lock_guard lock(c.mutex);
    if (auto it = c.held.find(key); it != c.held.end()) {
        if (clip_ptr alive = it->second.lock()) {
            c.kept.emplace(key, alive); // already decoded: just keep it from now on
            c.held.erase(it);
            return;
        }
    }
    // Covers a preload in flight and a remembered failure as well as a cached clip.
    if (find(c, key).found) return;
    auto promise = std::make_shared<std::promise<clip_ptr>>();
    c.pending.emplace(key, promise->get_future().share());
    // The worker blocks every signal: quitting on SIGINT/SIGTERM stays the game thread's business.
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits the mask of its creator, so it is set before the worker starts and
    // restored right after.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    c.workers.emplace_back([&c, key, promise] {
        clip_ptr result = decode_resource(key);
        {
            // Entering the result and removing the pending entry under one lock means a lookup
            // sees one or the other, never a gap that would start a second decode.
            std::lock_guard worker_lock(c.mutex);
            if (result)
                c.kept.emplace(key, result);
            else
                c.failed.insert(key);
            c.pending.erase(key);
        }
        // Waiting callers hold their own copy of the future, so erasing the pending entry first
        // doesn't cut them off.
        promise->set_value(result);
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void wait_for_preloads()
{
    cache().join();
}

void clear_clip_cache()
{
    clip_cache& c = cache();
    // Joined before clearing, or a late worker would refill the emptied maps, and before locking,
    // since workers need the mutex. Clips still in use live on through their own pointers.
    c.join();
    std::lock_guard lock(c.mutex);
    c.kept.clear();
    c.held.clear();
    c.failed.clear();
}

} // namespace engine::audio

// The synthesiser's building blocks: a seeded noise source, oscillators, envelopes, filters,
// delay and reverb, all on float samples at one fixed rate. DOES NOT know any sound or file.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int rate = 44100;
constexpr float pi = 3.14159265358979f;
constexpr float two_pi = 2 * pi;

inline int samples(double seconds)
{
    return static_cast<int>(seconds * rate + 0.5);
}
inline float note_hz(float midi)
{
    return 440.f * std::pow(2.f, (midi - 69.f) / 12.f);
}
inline float db(float decibels)
{
    return std::pow(10.f, decibels / 20.f);
}

// A stereo buffer; every sound is made in one.
struct buffer {
    std::vector<float> l, r;
    explicit buffer(int frames = 0) : l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames)) {}
    int frames() const { return static_cast<int>(l.size()); }
    void resize(int frames)
    {
        l.resize(static_cast<size_t>(frames));
        r.resize(static_cast<size_t>(frames));
    }
    // Adds a mono signal at `start` with equal-power panning (-1 left .. 1 right), growing as needed.
    void add(int start, const std::vector<float>& mono, float gain = 1, float pan = 0);
    void add(int start, const buffer& other, float gain = 1);
    void scale(float gain);
    float peak() const;
};

// Deterministic noise: the same seed gives the same sound on every machine.
class rng {
public:
    explicit rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); } // [0, 1)
    float bipolar() { return uniform() * 2 - 1; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t m_state;
};

// Pink-ish noise (Paul Kellet's economy filter over white noise).
class pink_noise {
public:
    explicit pink_noise(std::uint64_t seed) : m_rng(seed) {}
    float next();

private:
    rng m_rng;
    float m_b0 = 0, m_b1 = 0, m_b2 = 0;
};

// Brown noise: integrated white noise, gently leaking back to zero.
class brown_noise {
public:
    explicit brown_noise(std::uint64_t seed) : m_rng(seed) {}
    float next()
    {
        m_y = 0.997f * m_y + 0.06f * m_rng.bipolar();
        return m_y * 3.f;
    }

private:
    rng m_rng;
    float m_y = 0;
};

enum class wave { sine, saw, square, triangle };

// A band-limited oscillator (polyBLEP edges) whose frequency may change every sample.
class oscillator {
public:
    explicit oscillator(wave w, float phase = 0) : m_wave(w), m_phase(phase) {}
    float next(float hz);

private:
    wave m_wave;
    float m_phase;
    float m_tri = 0;
};

// Attack, decay, sustain level, release; the gate closes at `hold` seconds after the start.
struct adsr {
    float attack = 0.01f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
    float at(float t, float hold) const;
    float length(float hold) const { return hold + release; }
};

// Exponential decay envelope with a short linear attack.
inline float hit(float t, float attack, float decay)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Topology-preserving state variable filter (stable under fast cutoff sweeps).
class svf {
public:
    enum kind { low, band, high, notch };
    explicit svf(kind k) : m_kind(k) {}
    float next(float x, float cutoff_hz, float q = 0.707f);

private:
    kind m_kind;
    float m_s1 = 0, m_s2 = 0;
};

// One-pole low-pass for smoothing and gentle darkening.
class one_pole {
public:
    float next(float x, float cutoff_hz);

private:
    float m_y = 0;
};

// Stereo feedback delay with ping-pong and a darkened echo.
void echo(buffer& b, float seconds, float feedback, float mix, float tone_hz = 3000);

// Freeverb-style room (parallel combs into series all-passes), mixed in at `wet`.
void reverb(buffer& b, float room, float damp, float wet, float width = 1);

// Soft saturation towards +-1.
inline float soft_clip(float x)
{
    return std::tanh(x);
}

// Removes any DC offset and rumble below ~20 Hz (brown noise and saturated drums leave some).
void dc_block(buffer& b);

// Scales the buffer so that its peak is `target` (linear).
void normalise(buffer& b, float target);

// Short fades in and out (seconds) so that no sound starts or stops with a click.
void fade_edges(buffer& b, float in, float out);

} // namespace synth

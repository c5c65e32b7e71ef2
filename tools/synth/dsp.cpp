// The synthesiser's building blocks.
#include "synth/dsp.hpp"

#include <algorithm>
#include <array>

namespace synth {

// A negative start drops the whole signal rather than trimming it. At pan 0 both gains are
// cos(pi/4) * 1.414 = 1, so a centred signal keeps its level; hard to one side it is 1.414 times
// louder there and gone from the other.
void buffer::add(int start, const std::vector<float>& mono, float gain, float pan)
{
    if (start < 0) return;
    const int need = start + static_cast<int>(mono.size());
    if (need > frames()) resize(need);
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1) * pi / 4;
    const float gl = std::cos(angle) * gain * 1.41421356f, gr = std::sin(angle) * gain * 1.41421356f;
    for (size_t i = 0; i < mono.size(); ++i) {
        l[start + i] += mono[i] * gl;
        r[start + i] += mono[i] * gr;
    }
}

// Sides are copied straight across with no panning; frames() counts the left side, so l and r must
// stay equally long.
void buffer::add(int start, const buffer& other, float gain)
{
    if (start < 0) return;
    if (start + other.frames() > frames()) resize(start + other.frames());
    for (int i = 0; i < other.frames(); ++i) {
        l[start + i] += other.l[i] * gain;
        r[start + i] += other.r[i] * gain;
    }
}

void buffer::scale(float gain)
{
    for (auto& x : l) x *= gain;
    for (auto& x : r) x *= gain;
}

float buffer::peak() const
{
    float p = 0;
    for (float x : l) p = std::max(p, std::fabs(x));
    for (float x : r) p = std::max(p, std::fabs(x));
    return p;
}

// Three leaky low-passes with different memories share one white sample, and the direct w term
// fills in the top. Each call takes exactly one random draw, so the seed and the number of calls
// fix the output.
float pink_noise::next()
{
    const float w = m_rng.bipolar();
    m_b0 = 0.99765f * m_b0 + w * 0.0990460f;
    m_b1 = 0.96300f * m_b1 + w * 0.2965164f;
    m_b2 = 0.57000f * m_b2 + w * 1.0526913f;
    return (m_b0 + m_b1 + m_b2 + w * 0.1848f) * 0.25f;
}

namespace {
// The polyBLEP correction around a discontinuity at phase 0 (t in 0..1, dt the phase step).
float blep(float t, float dt)
{
    // Just after the jump. At t = 0 this gives -1, which moves a saw from -1 to 0, the middle of
    // its jump. With dt = 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // Just before the jump: the correction climbs to +1 as t nears 1, so both sides of the edge
    // meet in the middle.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
} // namespace

float oscillator::next(float hz)
{
    // Negative frequencies hold the phase still. A step of at most half a cycle lets the single
    // subtraction below wrap the phase.
    const float dt = std::min(0.5f, std::max(0.f, hz) / rate);
    float y = 0;
    switch (m_wave) {
    case wave::sine: y = std::sin(two_pi * m_phase); break;
    case wave::saw: y = 2 * m_phase - 1 - blep(m_phase, dt); break;
    case wave::square:
    case wave::triangle: {
        y = m_phase < 0.5f ? 1.f : -1.f;
        y += blep(m_phase, dt);
        // The falling edge sits at phase 0.5; shifting by half a cycle brings it to 0, where blep
        // expects it.
        y -= blep(std::fmod(m_phase + 0.5f, 1.f), dt);
        if (m_wave == wave::triangle) { // leaky integration of the square
            // A step of 4 * dt climbs 2 in half a cycle, from -1 to 1. The leak scales with dt, so
            // an offset drains at the same rate per cycle at any pitch; m_tri starts at 0, so the
            // first cycles ride above centre.
            m_tri = dt * y * 4 + (1 - dt * 0.5f) * m_tri;
            y = m_tri;
        }
        break;
    }
    }
    m_phase += dt;
    if (m_phase >= 1) m_phase -= 1;
    return y;
}

// Computed from the time alone, with no state. Release starts from the level reached at hold: with
// a 1.2 s attack and a hold of 0.6 s it fades from 0.5, without a jump.
float adsr::at(float t, float hold) const
{
    auto gate = [&](float u) {
        if (u < 0) return 0.f;
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1 - (1 - sustain) * (u / decay);
        return sustain;
    };
    if (t < hold) return gate(t);
    const float from = gate(hold);
    const float u = t - hold;
    // The test comes first, so a release of 0 never divides. Squaring makes the fall quick at
    // first: halfway through, a quarter of the level is left.
    return u >= release ? 0.f : from * (1 - u / release) * (1 - u / release);
}

float svf::next(float x, float cutoff_hz, float q)
{
    // tan() runs off to infinity at half the sample rate, so the cutoff stops at 19845 Hz.
    const float fc = std::clamp(cutoff_hz, 10.f, rate * 0.45f);
    const float g = std::tan(pi * fc / rate), k = 1 / std::max(q, 0.05f);
    const float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const float v3 = x - m_s2;
    const float v1 = a1 * m_s1 + a2 * v3;
    const float v2 = m_s2 + a2 * m_s1 + a3 * v3;
    // Only these two integrator states pass between samples, while the coefficients are worked out
    // afresh; one filter must therefore serve one signal.
    m_s1 = 2 * v1 - m_s1;
    m_s2 = 2 * v2 - m_s2;
    switch (m_kind) {
    case low: return v2;
    // Not normalised: the gain at the cutoff is about q, so a narrow band is also a loud one.
    case band: return v1;
    case high: return x - k * v1 - v2;
    case notch: return x - k * v1;
    }
    return v2;
}

float one_pole::next(float x, float cutoff_hz)
{
    // The share of the gap closed per sample: about 0.35 at 3000 Hz.
    const float a = 1 - std::exp(-two_pi * std::clamp(cutoff_hz, 1.f, rate * 0.45f) / rate);
    m_y += a * (x - m_y);
    return m_y;
}

// The buffer keeps its length, so echoes past its end are lost; leave room for them first.
// Feedback has to stay below 1 for the echoes to die away.
void echo(buffer& b, float seconds, float feedback, float mix, float tone_hz)
{
    const int d = std::max(1, samples(seconds));
    std::vector<float> dl(static_cast<size_t>(d)), dr(static_cast<size_t>(d));
    one_pole tl, tr;
    int pos = 0;
    for (int i = 0; i < b.frames(); ++i) {
        // Reading a slot before overwriting it makes the delay exactly d samples. The lines are
        // also fed before the echo is mixed into b, so they take in the dry sound only.
        const float el = dl[pos], er = dr[pos];
        // Ping-pong: each side's echo feeds the other.
        dl[pos] = b.l[i] * 0.5f + b.r[i] * 0.2f + tr.next(er, tone_hz) * feedback;
        dr[pos] = b.r[i] * 0.2f + tl.next(el, tone_hz) * feedback;
        b.l[i] += el * mix;
        b.r[i] += er * mix;
        if (++pos == d) pos = 0;
    }
}

namespace {
// A delay loop that repeats its input every `size` samples; the low-pass inside darkens each
// repeat. The size must be at least 1.
class comb {
public:
    explicit comb(int size) : m_buf(static_cast<size_t>(size)) {}
    float next(float x, float feedback, float damp)
    {
        const float y = m_buf[m_pos];
        m_store = y * (1 - damp) + m_store * damp;
        m_buf[m_pos] = x + m_store * feedback;
        if (++m_pos == m_buf.size()) m_pos = 0;
        return y;
    }

private:
    std::vector<float> m_buf;
    size_t m_pos = 0;
    float m_store = 0;
};

// Thickens the comb output: an input of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on,
// `size` samples apart.
class allpass {
public:
    explicit allpass(int size) : m_buf(static_cast<size_t>(size)) {}
    float next(float x)
    {
        const float y = m_buf[m_pos];
        m_buf[m_pos] = x + y * 0.5f;
        if (++m_pos == m_buf.size()) m_pos = 0;
        return y - x;
    }

private:
    std::vector<float> m_buf;
    size_t m_pos = 0;
};
} // namespace

void reverb(buffer& b, float room, float damp, float wet, float width)
{
    // Freeverb's tunings (at 44.1 kHz), the right side spread by 23 samples.
    static constexpr std::array<int, 8> comb_sizes{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> allpass_sizes{556, 441, 341, 225};
    // Runs from 0.7 to 0.98, always below 1, so the combs decay at any room setting.
    const float feedback = 0.7f + 0.28f * std::clamp(room, 0.f, 1.f);
    const float d = 0.4f * std::clamp(damp, 0.f, 1.f);
    std::vector<comb> cl, cr;
    std::vector<allpass> al, ar;
    for (int s : comb_sizes) {
        cl.emplace_back(s);
        cr.emplace_back(s + 23);
    }
    for (int s : allpass_sizes) {
        al.emplace_back(s);
        ar.emplace_back(s + 23);
    }
    // Width 1 keeps the sides apart (wet2 is 0); width 0 gives both 1.5 * wet, a mono tail.
    const float wet1 = 3 * wet * (width / 2 + 0.5f), wet2 = 3 * wet * ((1 - width) / 2);
    for (int i = 0; i < b.frames(); ++i) {
        const float in = (b.l[i] + b.r[i]) * 0.015f;
        float ol = 0, orr = 0;
        for (size_t k = 0; k < cl.size(); ++k) {
            ol += cl[k].next(in, feedback, d);
            orr += cr[k].next(in, feedback, d);
        }
        for (size_t k = 0; k < al.size(); ++k) {
            ol = al[k].next(ol);
            orr = ar[k].next(orr);
        }
        b.l[i] += ol * wet1 + orr * wet2;
        b.r[i] += orr * wet1 + ol * wet2;
    }
}

void dc_block(buffer& b)
{
    const float r = 1 - two_pi * 20.f / rate;
    for (auto* side : {&b.l, &b.r}) {
        float x1 = 0, y1 = 0;
        for (auto& x : *side) {
            // The difference cancels a constant level; r, about 0.997, gives back what lies above
            // the cutoff.
            const float y = x - x1 + r * y1;
            x1 = x;
            y1 = y;
            x = y;
        }
    }
}

void normalise(buffer& b, float target)
{
    // One gain for both sides keeps the stereo balance, and a silent buffer is left as it is.
    const float p = b.peak();
    if (p > 0) b.scale(target / p);
}

void fade_edges(buffer& b, float in, float out)
{
    // Fades longer than the sound are cut to its length; where the two overlap, both gains apply.
    // The very first and last samples become 0.
    const int n = b.frames(), fi = std::min(n, samples(in)), fo = std::min(n, samples(out));
    for (int i = 0; i < fi; ++i) {
        const float g = static_cast<float>(i) / fi;
        b.l[i] *= g;
        b.r[i] *= g;
    }
    for (int i = 0; i < fo; ++i) {
        const float g = static_cast<float>(i) / fo;
        b.l[n - 1 - i] *= g;
        b.r[n - 1 - i] *= g;
    }
}

} // namespace synth

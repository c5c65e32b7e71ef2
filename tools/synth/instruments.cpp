// The instruments of the scores and the effects.
#include "synth/instruments.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "synth/dsp.hpp"

namespace synth {
namespace {

// At least one sample, all zero, even for a length of 0.
signal make(float seconds)
{
    return signal(static_cast<size_t>(std::max(1, samples(seconds))));
}
float t_of(size_t i)
{
    return static_cast<float>(i) / rate;
}

} // namespace

signal pad(const note& n)
{
    // The release is part of the length: a hold of 2 s gives 4.5 s of signal.
    const adsr env{1.2f, 1.5f, 0.8f, 2.5f};
    signal s = make(env.length(n.hold));
    const float hz = note_hz(n.midi);
    // In semitones, hence the division by 12 below. Uneven spacing keeps the four saws from
    // beating in step.
    const float detune[] = {-0.11f, -0.04f, 0.03f, 0.09f};
    std::vector<oscillator> osc;
    // Staggered start phases (0, 0.23, 0.46, 0.69) keep the saws' jumps from piling up at the
    // start.
    for (int k = 0; k < 4; ++k) osc.emplace_back(wave::saw, 0.23f * k);
    oscillator sub(wave::triangle);
    svf lp(svf::low);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        float x = 0;
        for (int k = 0; k < 4; ++k)
            x += osc[k].next(hz * std::pow(2.f, detune[k] / 12.f) * (1 + 0.002f * std::sin(1.3f * t + k)));
        x = x * 0.25f + 0.12f * sub.next(hz * 0.5f);
        const float e = env.at(t, n.hold);
        // Level and brightness rise together. The slow sine can take away 200 Hz at most, so the
        // cutoff stays at 150 Hz or more.
        const float cutoff = 350 + 900 * n.velocity * e + 200 * std::sin(0.4f * t);
        s[i] = lp.next(x, cutoff, 0.9f) * e * n.velocity;
    }
    return s;
}

signal strings(const note& n)
{
    const adsr env{0.35f, 0.4f, 0.85f, 0.9f};
    signal s = make(env.length(n.hold));
    const float hz = note_hz(n.midi);
    oscillator a(wave::saw), b(wave::saw, 0.4f), c(wave::saw, 0.7f);
    svf lp(svf::low), hp(svf::high);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // Vibrato grows in over the first 0.6 s; its depth of 0.4 % is about 7 cents.
        const float vib = 1 + 0.004f * std::sin(two_pi * 5.2f * t) * std::min(1.f, t / 0.6f);
        float x = a.next(hz * vib) + b.next(hz * vib * 1.003f) + c.next(hz * vib * 0.997f);
        const float e = env.at(t, n.hold);
        x = lp.next(x / 3, 1400 + 2200 * n.velocity * e, 0.7f);
        // The high-pass clears the lows below about 120 Hz, leaving that range to other
        // instruments.
        s[i] = hp.next(x, 120) * e * n.velocity;
    }
    return s;
}

signal choir(const note& n)
{
    const adsr env{0.6f, 0.5f, 0.85f, 1.6f};
    signal s = make(env.length(n.hold));
    const float hz = note_hz(n.midi);
    oscillator a(wave::saw), b(wave::saw, 0.5f);
    // The band filters run side by side at fixed frequencies, so the vowel stays put while the
    // pitch moves. Their peaks gain about q, which makes the weighted formants roughly 6, 4.2 and
    // 2.4.
    svf f1(svf::band), f2(svf::band), f3(svf::band);
    rng breath(n.seed);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float vib = 1 + 0.006f * std::sin(two_pi * 4.6f * t + 1);
        const float x = (a.next(hz * vib) + b.next(hz * vib * 1.006f)) * 0.5f + 0.05f * breath.bipolar();
        // The vowel "ah": formants near 700, 1150 and 2600 Hz.
        const float y = f1.next(x, 700, 6) + 0.6f * f2.next(x, 1150, 7) + 0.3f * f3.next(x, 2600, 8);
        s[i] = y * env.at(t, n.hold) * n.velocity * 0.9f;
    }
    return s;
}

signal bass(const note& n)
{
    const adsr env{0.005f, 0.25f, 0.6f, 0.15f};
    signal s = make(env.length(n.hold));
    const float hz = note_hz(n.midi);
    oscillator saw(wave::saw), sub(wave::sine);
    svf lp(svf::low);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // The pluck is in the filter: at velocity 0.8 the cutoff starts at 1300 Hz and is near 590
        // Hz after 0.12 s.
        const float cutoff = 180 + 1400 * n.velocity * std::exp(-t / 0.12f);
        // The sub sine bypasses the filter, so the fundamental holds when the saw darkens.
        const float x = lp.next(saw.next(hz), cutoff, 1.2f) * 0.6f + sub.next(hz) * 0.7f;
        // Clipping before the envelope keeps the same drive while the note fades; after it, the
        // tone would thin out with the level.
        s[i] = soft_clip(x * 1.2f) * env.at(t, n.hold) * n.velocity;
    }
    return s;
}

signal pluck(const note& n)
{
    const float hz = note_hz(n.midi);
    signal s = make(n.hold + 1.8f);
    // The loop length sets the pitch in whole samples: 440 Hz gives 44100 / 440 = 100.2, so 100.
    // The rounding is coarser for high notes.
    const int period = std::max(2, static_cast<int>(rate / hz + 0.5f));
    std::vector<float> line(static_cast<size_t>(period));
    rng noise(n.seed);
    one_pole soft;
    // The string starts as a burst of noise, which the loop then repeats. A harder velocity leaves
    // more highs in it.
    for (auto& x : line) x = soft.next(noise.bipolar(), 3000 + 4000 * n.velocity);
    size_t pos = 0;
    float prev = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float y = line[pos];
        // Averaging filter with a little loss: the string's decay. Damped after the hold.
        const float loss = t < n.hold ? 0.996f : 0.97f;
        // The loss applies once per trip round the loop, so high notes die sooner: with 100
        // samples there are 441 trips a second, and 0.996 to that power is about 0.17.
        line[pos] = (y + prev) * 0.5f * loss;
        prev = y;
        if (++pos == line.size()) pos = 0;
        s[i] = y * n.velocity * std::min(1.f, t / 0.002f);
    }
    return s;
}

signal bell(const note& n)
{
    const float hz = note_hz(n.midi);
    // Hold sets how long the bell rings rather than closing a gate: 0.25 s gives a decay of 1.7 s
    // and 5.95 s of signal. Past 2 s it changes nothing.
    const float decay = 1.2f + 2.0f * std::clamp(n.hold, 0.f, 2.f);
    signal s = make(decay * 3.5f);
    // Phase modulation (the carrier never runs backwards); high notes get a gentler index so that
    // their sidebands stay below the Nyquist frequency.
    const float soften = std::clamp(1200.f / hz, 0.2f, 1.f);
    // Phases count cycles and wrap at 1, so they keep their precision through a long ring.
    double pc = 0, pm = 0, pp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // The strike is bright and the ring plain: before softening, the index falls from 3.7
        // towards 0.5.
        const float index = (3.2f * std::exp(-t / 0.5f) + 0.5f) * soften;
        float x = std::sin(two_pi * static_cast<float>(pc) + index * std::sin(two_pi * static_cast<float>(pm))) *
                  hit(t, 0.002f, decay);
        x += 0.25f * std::sin(two_pi * static_cast<float>(pp)) * hit(t, 0.002f, decay * 0.4f);
        pc = std::fmod(pc + hz / rate, 1.0);
        // The ratio of 3.5 is not whole, so sidebands fall between the harmonics, at 2.5 and 4.5
        // times the pitch for instance.
        pm = std::fmod(pm + hz * 3.5 / rate, 1.0);
        pp = std::fmod(pp + hz * 2.76 / rate, 1.0);
        s[i] = x * n.velocity * 0.6f;
    }
    return s;
}

signal glass(const note& n)
{
    const float hz = note_hz(n.midi);
    const adsr env{0.004f, 0.6f, 0.25f, 0.8f};
    signal s = make(env.length(n.hold) + 0.2f);
    oscillator a(wave::sine), b(wave::sine), c(wave::triangle);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // The overtone lies slightly off two octaves up and fades within a fraction of a second,
        // leaving the softer tones.
        const float x = a.next(hz) + 0.3f * b.next(hz * 4.01f) * std::exp(-t / 0.15f) + 0.2f * c.next(hz * 2);
        s[i] = x * env.at(t, n.hold) * n.velocity * 0.5f;
    }
    return s;
}

signal lead(const note& n)
{
    const adsr env{0.03f, 0.3f, 0.7f, 0.4f};
    signal s = make(env.length(n.hold));
    const float hz = note_hz(n.midi);
    oscillator sq(wave::square), sw(wave::saw, 0.3f);
    svf lp(svf::low);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // No vibrato for 0.25 s, then full depth at 0.65 s, so quick notes begin straight.
        const float vib = 1 + 0.008f * std::sin(two_pi * 5.5f * t) * std::clamp((t - 0.25f) / 0.4f, 0.f, 1.f);
        const float e = env.at(t, n.hold);
        const float x = 0.5f * sq.next(hz * vib) + 0.5f * sw.next(hz * vib * 1.002f);
        s[i] = lp.next(x, 900 + 2500 * e * n.velocity, 1.1f) * e * n.velocity * 0.6f;
    }
    return s;
}

signal brass(const note& n)
{
    const adsr env{0.08f, 0.3f, 0.75f, 0.5f};
    signal s = make(env.length(n.hold));
    const float hz = note_hz(n.midi);
    oscillator a(wave::saw), b(wave::saw, 0.5f);
    svf lp(svf::low);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float e = env.at(t, n.hold);
        const float x = a.next(hz) + b.next(hz * 1.004f);
        // Squaring the envelope makes brightness lag behind loudness: at half level only a quarter
        // of the 2800 Hz sweep is open.
        s[i] = soft_clip(lp.next(x, 300 + 2800 * e * e * n.velocity, 1.0f) * 0.8f) * e * n.velocity;
    }
    return s;
}

signal kick(const note& n)
{
    signal s = make(0.6f);
    oscillator body(wave::sine);
    rng click(n.seed);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // The pitch drops from 155 Hz towards 45 Hz, and is near 85 Hz after 35 ms; that fall is
        // the punch. The oscillator carries its phase along, so the sweep has no jumps.
        const float hz = 45 + 110 * std::exp(-t / 0.035f);
        s[i] = (soft_clip(1.6f * body.next(hz)) * hit(t, 0.001f, 0.22f) +
                0.3f * click.bipolar() * hit(t, 0.0005f, 0.004f)) *
               n.velocity;
    }
    return s;
}

signal snare(const note& n)
{
    signal s = make(0.5f);
    oscillator tone(wave::triangle);
    rng noise(n.seed);
    svf bp(svf::band), hp(svf::high);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float x = hp.next(bp.next(noise.bipolar(), 3200, 0.8f), 600) * hit(t, 0.001f, 0.11f);
        // The drum tone sags slightly and decays in half the time of the noise, which forms the
        // tail.
        s[i] = (x * 1.4f + 0.5f * tone.next(190 - 30 * t) * hit(t, 0.001f, 0.05f)) * n.velocity;
    }
    return s;
}

signal hat(const note& n)
{
    // Hold opens the hat: 0.25 gives a decay of 0.055 s, 1 or more gives 0.145 s. The length
    // follows at six decays.
    const float decay = 0.025f + 0.12f * std::clamp(n.hold, 0.f, 1.f);
    signal s = make(decay * 6 + 0.02f);
    rng noise(n.seed);
    svf hp(svf::high), bp(svf::band);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float x = hp.next(noise.bipolar(), 7000, 0.9f) + 0.4f * bp.next(noise.bipolar(), 10000, 2);
        s[i] = x * hit(t, 0.0008f, decay) * n.velocity * 0.5f;
    }
    return s;
}

signal tom(const note& n)
{
    signal s = make(0.9f);
    oscillator body(wave::sine);
    rng noise(n.seed);
    svf lp(svf::low);
    const float hz = note_hz(n.midi);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // Starts at 1.6 times the note's pitch and settles on it within about 0.1 s.
        const float x = body.next(hz * (1 + 0.6f * std::exp(-t / 0.03f))) + 0.2f * lp.next(noise.bipolar(), 900);
        s[i] = soft_clip(1.3f * x) * hit(t, 0.001f, 0.28f) * n.velocity;
    }
    return s;
}

signal boom(const note& n)
{
    signal s = make(4.f);
    oscillator body(wave::sine);
    brown_noise rumble(n.seed);
    svf lp(svf::low);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // Falls from 102 Hz to 32 Hz, slower and deeper than the kick.
        const float hz = 32 + 70 * std::exp(-t / 0.09f);
        // The noise swells in later and decays more slowly than the body (1.1 s against 0.7 s), so
        // it is what remains at the end.
        const float x = soft_clip(2 * body.next(hz)) * hit(t, 0.002f, 0.7f) +
                        0.8f * lp.next(rumble.next(), 140 + 900 * std::exp(-t / 0.2f)) * hit(t, 0.01f, 1.1f);
        s[i] = x * n.velocity;
    }
    return s;
}

signal shaker(const note& n)
{
    signal s = make(0.2f);
    rng noise(n.seed);
    svf bp(svf::band);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        // A 20 ms attack makes a swish instead of a strike.
        s[i] = bp.next(noise.bipolar(), 6000, 1.5f) * hit(t, 0.02f, 0.04f) * n.velocity * 0.6f;
    }
    return s;
}

instrument_fn find_instrument(const std::string& name)
{
    // Built once, on the first call, and only read afterwards, so several threads may look names
    // up together. Names match exactly, including case; a new instrument needs an entry here to be
    // found.
    static const std::map<std::string, instrument_fn> all{
        {"pad", pad},     {"strings", strings}, {"choir", choir}, {"bass", bass},   {"pluck", pluck},
        {"bell", bell},   {"glass", glass},     {"lead", lead},   {"brass", brass}, {"kick", kick},
        {"snare", snare}, {"hat", hat},         {"tom", tom},     {"boom", boom},   {"shaker", shaker},
    };
    const auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

} // namespace synth

// How each effect, scenario sound and background is made (the music comes from scores).
#include "synth/sounds.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "synth/instruments.hpp"
#include "synth/score.hpp"

namespace synth {
namespace {

using curve = std::function<float(float)>; // a value over time in seconds

// A tone whose frequency and amplitude follow curves.
signal tone(float seconds, wave w, const curve& hz, const curve& amp)
{
    signal s(static_cast<size_t>(samples(seconds)));
    oscillator osc(w);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[i] = osc.next(hz(t)) * amp(t);
    }
    return s;
}

// Filtered noise whose centre frequency and amplitude follow curves.
signal noise(float seconds, std::uint64_t seed, svf::kind kind, const curve& hz, float q, const curve& amp)
{
    signal s(static_cast<size_t>(samples(seconds)));
    rng white(seed);
    svf f(kind);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[i] = f.next(white.bipolar(), hz(t), q) * amp(t);
    }
    return s;
}

// Deep rumble: brown noise under a low-pass.
signal rumble(float seconds, std::uint64_t seed, float cutoff, const curve& amp)
{
    signal s(static_cast<size_t>(samples(seconds)));
    brown_noise brown(seed);
    svf lp(svf::low);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[i] = lp.next(brown.next(), cutoff, 0.7f) * amp(t);
    }
    return s;
}

// Crackle: sparse random clicks through a band-pass, as of fire or static.
signal crackle(float seconds, std::uint64_t seed, float density, float hz, const curve& amp)
{
    signal s(static_cast<size_t>(samples(seconds)));
    rng r(seed);
    svf bp(svf::band);
    float spark = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // density is clicks per second: at 120 the chance per sample is 120 / rate, which averages
        // out at 120 in a second. A new click replaces what is left of the one before, with random
        // strength and sign.
        if (r.uniform() < density / rate) spark = r.range(0.3f, 1.f) * (r.uniform() < 0.5f ? -1 : 1);
        // Falls to about half in 10 samples (0.93 to the 10th is 0.48), so a click is as good as
        // gone after a few dozen.
        spark *= 0.93f;
        s[i] = bp.next(spark + 0.02f * r.bipolar(), hz * r.range(0.7f, 1.3f), 1.2f) * amp(t);
    }
    return s;
}

// An envelope that rises over `a`, holds, and falls over `r` within `length` seconds.
curve swell(float a, float length, float r)
{
    return [=](float t) {
        if (t < 0 || t > length) return 0.f;
        const float up = a > 0 ? std::min(1.f, t / a) : 1.f;
        const float down = r > 0 ? std::min(1.f, (length - t) / r) : 1.f;
        // Quarter sine waves round off the ramps: halfway up the rise the value is sin(pi / 4),
        // about 0.71, not 0.5. If a + r exceeds length, the ramps overlap and the product stays
        // below 1.
        return std::sin(up * pi / 2) * std::sin(down * pi / 2);
    };
}
curve decay(float attack, float d)
{
    return [=](float t) { return hit(t, attack, d); };
}
curve constant(float v)
{
    return [=](float) { return v; };
}
curve glide(float from, float to, float seconds)
{ // exponential glide
    // Equal times give equal ratios, which the ear takes as an even slide: 2400 to 1400 passes
    // 1833 at half time. Afterwards the value stays at `to`. Both ends must be above zero for the
    // ratio to make sense.
    return [=](float t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.f, 1.f)); };
}

note n(float midi, float hold, float velocity, std::uint64_t seed = 1)
{
    return note{midi, hold, velocity, seed};
}
int at(float seconds)
{
    return samples(seconds);
}

// Cuts the sound where it has decayed below `floor_db` under its peak, and at most at `longest` s.
void trim(buffer& b, float floor_db, float longest)
{
    const float floor = b.peak() * db(floor_db);
    int last = 0;
    for (int i = 0; i < b.frames(); ++i)
        if (std::fabs(b.l[i]) > floor || std::fabs(b.r[i]) > floor) last = i;
    // Keeps 50 ms after the last loud frame. The frame count is among the limits, so this shortens
    // the buffer or leaves its length alone. A silent buffer has no frame above the floor and
    // comes down to 50 ms at most.
    b.resize(std::min({b.frames(), last + at(0.05f), at(longest)}));
}

// Finishing touches for one-shots: a room, a tail cut where it has died away and faded so that it
// ends in silence, a peak in dBFS.
buffer finish(buffer b, float room, float wet, float peak_db, float longest = 4.5f)
{
    // The tail needs frames to ring into before the reverb runs: room 0.8 adds 1.4 s, a sound
    // without a room gets 50 ms.
    b.resize(b.frames() + at(room > 0 ? 0.6f + room : 0.05f));
    if (wet > 0) reverb(b, room, 0.5f, wet);
    dc_block(b);
    // Order matters from here: the trim may cut through a tail that still sounds, so the fade has
    // to follow it, and the peak is set last because filtering and fading change it. The fade-out
    // takes a quarter of the sound, at most 0.5 s.
    trim(b, -50, longest);
    fade_edges(b, 0.002f, std::min(0.5f, 0.25f * b.frames() / rate));
    normalise(b, db(peak_db));
    return b;
}

// A phone's speaker plays next to nothing below about 250 Hz, and what little it plays there is
// distortion: music and backgrounds, which play for minutes, are cut below `hz` (24 dB per
// octave) so that their weight sits where it will be heard. A periodic sound is filtered over two
// periods and the second kept, so that it still loops without a seam.
void for_small_speakers(buffer& b, float hz, bool periodic)
{
    const int n = b.frames();
    // A loop is laid down twice in a row, so the second copy enters the filter in the state the
    // end of the first left it.
    buffer work(periodic ? 2 * n : n);
    work.add(0, b);
    if (periodic) work.add(n, b);
    for (std::vector<float>* channel : {&work.l, &work.r}) {
        // New filters for each channel, since their memory must not leak from left to right. Two
        // in series give the 24 dB per octave, 12 from each.
        svf first(svf::high), second(svf::high);
        for (float& x : *channel) x = second.next(first.next(x, hz), hz);
    }
    const int from = periodic ? n : 0;
    for (int i = 0; i < n; ++i) {
        b.l[i] = work.l[from + i];
        b.r[i] = work.r[from + i];
    }
}

// ---- Effects of the sound table ----

buffer button_click()
{
    buffer b;
    b.add(0, tone(0.06f, wave::sine, glide(2400, 1400, 0.03f), decay(0.001f, 0.016f)), 0.8f);
    b.add(0, glass(n(88, 0.02f, 0.35f)), 0.5f);
    b.add(0, noise(0.02f, 11, svf::high, constant(5000), 0.8f, decay(0.0005f, 0.003f)), 0.25f);
    return finish(b, 0.2f, 0.06f, -7, 1);
}

buffer button_back()
{
    buffer b;
    b.add(0, glass(n(86, 0.03f, 0.45f)), 0.6f, -0.2f);
    b.add(at(0.06f), glass(n(79, 0.05f, 0.45f)), 0.6f, 0.2f);
    b.add(0, tone(0.12f, wave::sine, glide(900, 520, 0.1f), decay(0.002f, 0.04f)), 0.4f);
    return finish(b, 0.25f, 0.07f, -8, 1);
}

buffer story_slider()
{
    buffer b;
    const float len = 0.34f;
    const auto whoosh = noise(len, 21, svf::band, glide(450, 3200, len), 2.2f, swell(0.12f, len, 0.18f));
    // The whoosh travels from left to right.
    for (int k = 0; k < 4; ++k) {
        // Four copies of the noise, with overlapping triangular windows centred at 1/8, 3/8, 5/8
        // and 7/8 of its length, sit at pans -0.8, -0.27, 0.26 and 0.79. At 3/8 copy 1 is at full
        // level while its neighbours are at a third, so the sound slides rather than jumps.
        signal part(whoosh.size());
        for (size_t i = 0; i < whoosh.size(); ++i) {
            const float x = static_cast<float>(i) / whoosh.size();
            part[i] = whoosh[i] * std::max(0.f, 1 - std::fabs(x * 4 - k - 0.5f) / 1.5f);
        }
        b.add(0, part, 0.9f, -0.8f + 0.53f * k);
    }
    b.add(0, tone(len, wave::triangle, glide(320, 640, len), swell(0.1f, len, 0.2f)), 0.12f);
    return finish(b, 0.3f, 0.1f, -9, 1);
}

buffer story_select()
{
    buffer b;
    b.add(0, bell(n(81, 0.02f, 0.5f)), 0.5f);
    b.add(0, glass(n(69, 0.05f, 0.5f)), 0.5f);
    b.add(0, tone(0.05f, wave::sine, glide(1800, 1200, 0.04f), decay(0.001f, 0.01f)), 0.3f);
    b.resize(at(0.9f));
    return finish(b, 0.35f, 0.12f, -8, 1.5f);
}

buffer story_buy()
{
    buffer b;
    b.add(0, boom(n(33, 0.1f, 0.6f, 31)), 0.3f);
    b.add(0, brass(n(45, 0.35f, 0.8f)), 0.3f, -0.2f);
    b.add(0, brass(n(52, 0.35f, 0.8f)), 0.3f, 0.2f);
    const float arp[] = {57, 60, 64, 71, 76};
    for (int k = 0; k < 5; ++k) b.add(at(0.05f + 0.055f * k), bell(n(arp[k], 0.1f, 0.55f)), 0.35f, -0.5f + 0.25f * k);
    b.add(0, noise(0.25f, 32, svf::band, glide(3000, 600, 0.25f), 1.5f, decay(0.003f, 0.08f)), 0.25f);
    // Done before finish(), so that the peak is measured without the bass removed here; the other
    // way round the sound could end up quieter than -3 dB.
    for_small_speakers(b, 110, false);
    return finish(b, 0.55f, 0.18f, -3, 2.5f);
}

buffer point_appeared()
{
    buffer b;
    b.add(0, glass(n(93, 0.04f, 0.35f)), 0.6f);
    b.add(at(0.01f), bell(n(100, 0.0f, 0.18f)), 0.25f);
    // 1760 Hz is the pitch of MIDI note 93, the same as the glass note above; the sine sways 1
    // percent around it 9 times a second.
    b.add(0,
          tone(
              0.5f, wave::sine, [](float t) { return 1760 * (1 + 0.01f * std::sin(two_pi * 9 * t)); },
              decay(0.04f, 0.12f)),
          0.15f);
    b.resize(at(0.7f));
    echo(b, 0.12f, 0.3f, 0.35f, 5000);
    return finish(b, 0.3f, 0.12f, -13, 1.2f);
}

buffer point_gathered()
{
    buffer b;
    b.add(0, glass(n(88, 0.03f, 0.6f)), 0.55f, -0.1f);
    b.add(at(0.055f), glass(n(93, 0.06f, 0.65f)), 0.55f, 0.1f);
    b.add(0, tone(0.12f, wave::sine, glide(700, 1700, 0.1f), decay(0.004f, 0.05f)), 0.35f);
    return finish(b, 0.3f, 0.1f, -6, 1);
}

buffer sound_lose()
{
    buffer b;
    b.add(0, boom(n(28, 0.1f, 0.7f, 71)), 0.25f);
    // An A minor chord held under a line that steps down from E to A. The line starts at 0.3 s and
    // moves on every half second, so its last note comes at 2.3 s, and k == 4 holds that one for
    // 1.2 s instead of 0.42.
    for (float m : {45.f, 48.f, 52.f}) b.add(0, pad(n(m, 2.6f, 0.9f)), 0.35f);
    const float line[] = {76, 74, 72, 71, 69};
    for (int k = 0; k < 5; ++k) b.add(at(0.3f + 0.5f * k), lead(n(line[k], k == 4 ? 1.2f : 0.42f, 0.7f)), 0.4f);
    b.add(at(0.2f), rumble(3.2f, 72, 120, swell(0.6f, 3.2f, 1.4f)), 0.2f);
    return finish(b, 0.8f, 0.25f, -3);
}

buffer sound_victory()
{
    buffer b;
    b.add(0, boom(n(33, 0.1f, 0.8f, 81)), 0.3f);
    struct chord {
        float start, hold;
        std::vector<float> notes;
    };
    // A minor, F, G, then A major: the 61 in the last chord is the raised third that makes the
    // ending bright. The starts are multiples of 0.45 s and have to stay so, because the melody
    // below places one bell on each chord by the same count.
    const chord chords[] = {{0.0f, 0.38f, {57, 60, 64}},
                            {0.45f, 0.38f, {53, 57, 60}},
                            {0.9f, 0.38f, {55, 59, 62}},
                            {1.35f, 2.1f, {57, 61, 64, 69}}};
    for (const auto& c : chords)
        for (size_t k = 0; k < c.notes.size(); ++k)
            b.add(at(c.start), brass(n(c.notes[k], c.hold, 0.85f)), 0.2f, -0.4f + 0.27f * static_cast<float>(k));
    for (float m : {45.f, 52.f}) b.add(at(1.35f), choir(n(m, 2.0f, 0.8f, 82)), 0.3f);
    const float melody[] = {76, 81, 83, 85};
    for (int k = 0; k < 4; ++k) b.add(at(0.45f * k), bell(n(melody[k], 0.2f, 0.6f)), 0.2f, 0.3f);
    b.add(at(1.35f), boom(n(33, 0.1f, 0.5f, 83)), 0.2f);
    return finish(b, 0.8f, 0.22f, -2);
}

buffer sound_achievement()
{
    buffer b;
    const float arp[] = {81, 84, 88, 91, 93, 96};
    for (int k = 0; k < 6; ++k) b.add(at(0.065f * k), bell(n(arp[k], 0.05f, 0.55f)), 0.3f, -0.6f + 0.24f * k);
    for (int k = 0; k < 4; ++k) b.add(at(0.4f + 0.03f * k), glass(n(100 + 3 * k, 0.02f, 0.25f)), 0.2f, 0.5f - 0.3f * k);
    b.add(0, boom(n(33, 0.1f, 0.35f, 91)), 0.35f);
    b.add(0, pad(n(57, 0.6f, 0.7f)), 0.25f);
    b.resize(at(1.9f));
    echo(b, 0.18f, 0.35f, 0.3f, 4000);
    return finish(b, 0.6f, 0.18f, -4, 3.f);
}

// ---- The escape begins (one per scenario) ----

buffer escape_sound(int scenario)
{
    buffer b;
    switch (scenario) {
    case 0: { // sirens wail as the rockets light
        // Two sirens that differ in speed, 0.45 and 0.53 sweeps a second, and by 30 Hz in pitch,
        // so they drift apart. The - pi / 2 starts them at the bottom of the sweep, 380 Hz for the
        // first.
        for (int k = 0; k < 2; ++k)
            b.add(at(0.15f * k),
                  tone(
                      3.2f, wave::triangle,
                      [k](float t) { return 640 + 260 * std::sin(two_pi * (0.45f + 0.08f * k) * t - pi / 2) + 30 * k; },
                      swell(0.4f, 3.2f, 1.0f)),
                  0.3f, k ? 0.6f : -0.6f);
        b.add(at(0.5f), rumble(3.0f, 101, 220, swell(1.5f, 3.0f, 0.8f)), 0.3f);
        b.add(at(0.6f), noise(2.9f, 102, svf::low, glide(300, 2500, 2.5f), 0.8f, swell(1.6f, 2.9f, 0.7f)), 0.4f);
        break;
    }
    case 1: { // a bell tolls, a choir gasps
        for (int k = 0; k < 3; ++k) b.add(at(0.9f * k), bell(n(40, 0.8f, 0.8f)), 0.4f);
        for (float m : {57.f, 60.f, 64.f, 69.f}) b.add(at(0.3f), choir(n(m, 1.8f, 0.7f, 103)), 0.2f);
        b.add(
            0,
            noise(
                3.2f, 104, svf::band, [](float t) { return 500 + 300 * std::sin(1.3f * t); }, 3, swell(0.8f, 3.2f, 1)),
            0.2f);
        break;
    }
    case 2: { // an alarm, then the warp drives spin up
        for (int k = 0; k < 6; ++k)
            b.add(at(0.25f * k), tone(0.2f, wave::square, constant(k % 2 ? 660.f : 880.f), swell(0.01f, 0.2f, 0.03f)),
                  0.08f, k % 2 ? 0.4f : -0.4f);
        b.add(at(0.9f), tone(2.4f, wave::saw, glide(60, 480, 2.2f), swell(1.0f, 2.4f, 0.5f)), 0.2f);
        b.add(at(0.9f), noise(2.4f, 105, svf::band, glide(200, 6000, 2.3f), 2.5f, swell(1.2f, 2.4f, 0.3f)), 0.35f);
        break;
    }
    default: { // the ships' horns and the great bell of the harbour
        for (int k = 0; k < 2; ++k) b.add(at(1.1f * k), brass(n(38, 0.8f, 0.8f)), 0.45f, k ? 0.3f : -0.3f);
        for (int k = 0; k < 3; ++k) b.add(at(0.2f + 1.0f * k), bell(n(45, 0.6f, 0.7f)), 0.3f);
        b.add(0, noise(3.2f, 106, svf::band, constant(600), 1.2f, swell(1.0f, 3.2f, 1.2f)), 0.18f); // the crowd
        break;
    }
    }
    for_small_speakers(b, 110, false);
    return finish(b, 0.8f, 0.25f, -3);
}

// ---- A branch of disasters is complete ----

signal layer(int kind, std::uint64_t seed, float len)
{
    // kind is the branch number handed on by branch_sound. In kinds 0 to 4 the fade-out takes 60
    // to 80 percent of len, so the layer dies away under the gesture instead of stopping with it.
    switch (kind) {
    case 0: return rumble(len, seed, 180, swell(0.05f, len, len * 0.7f));
    case 1:
        return noise(
            len, seed, svf::low, [](float t) { return 400 + 350 * std::sin(7 * t) * std::sin(2.3f * t); }, 1.5f,
            swell(0.2f, len, len * 0.6f));
    case 2: return crackle(len, seed, 120, 2500, swell(0.05f, len, len * 0.6f));
    case 3:
        return noise(
            len, seed, svf::band, [](float t) { return 700 + 500 * std::sin(1.7f * t + 1); }, 4,
            swell(0.3f, len, len * 0.6f));
    case 4:
        return tone(
            len, wave::saw, [](float t) { return 90 + 40 * std::sin(two_pi * 13 * t); }, swell(0.02f, len, len * 0.8f));
    default: {
        signal s(static_cast<size_t>(samples(len)));
        rng r(seed);
        for (int k = 0; k < 8; ++k) {
            // Pings start 0.12 s apart at random pitches within an octave above note 96. The copy
            // stops at the end of the layer, so a late ping is cut off instead of running past the
            // signal.
            const auto ping = glass(n(96 + 12 * r.uniform(), 0.02f, 0.3f));
            const size_t start = static_cast<size_t>(samples(0.1f + 0.12f * k));
            for (size_t i = 0; i < ping.size() && start + i < s.size(); ++i) s[start + i] += ping[i];
        }
        return s;
    }
    }
}

// Each branch closes with its own gesture, so that a player who finishes two branches hears two
// different things: a slow toll, a rising arpeggio, hammered stabs, a falling line, one bright
// strike, a call and its answer. The scenario gives the voice (brass; choir and bells; glass and
// lead; strings and war drums), its own pace and its own key, so no two of the 24 are alike.
buffer branch_sound(int scenario, int branch)
{
    buffer b;
    static const float roots[] = {57, 53, 50, 60, 52, 55};  // A, F, D, C, E, G
    static const float keys[] = {0, -2, 3, -5};             // each scenario in its own key
    static const float paces[] = {1.0f, 1.3f, 0.8f, 1.15f}; // and at its own pace
    // The two offsets add up in semitones: scenario 2, branch 1 is 53 + 3 = 56, played at pace
    // 0.8. scenario must be 0 to 3 and branch 0 to 5, the sizes of the tables.
    const float root = roots[branch] + keys[scenario];
    const float pace = paces[scenario];
    const bool major = branch == 4 || branch == 5;
    // Root, third, fifth and octave. For scenario 0, branch 4 this is 52, 56, 59, 64; the minor
    // branches have the third one semitone lower.
    const std::vector<float> chord{root, root + (major ? 4.f : 3.f), root + 7, root + 12};
    const std::uint64_t seed = 200 + 10 * static_cast<std::uint64_t>(scenario) + branch;
    // Plays one note in the scenario's own instruments. pace stretches the start and leaves the
    // hold alone, so at a quick pace the same notes overlap more.
    auto voice = [&](float start, float midi, float hold, float velocity, float pan) {
        const int when = at(start * pace);
        switch (scenario) {
        case 0: b.add(when, brass(n(midi, hold, velocity)), 0.3f, pan); break;
        case 1:
            b.add(when, choir(n(midi, hold * 1.2f, velocity, seed + static_cast<std::uint64_t>(midi))), 0.4f, pan);
            b.add(when, bell(n(midi + 12, 0.2f, 0.4f * velocity)), 0.1f, -pan);
            break;
        case 2:
            b.add(when, glass(n(midi + 12, hold, velocity)), 0.35f, pan);
            b.add(when, lead(n(midi, hold, 0.6f * velocity)), 0.12f, -pan);
            break;
        default: b.add(when, strings(n(midi, hold, velocity)), 0.35f, pan); break;
        }
    };
    auto whole_chord = [&](float start, float hold, float velocity, float shift = 0) {
        for (size_t k = 0; k < chord.size(); ++k)
            voice(start, chord[k] + shift, hold, velocity, -0.45f + 0.3f * static_cast<float>(k));
    };
    auto toll = [&](float start, float midi) { b.add(at(start * pace), bell(n(midi, 0.3f, 0.45f)), 0.22f, 0.3f); };
    // Set by each case in seconds before pace is applied. The background layer and the longest
    // allowed sound are computed from it, so a change to the timing of a gesture needs this value
    // changed with it.
    float length = 0; // of the gesture, before the room
    switch (branch) {
    case 0: // a slow swell and a toll falling a fifth
        b.add(0, boom(n(33, 0.1f, 0.6f, seed)), 0.12f);
        whole_chord(0, 1.6f, 0.8f);
        toll(0.5f, root + 19);
        toll(1.1f, root + 12);
        length = 2.6f;
        break;
    case 1: // the chord climbs note by note and holds at the top
        for (size_t k = 0; k < chord.size(); ++k)
            voice(0.12f * static_cast<float>(k), chord[k], 0.9f, 0.75f, -0.6f + 0.4f * static_cast<float>(k));
        voice(0.5f, root + 19, 0.9f, 0.8f, 0.5f);
        length = 1.9f;
        break;
    case 2: // three hammered stabs, then the chord rings
        for (int k = 0; k < 3; ++k) {
            whole_chord(0.28f * static_cast<float>(k), 0.14f, k == 2 ? 0.95f : 0.7f);
            b.add(at(0.28f * static_cast<float>(k) * pace), boom(n(36, 0.05f, 0.5f, seed + 3 + k)), 0.08f);
        }
        whole_chord(0.84f, 0.9f, 0.8f);
        length = 2.3f;
        break;
    case 3: { // a line falls to the root over the held chord
        // The chord moves down an octave to leave room for the line, which ends an octave above
        // the root, 24 semitones above the chord's lowest note.
        whole_chord(0, 1.4f, 0.55f, -12);
        const float line[] = {root + 12, root + 10, root + 7, root + 3, root};
        for (int k = 0; k < 5; ++k)
            voice(0.22f * static_cast<float>(k), line[k] + 12, k == 4 ? 0.8f : 0.18f, 0.8f, 0.35f);
        length = 2.4f;
        break;
    }
    case 4: // one bright strike with a shimmer above it
        whole_chord(0, 0.35f, 1.0f);
        for (int k = 0; k < 6; ++k)
            b.add(at((0.05f + 0.045f * static_cast<float>(k)) * pace),
                  glass(n(chord[static_cast<size_t>(k) % 4] + 24, 0.03f, 0.5f)), 0.2f,
                  0.6f - 0.24f * static_cast<float>(k));
        length = 1.3f;
        break;
    default: // a call, its answer a fourth up, and home
        whole_chord(0, 0.35f, 0.8f);
        whole_chord(0.5f, 0.35f, 0.8f, 5);
        whole_chord(1.0f, 0.9f, 0.9f);
        toll(1.0f, root + 24);
        length = 2.1f;
        break;
    }
    if (scenario == 3) // the war drums of the past
        for (int k = 0; k < 3; ++k)
            b.add(at(0.14f * static_cast<float>(k) * pace), tom(n(root + 5 * k, 0.1f, 0.8f, seed + 7 + k)), 0.2f);
    // The layer's length is multiplied by pace here because layer() works in real seconds, unlike
    // the gesture times above, which are scaled where they are placed. Kind 0, the rumble, goes in
    // at less than a quarter of the level of the others.
    b.add(0, layer(branch, seed + 50, length * pace), branch == 0 ? 0.05f : 0.22f);
    for_small_speakers(b, 110, false);
    // Rooms grow from 0.5 for scenario 0 to 0.8 for scenario 3. The cap allows 1.4 s of tail after
    // the gesture: scenario 2, branch 4 may last 1.3 * 0.8 + 1.4 = 2.44 s.
    return finish(b, 0.5f + 0.1f * static_cast<float>(scenario), 0.2f, -3, std::min(4.5f, length * pace + 1.4f));
}

buffer shield_sound()
{
    buffer b;
    signal sweep(static_cast<size_t>(samples(1.8f)));
    {
        // Two saws, the second 1 percent sharp, beat against each other: 1.1 times a second at 110
        // Hz, 2.2 at 220.
        oscillator a(wave::saw), c(wave::saw, 0.3f);
        svf lp(svf::low);
        for (size_t i = 0; i < sweep.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            // Rises one octave, 110 to 220 Hz, in 0.9 s and stays there; the filter below opens to
            // 3200 Hz by the same moment and closes again by 1.8 s.
            const float hz = 110 * std::pow(2.f, std::min(t, 0.9f) / 0.9f);
            const float x = a.next(hz) + c.next(hz * 1.01f);
            sweep[i] = lp.next(x, 200 + 3000 * std::sin(std::min(t / 1.8f, 1.f) * pi), 3) * swell(0.3f, 1.8f, 0.7f)(t);
        }
    }
    b.add(0, sweep, 0.3f);
    for (float m : {69.f, 76.f, 81.f, 85.f}) b.add(at(0.5f), glass(n(m, 0.9f, 0.6f)), 0.22f, (m - 77) / 12);
    b.add(at(0.5f), pad(n(57, 0.8f, 0.8f)), 0.25f);
    b.add(0, noise(1.0f, 301, svf::band, glide(300, 5000, 0.6f), 3, swell(0.4f, 1.0f, 0.4f)), 0.15f);
    return finish(b, 0.7f, 0.22f, -4);
}

// ---- Background sounds of the planet screen ----

buffer ambience(int scenario, int index)
{
    // index is 0 to 5, so ten numbers per scenario keep the base seeds apart; layers add small
    // offsets to the base where their noise should differ.
    const std::uint64_t seed = 1000 + 10 * static_cast<std::uint64_t>(scenario) + index;
    rng r(seed);
    buffer b;
    const float len = 6.0f;
    // Two bands of noise, one on each side, with different seeds, centres and sway, so that the
    // sides do not match. On the left the filter stays between 0.5 and 1.5 times `centre`: 260 to
    // 780 Hz for case 3.
    auto wind = [&](float centre, float q, float gain) {
        b.add(0,
              noise(
                  len, seed + 1, svf::band,
                  [=](float t) { return centre * (1 + 0.35f * std::sin(0.9f * t) + 0.15f * std::sin(2.3f * t + 1)); },
                  q, swell(1.8f, len, 2.2f)),
              gain, -0.3f);
        b.add(0,
              noise(
                  len, seed + 2, svf::band,
                  [=](float t) { return centre * 1.3f * (1 + 0.3f * std::sin(0.7f * t + 2)); }, q,
                  swell(2.2f, len, 1.8f)),
              gain * 0.8f, 0.4f);
    };
    // Flattens both numbers into one: scenario 1 with index 2 is case 8. Scenarios 2 and 3 have
    // switches of their own further down.
    if (scenario < 2) switch (scenario * 6 + index) {
        // nowadays
        case 0: // distant sirens
            for (int k = 0; k < 2; ++k)
                b.add(at(0.6f + 1.3f * k),
                      tone(
                          4.2f, wave::triangle,
                          [k](float t) { return (700 + 220 * std::sin(two_pi * 0.5f * t)) * (1 - 0.04f * t) - 60 * k; },
                          swell(1.2f, 4.2f, 1.8f)),
                      0.1f, k ? 0.7f : -0.5f);
            b.add(0, rumble(len, seed, 200, swell(2, len, 2)), 0.2f);
            break;
        case 1: // thunder
            b.add(at(0.3f), noise(0.15f, seed, svf::low, constant(2500), 0.7f, decay(0.002f, 0.05f)), 0.7f);
            b.add(at(0.3f),
                  rumble(5.2f, seed + 3, 260,
                         [](float t) { return hit(t, 0.05f, 0.9f) * (0.7f + 0.3f * std::sin(9 * t)); }),
                  0.6f, -0.2f);
            b.add(at(0.32f),
                  noise(4.5f, seed + 5, svf::band, glide(900, 350, 3.f), 0.9f,
                        [](float t) { return hit(t, 0.03f, 0.7f) * (0.6f + 0.4f * std::sin(7 * t)); }),
                  0.8f, 0.1f);
            b.add(at(1.4f), rumble(4.0f, seed + 4, 160, decay(0.3f, 1.1f)), 0.45f, 0.3f);
            break;
        case 2: // a radio between stations
            // Starts are 0.75 s apart and a burst lasts 0.6 s at most, so the voices do not
            // overlap. f is drawn once, when the lambda is made; drawing inside it would pick a
            // new centre for every sample.
            for (int k = 0; k < 7; ++k) {
                const float start = 0.4f + 0.75f * k, dur = r.range(0.3f, 0.6f);
                b.add(at(start),
                      noise(
                          dur, seed + 10 + k, svf::band,
                          [f = r.range(600, 1400)](float t) { return f * (1 + 0.2f * std::sin(40 * t)); }, 5,
                          swell(0.03f, dur, 0.05f)),
                      0.3f, 0.2f);
            }
            b.add(0, noise(len, seed + 5, svf::high, constant(2500), 0.7f, swell(0.8f, len, 1.5f)), 0.05f, 0.2f);
            b.add(0, crackle(len, seed + 6, 25, 3000, swell(0.5f, len, 1.5f)), 0.2f, 0.2f);
            break;
        case 3: wind(520, 3.5f, 0.45f); break;
        case 4: { // a helicopter passes
            signal s(static_cast<size_t>(samples(len)));
            rng w(seed);
            svf lp(svf::low);
            for (size_t i = 0; i < s.size(); ++i) {
                const float t = static_cast<float>(i) / rate;
                // A raised cosine, 0 to 1 eleven times a second; squaring it below narrows the
                // peaks into separate thumps: 0.5 becomes 0.25 while 1 stays 1.
                const float blade = 0.5f + 0.5f * std::cos(two_pi * 11.f * t);
                s[i] = lp.next(w.bipolar(), 500, 0.8f) * blade * blade * swell(2.5f, len, 2.5f)(t);
            }
            for (int k = 0; k < 3; ++k) { // pan across in three steps
                // Triangular windows centred at 1/6, 1/2 and 5/6 of the length. Between those
                // points neighbours add up to 1: at one third, copies 0 and 1 are both at 0.5, so
                // the level holds steady while the place changes.
                signal part(s.size());
                for (size_t i = 0; i < s.size(); ++i)
                    part[i] = s[i] * std::max(0.f, 1 - std::fabs(3.f * i / s.size() - k - 0.5f));
                b.add(0, part, 0.6f, -0.8f + 0.8f * k);
            }
            break;
        }
        case 5: // the hum of a city that does not know yet
            b.add(0, tone(len, wave::saw, constant(55), swell(1.5f, len, 2)), 0.03f);
            b.add(0, noise(len, seed, svf::low, constant(700), 0.6f, swell(1.5f, len, 2)), 0.25f);
            for (int k = 0; k < 3; ++k)
                b.add(at(r.range(0.5f, 4)),
                      tone(0.6f, wave::square, constant(r.range(380, 460)), swell(0.02f, 0.6f, 0.1f)), 0.02f,
                      r.range(-1, 1));
            break;
        // mystic
        case 6:
            for (int k = 0; k < 3; ++k) b.add(at(0.3f + 1.7f * k), bell(n(38, 0.9f, 0.6f)), 0.5f);
            break;
        case 7: // whispers
            // The sines have no two_pi, so 30 and 55 are radians per second: the centre flutters
            // about 4.8 times and the level about 8.8 times a second.
            for (int k = 0; k < 10; ++k) {
                const float start = r.range(0.2f, 4.8f), dur = r.range(0.4f, 0.9f);
                b.add(at(start),
                      noise(
                          dur, seed + 20 + k, svf::band,
                          [f = r.range(1800, 3200)](float t) { return f * (1 + 0.4f * std::sin(30 * t)); }, 4,
                          [dur](float t) { return swell(0.1f, dur, 0.2f)(t) * (0.6f + 0.4f * std::sin(55 * t)); }),
                      0.35f, r.range(-0.9f, 0.9f));
            }
            break;
        case 8: wind(380, 9.f, 0.6f); break; // a howling wind
        case 9:                              // a low drone that beats
            // 0.15 of a semitone separates the first two pads: about 55 and 55.5 Hz, which beat
            // roughly once in 2 s. The third lies a fifth above.
            for (float m : {33.f, 33.15f, 40.f}) b.add(0, pad(n(m, 3.2f, 0.8f)), 0.4f);
            b.add(at(1), choir(n(45, 2.5f, 0.5f, seed)), 0.2f);
            break;
        case 10: // a heartbeat under the earth
            // A pair of thumps 0.22 s apart every 0.85 s, about 71 beats a minute. Notes 30 and 29
            // lie below 50 Hz, far under the 180 Hz cut made at the end, so the short noise bursts
            // that double them carry much of the knock.
            for (int k = 0; k < 6; ++k) {
                b.add(at(0.5f + 0.85f * k), tom(n(30, 0.1f, 0.9f, seed + k)), 0.6f);
                b.add(at(0.5f + 0.85f * k + 0.22f), tom(n(29, 0.1f, 0.6f, seed + 10 + k)), 0.5f);
                b.add(at(0.5f + 0.85f * k),
                      noise(0.12f, seed + 20 + k, svf::band, constant(420), 1.6f, decay(0.002f, 0.035f)), 0.9f);
                b.add(at(0.5f + 0.85f * k + 0.22f),
                      noise(0.12f, seed + 30 + k, svf::band, constant(380), 1.6f, decay(0.002f, 0.03f)), 0.6f);
            }
            break;
        case 11: // a chant far away
            for (int k = 0; k < 4; ++k)
                for (float m : {45.f, 52.f})
                    b.add(at(0.2f + 1.3f * k), choir(n(m + (k == 2 ? -2 : 0), 1.1f, 0.6f, seed + k)), 0.3f);
            break;
        }
    if (scenario == 2) {
        switch (index) {
        case 0: // the hum of machines
            b.add(0,
                  tone(
                      len, wave::saw, [](float t) { return 55 * (1 + 0.003f * std::sin(3 * t)); }, swell(1.5f, len, 2)),
                  0.1f);
            // The saw's second harmonic sits near 110 Hz, so this square at 110.5 beats slowly
            // against it.
            b.add(0, tone(len, wave::square, constant(110.5f), swell(2.5f, len, 2)), 0.03f, 0.3f);
            b.add(
                0,
                noise(
                    len, seed, svf::band, [](float t) { return 300 + 200 * std::sin(0.5f * t); }, 6, swell(1, len, 2)),
                0.2f);
            break;
        case 1: // data chirps
            for (int k = 0; k < 14; ++k) {
                static const float scale[] = {81, 84, 86, 88, 91, 93};
                b.add(at(0.2f + 0.38f * k), glass(n(scale[r.next() % 6], 0.03f, 0.4f)), 0.25f, r.range(-0.8f, 0.8f));
            }
            echo(b, 0.19f, 0.4f, 0.4f, 4000);
            break;
        case 2: // a scanner sweeps
            // Climbs 1200 Hz a second from 400 to about 2100 Hz, with a wobble that widens as time
            // goes on, since it is multiplied by t. Sweeps start 1.8 s apart and last 1.4 s,
            // moving from left to right.
            for (int k = 0; k < 3; ++k)
                b.add(at(0.3f + 1.8f * k),
                      tone(
                          1.4f, wave::sine, [](float t) { return 400 + 1200 * t * (1 + 0.1f * std::sin(60 * t)); },
                          swell(0.2f, 1.4f, 0.6f)),
                      0.12f, -0.6f + 0.6f * k);
            echo(b, 0.3f, 0.4f, 0.35f, 3000);
            break;
        case 3: // a ship flies over
            b.add(0, noise(len, seed, svf::band, glide(300, 1200, 3), 1.2f, swell(2.5f, len, 3)), 0.6f);
            // tanh gives the pitch drop of something flying past: near 104 Hz at the start, 88 at
            // 3 s, near 72 at the end. It falls fastest at 3 s, just as the swell leaves its
            // loudest point.
            b.add(
                0,
                tone(
                    len, wave::saw, [](float t) { return 80 * (1.1f - 0.2f * std::tanh(t - 3)); }, swell(2.5f, len, 3)),
                0.12f);
            break;
        case 4: // distant laser fire
            for (int k = 0; k < 7; ++k)
                b.add(at(0.4f + r.range(0, 4.5f)),
                      tone(0.35f, wave::saw, glide(r.range(1800, 2600), 180, 0.3f), decay(0.003f, 0.08f)), 0.08f,
                      r.range(-0.8f, 0.8f));
            break;
        default: // a swarm of drones
            // Five squares 26 Hz apart, each with its own sway and tremolo rate, so the pattern
            // between them keeps changing. The 6 in swell(2, 6, 2) has to match len.
            for (int k = 0; k < 5; ++k)
                b.add(0,
                      tone(
                          len, wave::square,
                          [k](float t) { return 360 + 26 * k + 12 * std::sin((1.1f + 0.3f * k) * t); },
                          [k](float t) { return swell(2, 6, 2)(t) * (0.6f + 0.4f * std::sin((17 + 3 * k) * t)); }),
                      0.02f, -0.8f + 0.4f * k);
            break;
        }
    } else if (scenario == 3) {
        switch (index) {
        case 0:
            for (int k = 0; k < 4; ++k) b.add(at(0.2f + 1.25f * k), bell(n(43, 0.7f, 0.7f)), 0.45f);
            break; // the church bell
        case 1: wind(300, 2.5f, 0.5f); break;
        case 2: // fire
            b.add(0, crackle(len, seed, 60, 1800, swell(1, len, 2)), 0.7f);
            b.add(0, rumble(len, seed + 1, 300, swell(1.5f, len, 2)), 0.2f);
            break;
        case 3: // war drums beyond the hills
            for (int k = 0; k < 10; ++k) {
                const float strength = k % 4 == 0 ? 1.f : 0.6f;
                b.add(at(0.3f + 0.5f * k), tom(n(k % 4 == 0 ? 38 : 43, 0.1f, strength, seed + k)), 0.5f, -0.2f);
                b.add(at(0.3f + 0.5f * k),
                      noise(0.1f, seed + 20 + k, svf::band, constant(900), 1.4f, decay(0.001f, 0.025f)),
                      1.0f * strength, -0.2f);
            }
            break;
        case 4: // monks chant
            for (int k = 0; k < 4; ++k)
                for (float m : {40.f, 47.f})
                    b.add(at(0.2f + 1.4f * k), choir(n(m + (k % 2 ? 2 : 0), 1.2f, 0.6f, seed + k)), 0.3f);
            break;
        default: // steel on steel in a far battle
            for (int k = 0; k < 9; ++k)
                b.add(at(r.range(0.3f, 5)), bell(n(r.range(84, 92), 0.0f, 0.4f)), 0.12f, r.range(-0.9f, 0.9f));
            b.add(0, noise(len, seed, svf::band, constant(500), 1.0f, swell(2, len, 2)), 0.15f);
            break;
        }
    }
    // Far away: dark and roomy.
    b.resize(std::max(b.frames(), at(len)));
    buffer out = b;
    reverb(out, 0.9f, 0.6f, 0.3f);
    dc_block(out);
    for_small_speakers(out, 180, false);
    trim(out, -60, 8.f);
    fade_edges(out, 0.05f, 0.8f);
    normalise(out, db(-10));
    return out;
}

buffer music(const std::string& file, std::uint64_t seed)
{
    std::ifstream in(file);
    // A file that cannot be opened ends here with a plain runtime_error; mistakes in the text come
    // from parse_score as score_error with the path and line.
    if (!in) throw std::runtime_error("cannot read score " + file);
    std::stringstream text;
    text << in.rdbuf();
    buffer b = render_score(parse_score(text.str(), file), seed);
    {
        // The DC filter runs over two periods so that the kept one is its steady state, still a loop.
        const int n = b.frames();
        buffer twice(2 * n);
        twice.add(0, b);
        twice.add(n, b);
        dc_block(twice);
        for (int i = 0; i < n; ++i) {
            b.l[i] = twice.l[n + i];
            b.r[i] = twice.r[n + i];
        }
    }
    // Comes after the DC filter and before the loudness is measured, so the bass cut here does not
    // count towards it. true because the piece repeats.
    for_small_speakers(b, 150, true);
    // Music sits under the effects: a loudness of -20 dBFS RMS, peaks rounded off below -1 dBFS.
    double sum = 0;
    for (int i = 0; i < b.frames(); ++i) sum += b.l[i] * b.l[i] + b.r[i] * b.r[i];
    // Both channels go into one mean, hence 2 samples per frame. max keeps an empty buffer from
    // dividing by zero, and the test below leaves silence unscaled.
    const float rms = static_cast<float>(std::sqrt(sum / (2.0 * std::max(1, b.frames()))));
    if (rms > 0) b.scale(db(-20) / rms);
    const float ceiling = db(-1.5f);
    // Dividing by the ceiling first makes soft_clip treat that level as 1. This follows the
    // scaling, which would otherwise lift the rounded peaks again, and handles each sample by
    // itself, so the end still meets the beginning.
    for (int i = 0; i < b.frames(); ++i) {
        b.l[i] = ceiling * soft_clip(b.l[i] / ceiling);
        b.r[i] = ceiling * soft_clip(b.r[i] / ceiling);
    }
    return b;
}

} // namespace

// Lists the sounds with the functions that make them; nothing is rendered here. Scores are read
// when an entry is called, so an unreadable file shows up then. The list comes to 10 effects, 4 *
// 13 scenario sounds, the shield and 3 pieces of music: 66.
std::vector<sound_def> catalogue(const std::string& scores_dir)
{
    std::vector<sound_def> all;
    // Short clicks are mono; the effects that move across or spread out keep their stereo.
    auto effect = [&](const std::string& name, int channels, buffer (*f)()) {
        all.push_back({"sounds/" + name, channels, 0.3f, false, f});
    };
    effect("button_click", 1, button_click);
    effect("story_slider", 2, story_slider);
    effect("story_buy", 2, story_buy);
    effect("story_select", 1, story_select);
    effect("point_appeared", 1, point_appeared);
    effect("point_gathered", 1, point_gathered);
    effect("button_back", 1, button_back);
    effect("sound_lose", 2, sound_lose);
    effect("sound_victory", 2, sound_victory);
    effect("sound_achievement", 2, sound_achievement);
    const auto& names = scenario_names();
    // s, b and i are captured by value because the entries outlive the loops. The T and B numbers
    // in the names count from 1, so T3B2 is branch_sound(2, 1), while the backgrounds count from
    // 0.
    for (int s = 0; s < 4; ++s) {
        all.push_back({"sounds/sound_R_" + names[s], 2, 0.2f, false, [s] { return escape_sound(s); }});
        for (int b = 0; b < 6; ++b)
            all.push_back({"sounds/scenario/T" + std::to_string(s + 1) + "B" + std::to_string(b + 1), 2, 0.2f, false,
                           [s, b] { return branch_sound(s, b); }});
        for (int i = 0; i < 6; ++i)
            all.push_back({"sounds/scenario/background/" + names[s] + "_" + std::to_string(i), 2, 0.1f, false,
                           [s, i] { return ambience(s, i); }});
    }
    all.push_back({"sounds/scenario/R_shield", 2, 0.2f, false, shield_sound});
    const std::pair<const char*, const char*> scores[] = {
        {"music/music2", "intro"}, {"music/ambient_menu", "menu"}, {"music/ambient_game", "game"}};
    std::uint64_t seed = 7;
    for (const auto& [path, score] : scores) {
        const std::string file = scores_dir + "/" + score + ".score";
        // The pieces get seeds 7, 8 and 9 by position, copied into the lambda before the
        // increment. Reordering the list would change the small variations in how they are played.
        all.push_back({path, 2, 0.15f, true, [file, seed] { return music(file, seed); }});
        ++seed;
    }
    return all;
}

} // namespace synth

// The instruments: each renders one note (pitch as a MIDI number, held for `hold` seconds, velocity
// 0..1) as a mono signal including its release. Drums ignore the pitch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

using signal = std::vector<float>;

struct note {
    float midi = 57;
    float hold = 0.25f;
    float velocity = 0.8f;
    std::uint64_t seed = 1; // the noise of drums and plucks
};

signal pad(const note& n);     // detuned saws, slow swell, dark filter
signal strings(const note& n); // a bowed ensemble: saws with vibrato, brighter than the pad
signal choir(const note& n);   // saws through "ah" formants
signal bass(const note& n);    // saw and sub sine, plucked filter
signal pluck(const note& n);   // Karplus-Strong string
signal bell(const note& n);    // two-operator FM, inharmonic, long ring
signal glass(const note& n);   // soft sine keys with a glassy overtone
signal lead(const note& n);    // square and saw, delayed vibrato
signal brass(const note& n);   // saws with a filter that opens with the attack
signal kick(const note& n);
signal snare(const note& n);
signal hat(const note& n);
signal tom(const note& n);  // pitched by the note
signal boom(const note& n); // a cinematic low hit with a noise tail
signal shaker(const note& n);

using instrument_fn = signal (*)(const note&);
// The instrument of a name used in scores; nullptr for an unknown name.
instrument_fn find_instrument(const std::string& name);

} // namespace synth

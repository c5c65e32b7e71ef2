// A picture of a sound for review: a spectrogram (time across, log frequency up, level as colour)
// above the waveform's envelope. DOES NOT judge the sound; the measures do.
#pragma once
#include <string>

#include "synth/dsp.hpp"

namespace synth {

// Writes a PNG `width` pixels wide; throws std::runtime_error when it cannot.
void write_spectrogram(const buffer& b, const std::string& png, int width = 1200);

} // namespace synth

// Sound files: Ogg Vorbis (libvorbisenc) and 16-bit WAV written from a buffer, either read back,
// and the measures we judge a sound by when nobody can listen.
#pragma once
#include <string>

#include "synth/dsp.hpp"

namespace synth {

// channels 1 mixes the buffer down to mono. Quality is Vorbis's -0.1 .. 1. The stream serial is
// fixed, so the same buffer always gives the same bytes. Throws std::runtime_error on failure.
void write_ogg(const std::string& path, const buffer& b, int channels, float quality);
void write_wav(const std::string& path, const buffer& b, int channels);

// Reads an .ogg or .wav (by its extension); mono comes back on both sides.
buffer read_audio(const std::string& path);

struct measures {
    float seconds = 0;
    float peak_db = -120;    // highest sample, dBFS
    float rms_db = -120;     // over the whole sound
    float loudest_db = -120; // the loudest 400 ms window (RMS)
    float seam = 0;          // the jump from the last sample to the first, in units of the sound's
                             // typical (mean) sample-to-sample step (a few or less: no click when looping)
    float seam_p99 = 0;      // the same jump against the step that 99 % of the steps stay under
                             // (below 1: the seam is no sharper than the music itself)
    float head_db = -120;    // RMS of the first and last 5 ms: a one-shot should start and end near silence
    float tail_db = -120;
    float dc_db = -120;               // the mean of the samples: an offset wastes headroom and thumps at the start
    float low = 0, mid = 0, high = 0; // shares of the energy below 250 Hz, to 2.5 kHz, above: a phone's
                                      // speaker loses most of the low share
};
measures measure(const buffer& b);

} // namespace synth

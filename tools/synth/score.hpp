// The step notation of the music and its rendering. A score is a text file:
//   tempo 76                 beats per minute          steps 4    steps per beat
//   space room=0.9 damp=0.4 wet=0.3 echo=1.5 feedback=0.4 mix=0.3   (echo in beats)
//   track lead bell vol=0.5 pan=-0.3 space=0.6 octave=0 loose=6   (loose: up to 6 ms late, as a player)
//   pattern A                then lines "TRACK: tokens", one token per step:
//     A3  C#4  Bb2           a note (scientific pitch); "A3+C4+E4" a chord; a trailing ! or ? plays it louder or softer
//     x X o                  a drum hit: normal, accented, soft (drum tracks ignore pitch)
//     -                      holds the note before;  .  rest;  |  a bar line, ignored
//   song A A B A             the arrangement (one line or several)
// A '#' that begins a word starts a comment. Looping scores fold their tails back onto the start so that the end flows
// into the beginning without a seam.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth/dsp.hpp"
#include "synth/instruments.hpp"

namespace synth {

struct score_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct score_track {
    std::string name;
    instrument_fn instrument = nullptr;
    float volume = 0.5f, pan = 0, space = 0.3f;
    int octave = 0;
    float loose = 0; // milliseconds: each note starts up to this much late, from the score's seed
};

struct score_event {
    int step = 0;   // from the start of its pattern
    int length = 1; // in steps, holds included
    std::vector<float> midi;
    float velocity = 0.8f;
};

struct score {
    float tempo = 80;
    int steps_per_beat = 4;
    bool loop = true;
    float room = 0.85f, damp = 0.5f, wet = 0.25f, echo_beats = 0, feedback = 0.35f, echo_mix = 0;
    std::vector<score_track> tracks;
    std::map<std::string, std::map<std::string, std::vector<score_event>>> patterns; // pattern -> track -> events
    std::map<std::string, int> pattern_steps;
    std::vector<std::string> song;

    double step_seconds() const { return 60.0 / tempo / steps_per_beat; }
    int total_steps() const;
    double seconds() const { return total_steps() * step_seconds(); }
};

// Reads a score; throws score_error "origin:line: why" for anything it cannot understand.
score parse_score(const std::string& text, const std::string& origin);

// Plays the score into a stereo buffer; a looping score comes back exactly seconds() long.
buffer render_score(const score& s, std::uint64_t seed);

// The MIDI number of a pitch name ("A4" = 69, "C#3", "Bb2"); throws score_error when malformed.
float parse_pitch(const std::string& name);

} // namespace synth

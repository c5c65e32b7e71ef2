// Step-notation scores: parsing and playing.
#include "synth/score.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace synth {

// Turns step-notation text into a score and a score into stereo sound. parse_score goes through
// the text once, filling tracks, patterns and song order, with parse_pitch giving the MIDI
// numbers; a mistake ends it with a score_error that carries the line number. render_score then
// walks the song with a running step offset, plays the events through their instruments into a dry
// and a space buffer, and mixes the two. It relies on what parsing has checked: that song names
// have a length and tracks an instrument.
float parse_pitch(const std::string& name)
{
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw score_error("bad pitch " + name);
    int semitone = base[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) throw score_error("bad pitch " + name);
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "A10" is refused. The length test comes first, which keeps
    // name[i] within the text for a name such as "A-".
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') throw score_error("bad pitch " + name);
    octave = name[i] - '0';
    if (negative) octave = -octave;
    // Octave -1 begins at 0, hence the + 1: "A4" gives (4 + 1) * 12 + 9 = 69 and "Bb2" gives 3 *
    // 12 + 10 = 46. "Cb4" comes out as 59, just below C4, as the semitone may be -1.
    return static_cast<float>((octave + 1) * 12 + semitone);
}

int score::total_steps() const
{
    int n = 0;
    for (const auto& p : song) n += pattern_steps.at(p);
    return n;
}

namespace {

float number(const std::string& key, const std::string& value)
{
    try {
        size_t used = 0;
        const float v = std::stof(value, &used);
        // stof stops at the first character it cannot use, so "76bpm" would pass as 76; comparing
        // the length refuses it. The throw lands in the catch below, which gives malformed, empty
        // and too large values the same message.
        if (used != value.size()) throw std::invalid_argument(value);
        return v;
    } catch (const std::exception&) {
        throw score_error("bad number for " + key + ": " + value);
    }
}

// key=value words into a map.
std::map<std::string, std::string> options(std::istringstream& words)
{
    std::map<std::string, std::string> out;
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) throw score_error("expected key=value, got " + word);
        out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

} // namespace

score parse_score(const std::string& text, const std::string& origin)
{
    score s;
    std::istringstream lines(text);
    std::string line, pattern;
    std::map<std::string, int> track_steps; // steps written so far in the current pattern, per track
    int number_of_line = 0;
    // Checks the pattern being left and records its length. All its tracks need equal step counts,
    // since render_score moves on by one length per pattern; a shorter part has to be filled with
    // rests.
    auto close_pattern = [&]() {
        if (pattern.empty()) return;
        int steps = 0;
        for (const auto& [track, n] : track_steps) steps = std::max(steps, n);
        for (const auto& [track, n] : track_steps)
            if (n != steps)
                throw score_error("pattern " + pattern + ": track " + track + " has " + std::to_string(n) +
                                  " steps, the longest has " + std::to_string(steps));
        if (steps == 0) throw score_error("pattern " + pattern + " is empty");
        s.pattern_steps[pattern] = steps;
        track_steps.clear();
    };
    try {
        while (std::getline(lines, line)) {
            ++number_of_line;
            // A comment starts with a '#' that begins a word (in "C#4" it is a sharp).
            for (size_t i = 0; i < line.size(); ++i)
                if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                    line.erase(i);
                    break;
                }
            std::istringstream words(line);
            std::string head;
            if (!(words >> head)) continue;
            if (head == "tempo") {
                std::string v;
                words >> v;
                s.tempo = number("tempo", v);
                if (s.tempo < 20 || s.tempo > 300) throw score_error("tempo out of range");
            } else if (head == "steps") {
                std::string v;
                words >> v;
                // The fraction is dropped before the range test, so 4.7 counts as 4 and 0.5 as 0,
                // which is refused; the value is a divisor in step_seconds().
                s.steps_per_beat = static_cast<int>(number("steps", v));
                if (s.steps_per_beat < 1 || s.steps_per_beat > 16) throw score_error("steps out of range");
            } else if (head == "loop") {
                std::string v;
                words >> v;
                if (v != "yes" && v != "no") throw score_error("loop is yes or no");
                s.loop = v == "yes";
            } else if (head == "space") {
                for (const auto& [k, v] : options(words)) {
                    const float x = number(k, v);
                    if (k == "room")
                        s.room = x;
                    else if (k == "damp")
                        s.damp = x;
                    else if (k == "wet")
                        s.wet = x;
                    else if (k == "echo")
                        s.echo_beats = x;
                    else if (k == "feedback")
                        s.feedback = std::clamp(x, 0.f, 0.9f);
                    else if (k == "mix")
                        s.echo_mix = x;
                    else
                        throw score_error("unknown space option " + k);
                }
            } else if (head == "track") {
                score_track t;
                std::string instrument;
                if (!(words >> t.name >> instrument)) throw score_error("expected: track NAME INSTRUMENT [options]");
                t.instrument = find_instrument(instrument);
                if (!t.instrument) throw score_error("unknown instrument " + instrument);
                for (const auto& tr : s.tracks)
                    if (tr.name == t.name) throw score_error("track " + t.name + " defined twice");
                for (const auto& [k, v] : options(words)) {
                    const float x = number(k, v);
                    if (k == "vol")
                        t.volume = x;
                    else if (k == "pan")
                        t.pan = x;
                    else if (k == "space")
                        t.space = std::clamp(x, 0.f, 1.f);
                    else if (k == "octave")
                        t.octave = static_cast<int>(x);
                    else if (k == "loose")
                        t.loose = std::clamp(x, 0.f, 30.f);
                    else
                        throw score_error("unknown track option " + k);
                }
                s.tracks.push_back(t);
            } else if (head == "pattern") {
                // Must run before the next line overwrites `pattern`, because the lambda files the
                // length under the name held there.
                close_pattern();
                if (!(words >> pattern)) throw score_error("expected: pattern NAME");
                if (s.patterns.count(pattern)) throw score_error("pattern " + pattern + " defined twice");
                // Naming the entry creates it, so a second definition is caught even if this one
                // is given no notes.
                s.patterns[pattern];
            } else if (head == "song") {
                close_pattern();
                // Without this the close at the next pattern, song or end of text would look at
                // the old name with its step counts gone and report it as empty. It also makes a
                // note line after the song an error.
                pattern.clear();
                std::string p;
                while (words >> p) s.song.push_back(p);
            } else if (head.back() == ':') {
                if (pattern.empty()) throw score_error("notes outside a pattern");
                const std::string track = head.substr(0, head.size() - 1);
                if (std::none_of(s.tracks.begin(), s.tracks.end(), [&](const auto& t) { return t.name == track; }))
                    throw score_error("unknown track " + track);
                auto& events = s.patterns[pattern][track];
                // A reference into the map, so a further line for the same track in this pattern
                // carries on at the step where the last one stopped.
                int& step = track_steps[track];
                std::string token;
                while (words >> token) {
                    if (token == "|") continue;
                    if (token == "-") {
                        // The last event has to end right here. In "A3 - -" the length grows to 3;
                        // in "A3 . -" the event ends at step 1 while step is 2, so the hold is
                        // refused.
                        if (events.empty() || events.back().step + events.back().length != step)
                            throw score_error("'-' holds nothing");
                        ++events.back().length;
                    } else if (token != ".") {
                        score_event e;
                        e.step = step;
                        if (token.back() == '!') {
                            e.velocity = 1.0f;
                            token.pop_back();
                        } else if (token.back() == '?') {
                            e.velocity = 0.5f;
                            token.pop_back();
                        }
                        if (token == "x")
                            e.midi = {60};
                        else if (token == "X") {
                            e.midi = {60};
                            e.velocity = 1.0f;
                        } else if (token == "o") {
                            e.midi = {60};
                            e.velocity = 0.45f;
                        } else {
                            std::istringstream chord(token);
                            std::string pitch;
                            while (std::getline(chord, pitch, '+')) e.midi.push_back(parse_pitch(pitch));
                        }
                        events.push_back(e);
                    }
                    ++step;
                }
            } else {
                throw score_error("unknown line: " + head);
            }
        }
        close_pattern();
        if (s.tracks.empty()) throw score_error("no tracks");
        if (s.song.empty()) throw score_error("no song");
        for (const auto& p : s.song)
            if (!s.pattern_steps.count(p)) throw score_error("song names unknown pattern " + p);
    } catch (const score_error& e) {
        throw score_error(origin + ":" + std::to_string(number_of_line) + ": " + e.what());
    }
    return s;
}

buffer render_score(const score& s, std::uint64_t seed)
{
    const double step = s.step_seconds();
    const int length = samples(s.seconds());
    buffer dry(length), space(length);
    // One generator serves the whole piece, drawn from in song, track and event order. The same
    // seed gives the same playing, while adding a note changes the draws of those after it.
    rng humanise(seed);
    int offset = 0; // in steps
    for (const auto& name : s.song) {
        const auto& pattern = s.patterns.at(name);
        for (const auto& track : s.tracks) {
            const auto it = pattern.find(track.name);
            if (it == pattern.end()) continue;
            for (const auto& e : it->second) {
                // One delay per event keeps the notes of a chord together. At tempo 120 with 4
                // steps per beat a step is 0.125 s, so step 4 of a pattern at offset 16 starts at
                // 2.5 s plus the delay.
                const int start = samples((offset + e.step) * step + track.loose * 0.001 * humanise.uniform());
                for (float midi : e.midi) {
                    note n;
                    n.midi = midi + 12.f * track.octave;
                    n.hold = static_cast<float>(e.length * step * 0.92);
                    // Varies the velocity by about 6 percent either way; the clamp keeps accents
                    // from going above 1.
                    n.velocity = std::clamp(e.velocity * (0.94f + 0.12f * humanise.uniform()), 0.f, 1.f);
                    n.seed = humanise.next();
                    const auto voice = track.instrument(n);
                    // `space` splits the volume: 0.5 with space 0.3 sends 0.35 here and 0.15 to
                    // the buffer that gets echo and reverb.
                    dry.add(start, voice, track.volume * (1 - track.space), track.pan);
                    space.add(start, voice, track.volume * track.space, track.pan);
                }
            }
        }
        offset += s.pattern_steps.at(name);
    }
    // Room for the echoes and the reverb to ring out before folding.
    space.resize(std::max(space.frames(), length) + samples(8));
    // Echo runs before the reverb so that its repeats are reverberated too. Beats become seconds:
    // 1.5 beats at tempo 90 are 1 s.
    if (s.echo_beats > 0 && s.echo_mix > 0)
        echo(space, static_cast<float>(s.echo_beats * 60 / s.tempo), s.feedback, s.echo_mix);
    reverb(space, s.room, s.damp, s.wet);
    dry.add(0, space);
    if (s.loop) {
        // Everything past the end sounds again from the start, as it will when the track loops.
        for (int i = length; i < dry.frames(); ++i) {
            // The modulo lets a tail longer than the piece wrap more than once: with length 100,
            // frame 250 lands on 50.
            dry.l[(i - length) % length] += dry.l[i];
            dry.r[(i - length) % length] += dry.r[i];
        }
        dry.resize(length);
    }
    return dry;
}

} // namespace synth

// The catalogue of every sound and music file the game loads, with how each one is made.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "synth/dsp.hpp"

namespace synth {

struct sound_def {
    std::string path; // resource path without extension: "sounds/button_click"
    int channels = 1;
    float quality = 0.3f; // Vorbis quality
    bool loop = false;    // music: must join its end to its start
    std::function<buffer()> make;
};

// Every sound; the music is read from the scores in `scores_dir`.
std::vector<sound_def> catalogue(const std::string& scores_dir);

// The scenarios in catalogue order; their number (1..4) is the "T" of the branch tags.
inline const std::vector<std::string>& scenario_names()
{
    static const std::vector<std::string> names{"nowadays", "mystic", "future", "past"};
    return names;
}

} // namespace synth

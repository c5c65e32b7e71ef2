// `endfall --template NAME --screenshot FILE.png`: one window template alone, laid out on a screen
// of the chosen size over a neutral background and written as a PNG, so a template can be
// reviewed without playing to it. The host runs it as it runs the game, in its screenshot mode:
// an offscreen window, fixed frames, the last one written.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace endfall {

struct template_screenshot {
    std::string template_name;    // a file resources/ui/<name>.xml
    std::filesystem::path output; // the PNG to write
    int width = 540;
    int height = 960;
    std::optional<int> language; // localization language (0 English, 1 Russian); none: English
    float seconds = 1.0f;        // window time run before the picture (pop-ins, fades, delays)
};

// Returns the process exit status: 0 when the PNG was written; 1 with the reason logged otherwise.
int render_template_screenshot(const template_screenshot& request);

} // namespace endfall

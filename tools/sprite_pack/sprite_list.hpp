// The ".sprites" rectangle list that sits next to a sheet "X.png": reading and writing it.
// One sprite a line: "name x y width height", pixels from the top-left of the picture, optionally
// followed by "border left bottom right top" for 9-slicing; '#' starts a comment.
#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

struct sprite_rect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool has_border = false;
    int left = 0, bottom = 0, right = 0, top = 0;
};

inline std::vector<sprite_rect> parse_sprite_list(const std::string& text, const std::string& origin) {
    std::vector<sprite_rect> rects;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        sprite_rect r;
        if (!(words >> r.name)) continue;
        auto fail = [&](const char* why) {
            throw std::runtime_error(origin + ":" + std::to_string(number) + ": " + why);
        };
        if (!(words >> r.x >> r.y >> r.width >> r.height)) fail("expected: name x y width height");
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0) fail("rectangle out of range");
        std::string word;
        if (words >> word) {
            if (word != "border" || !(words >> r.left >> r.bottom >> r.right >> r.top))
                fail("expected: border left bottom right top");
            if (r.left < 0 || r.bottom < 0 || r.right < 0 || r.top < 0 || r.left + r.right > r.width ||
                r.bottom + r.top > r.height)
                fail("border larger than the sprite");
            r.has_border = true;
        }
        if (words >> word) fail("unexpected text after the rectangle");
        rects.push_back(r);
    }
    return rects;
}

inline std::vector<sprite_rect> read_sprite_list(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream all;
    all << in.rdbuf();
    return parse_sprite_list(all.str(), path);
}

inline std::string format_sprite_list(const std::vector<sprite_rect>& rects, const std::string& header) {
    std::ostringstream out;
    out << "# " << header << "\n# name x y width height [border left bottom right top]\n";
    for (const auto& r : rects) {
        out << r.name << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height;
        if (r.has_border) out << " border " << r.left << ' ' << r.bottom << ' ' << r.right << ' ' << r.top;
        out << '\n';
    }
    return out.str();
}

} // namespace art

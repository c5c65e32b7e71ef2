// The ".sprites" rectangle list that sits next to a sheet "X.png": reading and writing it.
// One sprite a line: "name x y width height", pixels from the top-left of the picture, optionally
// followed by the 9-slice border "left bottom right top"; '#' starts a comment (docs/sprites.md).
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

// Reads the optional border after a sprite's rectangle (nothing, or all four numbers) and checks it
// against the sprite's size; returns why it is wrong, or nullptr.
inline const char* read_border(std::istream& words, sprite_rect& r)
{
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    if (rest.empty()) return nullptr;
    if (rest.size() != 4) return "expected nothing or the four border numbers: left bottom right top";
    int* border[] = {&r.left, &r.bottom, &r.right, &r.top};
    for (size_t i = 0; i < 4; ++i) {
        size_t used = 0;
        try {
            *border[i] = std::stoi(rest[i], &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != rest[i].size()) return "border numbers must be integers";
    }
    if (r.left < 0 || r.bottom < 0 || r.right < 0 || r.top < 0 || r.left + r.right > r.width ||
        r.bottom + r.top > r.height)
        return "border larger than the sprite";
    r.has_border = true;
    return nullptr;
}

inline std::vector<sprite_rect> parse_sprite_list(const std::string& text, const std::string& origin)
{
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
        if (const char* why = read_border(words, r)) fail(why);
        rects.push_back(r);
    }
    return rects;
}

inline std::vector<sprite_rect> read_sprite_list(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream all;
    all << in.rdbuf();
    return parse_sprite_list(all.str(), path);
}

inline std::string format_sprite_list(const std::vector<sprite_rect>& rects, const std::string& header)
{
    std::ostringstream out;
    out << "# " << header << "\n# name x y width height [left bottom right top]\n";
    for (const auto& r : rects) {
        out << r.name << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height;
        if (r.has_border) out << ' ' << r.left << ' ' << r.bottom << ' ' << r.right << ' ' << r.top;
        out << '\n';
    }
    return out.str();
}

} // namespace art

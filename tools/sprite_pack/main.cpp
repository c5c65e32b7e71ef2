// sprite_pack: packs the PNGs of a list into a sheet "OUT.png" with its rectangles "OUT.sprites".
// The list has one sprite a line: "name picture.png [left bottom right top]" (the 9-slice border); relative
// picture paths are taken from the list's folder; '#' starts a comment.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "sprite_pack/pack.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

// Asks stb_image for four channels whatever the file holds, so a 2 by 3 picture is always 24
// bytes. `n` receives the file's own channel count and is not used. The pixels are copied because
// the buffer belongs to stb_image and is freed here.
art::image load_png(const fs::path& path)
{
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot read picture " + path.string() + ": " + stbi_failure_reason());
    art::image img{w, h, std::vector<std::uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return img;
}

std::vector<art::pack_input> read_list(const fs::path& list)
{
    std::ifstream in(list);
    if (!in) throw std::runtime_error("cannot read " + list.string());
    std::vector<art::pack_input> inputs;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so errors name the line as an editor shows it.
        ++number;
        // The cut comes before the split into words, so neither a name nor a picture path can
        // contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        art::pack_input input;
        std::string file;
        if (!(words >> input.name)) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(list.string() + ":" + std::to_string(number) + ": " + why);
        };
        if (!(words >> file)) fail("expected: name picture.png [left bottom right top]");
        fs::path path = fs::path(file).is_absolute() ? fs::path(file) : list.parent_path() / file;
        input.picture = load_png(path);
        // A temporary rectangle of the picture's size, there so that read_border() can check the
        // border against it: a picture 10 wide with left 6 and right 6 is refused. Only the border
        // is copied back; the position is chosen later by the packer.
        art::sprite_rect r{input.name, 0, 0, input.picture.width, input.picture.height};
        if (const char* why = art::read_border(words, r)) fail(why);
        input.has_border = r.has_border;
        input.left = r.left;
        input.bottom = r.bottom;
        input.right = r.right;
        input.top = r.top;
        inputs.push_back(std::move(input));
    }
    return inputs;
}

} // namespace

// Returns 2 for wrong usage and 1 for a failure while reading, packing or writing.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: sprite_pack LIST OUT   (writes OUT.png and OUT.sprites)\n";
        return 2;
    }
    try {
        const fs::path list = argv[1];
        const std::string out = argv[2];
        const auto sheet = art::pack_sprites(read_list(list));
        fs::create_directories(fs::path(out).parent_path());
        // The last argument is the row length in bytes; rows follow each other without padding.
        if (!stbi_write_png((out + ".png").c_str(), sheet.picture.width, sheet.picture.height, 4,
                            sheet.picture.rgba.data(), sheet.picture.width * 4))
            throw std::runtime_error("cannot write " + out + ".png");
        std::ofstream rects(out + ".sprites", std::ios::binary);
        rects << art::format_sprite_list(sheet.rects, "made by sprite_pack from " + list.filename().string());
        // Tested after the write, so a file that could not be opened is reported here too.
        if (!rects) throw std::runtime_error("cannot write " + out + ".sprites");
    } catch (const std::exception& e) {
        std::cerr << "sprite_pack: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

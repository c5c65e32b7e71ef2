// The ".sprites" reader and the sprite sheet cache.
#include "engine/gfx/sprite_sheet.hpp"

#include "engine/device/log.hpp"
#include "engine/gfx/asset_cache.hpp"
#include "engine/res/resources.hpp"

#include <charconv>
#include <map>
#include <set>

namespace engine::gfx {
namespace {

// Builds sprites from a picture and an optional text list of rectangles, and caches the finished
// sheets by path. load_sprite works out which sheet a path means and asks load_sprite_sheet for
// it; that loads the texture first, because the list is checked against the picture's size, then
// runs parse_sprite_list and gives each accepted sprite a reference to the texture. Bad lines are
// gathered as errors and logged by the loader, so one of them costs a sprite and not the sheet.
// Sheets are cached whatever went wrong, which keeps a faulty list from being logged at every
// lookup.
std::map<std::string, std::shared_ptr<const sprite_sheet>, std::less<>> s_sheets;

// The words are views into the line, so they are valid only as long as the text behind it. A blank
// line gives an empty vector.
std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // After trailing blanks both loops stop at the end with i equal to start, and no empty
        // word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool to_int(std::string_view word, int& out)
{
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be consumed: "12" passes, while "12px" stops early and "1.5" stops at
    // the dot. A number too large for int reports an error.
    return error == std::errc() && end == word.data() + word.size();
}

// The slash is allowed because names like "icons/play" are looked up by load_sprite.
bool valid_name(std::string_view name)
{
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return !name.empty();
}

// A word of the file as a message may show it: a damaged or binary file must not put its raw bytes
// (control characters, broken UTF-8) into the log or the terminal. Printable ASCII stays, anything
// else becomes \xNN, and a long word is cut.
std::string shown(std::string_view word)
{
    constexpr std::size_t longest = 32;
    std::string out;
    for (std::size_t i = 0; i < word.size() && i < longest; ++i) {
        // Plain char may be signed; without the cast a byte above 0x7F could turn negative and
        // index outside the digits.
        const auto c = static_cast<unsigned char>(word[i]);
        // The backslash is escaped too, so a literal "\x41" in the file cannot be mistaken for an
        // escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            // High half first: byte 0xC3 gives digits 12 and 3, shown as "\xc3".
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    if (word.size() > longest) out += "...";
    return out;
}

std::string file_name(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// Divides the pixel rectangle by the texture size: 32, 16, 64, 32 in a 256x128 texture gives
// 0.125, 0.125, 0.25, 0.25. Without a texture the divisor is 1 and the pixel values come back
// unchanged.
glm::vec4 sprite::uv_rect() const
{
    const float w = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float h = texture ? static_cast<float>(texture->height()) : 1.0f;
    return {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

std::shared_ptr<const sprite> sprite_sheet::find(std::string_view name) const
{
    // A linear search is enough to be unambiguous, as parse_sprite_list refuses a second sprite of
    // the same name.
    for (const auto& s : sprites)
        if (s->name == name) return s;
    return nullptr;
}

// Each line passes a chain of checks, and the first that fails records one error and moves on to
// the next line. Sprites come back in file order, with no texture set; load_sprite_sheet fills
// that in.
std::vector<sprite> parse_sprite_list(std::string_view text, int picture_width, int picture_height,
                                      std::vector<sprite_list_error>& errors)
{
    std::vector<sprite> result;
    std::set<std::string, std::less<>> names;
    int line_number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;

        const auto words = split_words(line);
        if (words.empty() || words[0].front() == '#') continue;
        auto refuse = [&](std::string message) { errors.push_back({line_number, std::move(message)}); };
        // Five words are a name and a rectangle, nine add the border; the upper count also keeps
        // the index into v below eight.
        if (words.size() != 5 && words.size() != 9) {
            refuse("expected: name x y width height [left bottom right top]");
            continue;
        }
        if (!valid_name(words[0])) {
            refuse("bad sprite name \"" + shown(words[0]) + "\"");
            continue;
        }
        // The zeros stand as the border when a line has only five words.
        int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        bool numbers = true;
        for (size_t i = 1; i < words.size(); ++i) numbers = numbers && to_int(words[i], v[i - 1]);
        if (!numbers) {
            refuse("the values after the name must be whole numbers");
            continue;
        }
        const auto [x, y, w, h] = std::tuple(v[0], v[1], v[2], v[3]);
        // Subtracting from the picture size avoids overflow in x + w. In a picture 64 wide, a
        // sprite 16 wide may start at 48 at most.
        if (w < 1 || h < 1 || x < 0 || y < 0 || x > picture_width - w || y > picture_height - h) {
            refuse("rectangle outside the " + std::to_string(picture_width) + "x" + std::to_string(picture_height) +
                   " picture");
            continue;
        }
        // Opposite borders may meet but not cross: in a sprite 10 wide, 4 and 6 pass while 5 and 6
        // are refused.
        const auto [left, bottom, right, top] = std::tuple(v[4], v[5], v[6], v[7]);
        // Compared without adding, so borders near the int limit cannot overflow into "fits".
        if (left < 0 || bottom < 0 || right < 0 || top < 0 || left > w - right || bottom > h - top) {
            refuse("border larger than the sprite");
            continue;
        }
        // The name is claimed after all other checks, so a refused line does not block a later
        // correct line with the same name.
        if (!names.insert(std::string(words[0])).second) {
            refuse("sprite \"" + std::string(words[0]) + "\" is listed twice");
            continue;
        }
        sprite s;
        s.name = std::string(words[0]);
        // The file counts y down from the top and sprite rectangles count up from the bottom. In a
        // picture 128 high, y 16 with height 32 becomes 128 - 16 - 32 = 80.
        s.pixels = rect{static_cast<float>(x), static_cast<float>(picture_height - y - h), static_cast<float>(w),
                        static_cast<float>(h)};
        s.border = glm::vec4(left, bottom, right, top);
        result.push_back(std::move(s));
    }
    return result;
}

std::shared_ptr<const sprite_sheet> load_sprite_sheet(std::string_view path)
{
    if (auto found = s_sheets.find(path); found != s_sheets.end()) return found->second;

    auto sheet = std::make_shared<sprite_sheet>();
    sheet->texture = load_texture(path);
    // For a PNG whose header was read this does not wait for decoding; a raw picture has no header
    // size here, so the call waits for its worker.
    const int w = sheet->texture->width(), h = sheet->texture->height();
    std::vector<sprite> listed;
    if (res::is_valid_path(path) && res::exists(path, {".sprites"})) {
        std::vector<sprite_list_error> errors;
        try {
            // Against a missing picture no rectangle can be checked: accept any, keep the names.
            const int limit = sheet->texture->is_known_fallback() ? (1 << 24) : 0;
            listed = parse_sprite_list(res::read(path, {".sprites"}), limit ? limit : w, limit ? limit : h, errors);
        } catch (const res::missing_resource& missing) {
            // listed stays empty here, so the sheet is cached without sprites.
            log::error(std::string("sprites: ") + missing.what());
        }
        for (const auto& error : errors)
            log::error(std::string(path) + ".sprites:" + std::to_string(error.line) + ": " + error.message);
        if (sheet->texture->is_known_fallback()) {
            // Keep the names so lookups still succeed; each shows the whole checkerboard.
            for (auto& s : listed) s.pixels = rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
        }
    } else {
        sprite whole;
        whole.name = file_name(path);
        whole.pixels = rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
        listed.push_back(std::move(whole));
    }
    for (auto& s : listed) {
        // The sprite owns a share of the texture, so it stays usable after its sheet is gone or
        // the cache is cleared.
        s.texture = sheet->texture;
        sheet->sprites.push_back(std::make_shared<const sprite>(std::move(s)));
    }
    s_sheets.emplace(std::string(path), sheet);
    return sheet;
}

std::shared_ptr<const sprite> load_sprite(std::string_view path)
{
    // A path that names a PNG is settled in this branch and never falls through to the splitting
    // below.
    if (res::is_valid_path(path) && res::exists(path, {".png"})) {
        auto sheet = load_sprite_sheet(path);
        // This finds the whole-picture sprite, or a listed sprite that happens to carry the file's
        // own name.
        if (auto whole = sheet->find(file_name(path))) return whole;
        if (sheet->sprites.size() == 1) return sheet->sprites.front();
        log::error("sprite sheet " + std::string(path) + " has several sprites; name one of them");
        return nullptr;
    }
    // Sprite names may hold '/' themselves ("icons/play"), so every split of the path is tried, the
    // longest sheet path first.
    for (size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        // For "ui/buttons/icons/play" the first try is sheet "ui/buttons/icons" with sprite
        // "play", the next "ui/buttons" with "icons/play". The loop's slash > 0 test keeps the
        // sheet path from being empty and slash - 1 from wrapping round.
        const std::string_view sheet_path = path.substr(0, slash);
        if (res::is_valid_path(sheet_path) && res::exists(sheet_path, {".png", ".sprites"})) {
            // A sheet that lacks the name does not end the search; a shorter sheet path may still
            // hold it.
            if (auto s = load_sprite_sheet(sheet_path)->find(path.substr(slash + 1))) return s;
        }
    }
    // Failed lookups are not cached, so this is logged on each call.
    log::error("missing sprite: " + std::string(path));
    return nullptr;
}

namespace detail {
void clear_sprite_sheets()
{
    s_sheets.clear();
}
} // namespace detail

} // namespace engine::gfx

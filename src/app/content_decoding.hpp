// Whether the game can use the pictures and sounds the content names: each file read and decoded
// whole by the game's own decoders, within their limits (picture sides, clip length), sprite lists
// read against their picture's real size. Each file is decoded once per check.
// DOES NOT say whether a file is there: the content check asks that first.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace endfall {

class content_decoder {
public:
    // Why the picture at the resource path (no extension, ".png") cannot be used; nothing when it
    // decodes, and nothing when it was asked before (its problem is reported once).
    std::optional<std::string> picture_problem(std::string_view path);
    // The same for the clip at the path (".ogg", else ".wav").
    std::optional<std::string> sound_problem(std::string_view path);
    // The same for a sheet (path.png with path.sprites): the picture, then every refused line of the
    // list, measured against the picture's size. `sprite` is set when the list names it.
    std::optional<std::string> sheet_problem(std::string_view path, std::string_view sprite, bool& has_sprite);

private:
    struct picture {
        std::optional<std::string> problem;
        int width = 0, height = 0;
    };
    const picture& decode_picture(const std::string& path);
    std::optional<std::string> once(const std::string& what, const std::optional<std::string>& problem);

    std::map<std::string, picture, std::less<>> m_pictures;
    std::map<std::string, std::optional<std::string>, std::less<>> m_sounds;
    std::map<std::string, std::string, std::less<>> m_sheet_lists; // the list's text, read once
    std::map<std::string, bool, std::less<>> m_told;
};

// Whether Ogg bytes are whole: every page ends inside the file, the file ends with a page, and the
// last page closes the stream. A download or a copy cut short fails this; the decoder alone would
// play the part that is there.
std::optional<std::string> ogg_truncation(std::string_view bytes);

} // namespace endfall

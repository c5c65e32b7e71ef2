// Decoding the content's pictures and sounds for the content check.
#include "app/content_decoding.hpp"

#include "engine/audio/clip.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/res/resources.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace endfall {

// Answers why a picture, sheet or sound cannot be decoded, with a message or with nothing.
// Decoding results are kept in maps by path, failures included, so the first question does the
// work and later ones read the map. The public methods pass each problem through once(), which
// lets it out a single time per name. The Ogg page walk uses none of that state and runs only
// after decode_ogg has returned without throwing.
std::optional<std::string> ogg_truncation(std::string_view bytes)
{
    // A page: "OggS", version, header type (bit 2: end of stream), granule, serial, sequence,
    // checksum, the count of segments, their lengths, then the segments.
    constexpr std::size_t header_size = 27;
    // Stays false for empty input, which skips the loop and is then reported as having no closing
    // page.
    bool closed = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < header_size || bytes.substr(at, 4) != "OggS")
            return "cut short or damaged: no Ogg page at byte " + std::to_string(at);
        const auto type = static_cast<std::uint8_t>(bytes[at + 5]);
        const auto segments = static_cast<std::uint8_t>(bytes[at + 26]);
        // The segment lengths must lie inside the bytes before the loop below reads them. The
        // subtraction cannot wrap, because a full header was checked above.
        if (bytes.size() - at - header_size < segments)
            return "cut short inside the Ogg page at byte " + std::to_string(at);
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += static_cast<std::uint8_t>(bytes[at + header_size + i]);
        // Two segments of 255 and 10 bytes give 27 + 2 + 265 = 294 bytes.
        const std::size_t page = header_size + segments + body;
        if (bytes.size() - at < page) return "cut short inside the Ogg page at byte " + std::to_string(at);
        // Overwritten by each page, so only the last one decides: a closing page followed by an
        // ordinary one does not count.
        closed = (type & 0x04) != 0;
        at += page;
    }
    if (!closed) return "cut short: the Ogg stream has no closing page";
    return std::nullopt;
}

const content_decoder::picture& content_decoder::decode_picture(const std::string& path)
{
    if (const auto found = m_pictures.find(path); found != m_pictures.end()) return found->second;
    picture result;
    try {
        std::string error;
        if (const auto decoded = engine::gfx::decode_image(engine::res::read(path, {".png"}), &error)) {
            result.width = decoded->width;
            result.height = decoded->height;
        } else {
            // Width and height stay 0 on failure, so callers must look at the problem before using
            // them.
            result.problem = path + ".png: " + error;
        }
    } catch (const std::exception& e) {
        result.problem = e.what();
    }
    // Map entries do not move when others are added, so the returned reference stays valid while
    // more pictures are decoded.
    return m_pictures.emplace(path, std::move(result)).first->second;
}

std::optional<std::string> content_decoder::once(const std::string& what, const std::optional<std::string>& problem)
{
    if (!problem) return std::nullopt;
    // The insertion succeeds only the first time a name is seen. An answer without a problem
    // returned earlier and does not use up the name.
    return m_told.emplace(what, true).second ? problem : std::nullopt;
}

std::optional<std::string> content_decoder::picture_problem(std::string_view path)
{
    const std::string key(path);
    return once(key, decode_picture(key).problem);
}

std::optional<std::string> content_decoder::sheet_problem(std::string_view path, std::string_view sprite,
                                                          bool& has_sprite)
{
    const std::string key(path);
    auto list = m_sheet_lists.find(key);
    if (list == m_sheet_lists.end()) list = m_sheet_lists.emplace(key, engine::res::read(path, {".sprites"})).first;
    const picture& sheet = decode_picture(key);
    // Against a picture that does not decode only the names count, as in the game (which shows each
    // sprite as the whole stand-in picture).
    const int any_size = 1 << 24;
    std::vector<engine::gfx::sprite_list_error> errors;
    const auto sprites = engine::gfx::parse_sprite_list(list->second, sheet.problem ? any_size : sheet.width,
                                                        sheet.problem ? any_size : sheet.height, errors);
    // Set before the returns below, so the caller learns about the sprite even when the problem
    // has already been told.
    has_sprite = std::any_of(sprites.begin(), sprites.end(), [&](const auto& s) { return s.name == sprite; });
    // Uses the same name as picture_problem, so a broken picture is told once whichever of the two
    // asks first.
    if (sheet.problem) return once(key, sheet.problem);
    if (errors.empty()) return std::nullopt;
    std::string text;
    // The refused lines are joined into one text because once() lets out a single message per
    // name.
    for (const auto& error : errors)
        text += (text.empty() ? "" : "; ") + key + ".sprites:" + std::to_string(error.line) + ": " + error.message;
    return once(key + ".sprites", text);
}

std::optional<std::string> content_decoder::sound_problem(std::string_view path)
{
    const std::string key(path);
    auto found = m_sounds.find(key);
    if (found == m_sounds.end()) {
        std::optional<std::string> problem;
        try {
            const bool ogg = engine::res::exists(path, {".ogg"});
            const std::string bytes = engine::res::read(path, {ogg ? ".ogg" : ".wav"});
            if (ogg) {
                // The decoded clip is dropped; only an exception matters here, and it skips the
                // page walk.
                engine::audio::decode_ogg(key, bytes);
                if (auto cut = ogg_truncation(bytes)) problem = key + ".ogg: " + *cut;
            } else {
                engine::audio::decode_wav(key, bytes);
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
        found = m_sounds.emplace(key, std::move(problem)).first;
    }
    return once(key, found->second);
}

} // namespace endfall

// Reading the lock keys and making the lock message plain, bounded text.
#include "services/remote_lock.hpp"

#include "services/remote_config.hpp"

namespace endfall {
namespace {

// The length of the UTF-8 sequence starting at `text[at]`, or 0 when it is broken.
std::size_t sequence_length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0; // overlong forms and surrogates
    return length;
}

} // namespace

std::string plain_text(std::string_view text, std::size_t max_characters)
{
    std::string result;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size() && characters < max_characters;) {
        const std::size_t length = sequence_length(text, at);
        if (length == 0) {
            result += "\xEF\xBF\xBD"; // U+FFFD
            ++at;
        } else {
            const auto c = static_cast<unsigned char>(text[at]);
            const bool control = length == 1 && (c < 0x20 || c == 0x7F) && c != '\n' && c != '\t';
            // C1 controls (U+0080..U+009F) are two bytes starting with 0xC2.
            const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
            if (control || c1) {
                at += length;
                continue;
            }
            result.append(text.substr(at, length));
            at += length;
        }
        ++characters;
    }
    return result;
}

remote_lock check_remote_lock()
{
    if (!remote_config::ready()) return {};
    const bool locked = remote_config::get_bool_value("locked");
    const bool crash = remote_config::get_bool_value("crash");
    if (!locked && !crash) return {};
    // Read only when it is shown: this runs every frame, and copying a long message would allocate.
    return remote_lock{true, plain_text(remote_config::get_string_value("lock_message"), max_lock_message_characters)};
}

} // namespace endfall

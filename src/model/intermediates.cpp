// Tree adjustment: prices by depth and key, allowances, kill-speed boosts.
#include "model/intermediates.hpp"

#include "core/loader.hpp"
#include "engine/device/random.hpp"
#include "model/number_limits.hpp"
#include "model/scenario.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace endfall {

namespace {

// Walks the UTF-16 code units of UTF-8 text, one call per unit.
class utf16_units {
public:
    explicit utf16_units(std::string_view text) : m_text(text) {}

    // The next unit, or 0 at the end.
    std::uint16_t next()
    {
        // The second half of a surrogate pair goes out before any more text is read. 0 can mean
        // "nothing pending" because a low surrogate is at least 0xDC00.
        if (m_pending) return std::exchange(m_pending, 0);
        if (m_at >= m_text.size()) return 0;
        char32_t c = decode();
        // A code point above 0xFFFF becomes two units. U+1F600 leaves 0xF600 after the
        // subtraction, which gives 0xD83D now and 0xDE00 on the next call.
        if (c >= 0x10000) {
            c -= 0x10000;
            m_pending = static_cast<std::uint16_t>(0xDC00 | (c & 0x3FF));
            return static_cast<std::uint16_t>(0xD800 | (c >> 10));
        }
        return static_cast<std::uint16_t>(c);
    }

private:
    // Needs m_at inside the text; next() checks that first. Moves m_at on by at least one byte, so
    // bad input cannot stall the walk.
    char32_t decode()
    {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(m_text[i]); };
        const unsigned char b = byte(m_at);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || m_at + length > m_text.size()) {
            ++m_at;
            return 0xFFFD;
        }
        // The shift strips the length bits from the lead byte: the mask is 0x1F for two bytes,
        // 0x0F for three and 0x07 for four.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            // Only the lead byte is given up, so the bytes after it are decoded afresh: E2 41 42
            // yields U+FFFD, then "A" and "B".
            if ((byte(m_at + i) & 0xC0) != 0x80) {
                ++m_at;
                return 0xFFFD;
            }
            c = (c << 6) | (byte(m_at + i) & 0x3F);
        }
        m_at += length;
        return c;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::uint16_t m_pending = 0;
};

} // namespace

std::int32_t string_hash(std::string_view key)
{
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    utf16_units units(key);
    for (;;) {
        const std::uint16_t first = units.next();
        if (first == 0) break;
        // Unsigned arithmetic, because the products are meant to wrap round; signed overflow would
        // be undefined.
        h1 = (h1 * 33u) ^ first;
        const std::uint16_t second = units.next();
        if (second == 0) break;
        h2 = (h2 * 33u) ^ second;
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

int price_offset(std::string_view key)
{
    const std::int64_t h = string_hash(key);
    // A hash of -7 gives 7 mod 3 = 1, hence 0; the lowest hash, -2147483648, gives 2, hence +1.
    return static_cast<int>(std::llabs(h) % 3) - 1;
}

namespace {

serialize::evolving_tree load_tree(const std::string& path)
{
    serialize::evolving_tree tree = loader::load_serializable<serialize::evolving_tree>(path, false);
    // The numbers are checked as the file gives them, before add_contrast overwrites prices and
    // clamps kill speeds.
    refuse_absurd_numbers(path + ".xml", number_problems(tree));
    return tree;
}

} // namespace

intermediates::intermediates(const scenario& s, int difficulty_level)
    : intermediates(load_tree(s.tree_path()), s, difficulty_level)
{
}

intermediates::intermediates(serialize::evolving_tree tree, const scenario& s, int difficulty_level)
    : m_tree(std::move(tree))
{
    // A negative level turns into a huge index in the cast, so at() throws for it as well.
    const float price_mult = s.difficulty.at(static_cast<std::size_t>(difficulty_level)).points.price_growing_speed;
    add_contrast(m_tree.m_roots, 0, false, price_mult);
}

// Changes the nodes in place, parents before children. A second run over the same tree would boost
// the already boosted kill speeds again.
void intermediates::add_contrast(std::vector<serialize::tree_node>& nodes, int level, bool /*add*/, float price_mult)
{
    const float s = static_cast<float>(level) * price_mult;
    auto& random = engine::device::shared_random();
    for (auto& node : nodes) {
        // Replaces the file's price. With a multiplier of 2, a node at depth 3 costs 5, 6 or 7; at
        // depth 0 the sum is at most 1, so every root costs 1.
        node.m_price = std::max(1.0f, s + static_cast<float>(price_offset(node.m_loc_desc)));
        node.m_allowed = level == 0 ? static_cast<std::int32_t>(node.m_children.size()) : 1;
        // The boost is drawn from the clamped value too: a negative base (broken content) would
        // otherwise get a negative boost, bring people back to life and make every save of it
        // look damaged.
        const float k = std::max(0.0f, node.m_kill_speed);
        // Adds up to a tenth: a base of 2 ends between 2 and 2.2.
        node.m_kill_speed = k + random.range(0.0f, k / 10.0f);
        add_contrast(node.m_children, level + 1, false, price_mult);
    }
}

} // namespace endfall

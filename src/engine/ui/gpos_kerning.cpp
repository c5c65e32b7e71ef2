// Reading the pair-positioning lookups of the "kern" feature from a GPOS table.
#include "engine/ui/gpos_kerning.hpp"

#include <algorithm>
#include <bit>

namespace engine::ui {

namespace {

// Answers kerning queries straight from the bytes of a GPOS table. The constructor walks the
// feature and lookup lists once and keeps only the offsets of pair subtables, grouped by lookup.
// Each pair() call then visits those offsets, finds the left glyph through its coverage table and
// reads the adjustment by glyph pair or by class pair. The offsets index m_table, so its bytes
// must not change after construction.
constexpr std::uint16_t k_pair_adjustment = 2;
constexpr std::uint16_t k_extension = 9;
constexpr std::uint16_t k_x_advance = 0x0004;

// Bytes of a value record of the given format (every set bit is one 16-bit field).
std::size_t value_size(std::uint16_t format)
{
    // Format 0x0005 has two bits set, so its record takes 4 bytes.
    return 2u * static_cast<std::size_t>(std::popcount(format));
}
// Where the x advance sits in a value record: after the x and y placements it may have.
std::size_t x_advance_at(std::uint16_t format)
{
    // Format 0x0005 puts a 2-byte x placement first, so the advance is at 2; format 0x0004 gives
    // 0. The result means something only when the k_x_advance bit is set.
    return 2u * static_cast<std::size_t>(std::popcount(format & 0x0003u));
}

} // namespace

std::uint16_t gpos_kerning::u16(std::size_t at) const
{
    // Out-of-range reads give 0, so callers can follow offsets from the table without checking
    // each one.
    if (at + 2 > m_table.size()) return 0;
    // The table is big-endian: bytes 0x01, 0x02 give 0x0102.
    return static_cast<std::uint16_t>(m_table[at] << 8 | m_table[at + 1]);
}

std::uint32_t gpos_kerning::u32(std::size_t at) const
{
    return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
}

gpos_kerning::gpos_kerning(std::vector<std::uint8_t> table) : m_table(std::move(table))
{
    // An early return leaves m_lookups empty, and pair() then gives 0 for every pair.
    if (m_table.size() < 10 || u16(0) != 1) return;
    const std::size_t features = u16(6);
    const std::size_t lookups = u16(8);
    if (features == 0 || lookups == 0) return;
    // The lookups of every "kern" feature (one per script may name the same ones), in order.
    std::vector<std::uint16_t> wanted;
    const std::size_t feature_count = u16(features);
    for (std::size_t i = 0; i < feature_count; ++i) {
        const std::size_t record = features + 2 + 6 * i;
        // The tag below is read through iterators, not through u16, so it needs its own bounds
        // check.
        if (record + 6 > m_table.size()) break;
        if (!std::equal(m_table.begin() + static_cast<std::ptrdiff_t>(record),
                        m_table.begin() + static_cast<std::ptrdiff_t>(record + 4), "kern"))
            continue;
        // Feature offsets count from the start of the feature list, not of the table.
        const std::size_t feature = features + u16(record + 4);
        const std::size_t count = u16(feature + 2);
        for (std::size_t k = 0; k < count; ++k) wanted.push_back(u16(feature + 4 + 2 * k));
    }
    // Sorting restores lookup order and brings duplicates together for unique; a lookup kept twice
    // would have its kerning added twice.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    const std::size_t lookup_count = u16(lookups);
    for (std::uint16_t index : wanted) {
        if (index >= lookup_count) continue;
        const std::size_t lookup = lookups + u16(lookups + 2 + 2 * std::size_t{index});
        const std::uint16_t type = u16(lookup);
        const std::size_t subtables = u16(lookup + 4);
        std::vector<std::size_t> found;
        for (std::size_t s = 0; s < subtables; ++s) {
            std::size_t at = lookup + u16(lookup + 6 + 2 * s);
            std::uint16_t subtable_type = type;
            // An extension subtable only wraps another: the real type is at +2, and the 32-bit
            // offset counts from the wrapper itself.
            if (type == k_extension) {
                subtable_type = u16(at + 2);
                at += u32(at + 4);
            }
            if (subtable_type == k_pair_adjustment && at + 10 <= m_table.size()) found.push_back(at);
        }
        // Lookups without pair subtables are not stored, which keeps empty() truthful.
        if (!found.empty()) m_lookups.push_back(std::move(found));
    }
}

int gpos_kerning::coverage_index(std::size_t coverage, std::uint32_t glyph) const
{
    const std::uint16_t format = u16(coverage);
    const std::size_t count = u16(coverage + 2);
    // Both formats are sorted by glyph: binary searches.
    if (format == 1) {
        std::size_t lo = 0, hi = count;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const std::uint16_t g = u16(coverage + 4 + 2 * mid);
            if (g == glyph) return static_cast<int>(mid);
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid;
        }
    } else if (format == 2) {
        // Each range holds first glyph, last glyph and the first one's index: for 10 to 20
        // starting at 5, glyph 12 has index 7.
        std::size_t lo = 0, hi = count;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const std::size_t range = coverage + 4 + 6 * mid;
            if (glyph < u16(range))
                hi = mid;
            else if (glyph > u16(range + 2))
                lo = mid + 1;
            else
                return static_cast<int>(u16(range + 4) + (glyph - u16(range)));
        }
    }
    return -1;
}

std::uint16_t gpos_kerning::glyph_class(std::size_t class_def, std::uint32_t glyph) const
{
    const std::uint16_t format = u16(class_def);
    if (format == 1) {
        const std::uint32_t first = u16(class_def + 2);
        const std::uint32_t count = u16(class_def + 4);
        // The range test comes before the subtraction, which would otherwise wrap for glyphs below
        // first. Unlisted glyphs get class 0, a real class that can carry kerning.
        return glyph >= first && glyph < first + count ? u16(class_def + 6 + 2 * std::size_t{glyph - first}) : 0;
    }
    if (format == 2) {
        std::size_t lo = 0, hi = u16(class_def + 2);
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const std::size_t range = class_def + 4 + 6 * mid;
            if (glyph < u16(range))
                hi = mid;
            else if (glyph > u16(range + 2))
                lo = mid + 1;
            else
                return u16(range + 4);
        }
    }
    return 0;
}

bool gpos_kerning::pair_in_subtable(std::size_t at, std::uint32_t left, std::uint32_t right, int& value) const
{
    // Coverage lists left glyphs only; the right glyph is matched below.
    const int covered = coverage_index(at + u16(at + 2), left);
    if (covered < 0) return false;
    const std::uint16_t format1 = u16(at + 4);
    const std::uint16_t format2 = u16(at + 6);
    const std::size_t advance = x_advance_at(format1);
    const bool has_advance = (format1 & k_x_advance) != 0;
    if (u16(at) == 1) {
        if (static_cast<std::size_t>(covered) >= u16(at + 8)) return false;
        const std::size_t set = at + u16(at + 10 + 2 * static_cast<std::size_t>(covered));
        // The right glyph's value is never applied, but its size counts towards the stride.
        const std::size_t record = 2 + value_size(format1) + value_size(format2);
        std::size_t lo = 0, hi = u16(set);
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const std::size_t r = set + 2 + record * mid;
            const std::uint16_t second = u16(r);
            if (second == right) {
                // Adjustments are signed: 0xFFCE becomes -50. A pair without an advance still
                // counts as found, with 0.
                value = has_advance ? static_cast<std::int16_t>(u16(r + 2 + advance)) : 0;
                return true;
            }
            if (second < right)
                lo = mid + 1;
            else
                hi = mid;
        }
        return false; // the next subtable may have the pair
    }
    if (u16(at) == 2) {
        const std::size_t class1 = glyph_class(at + u16(at + 8), left);
        const std::size_t class2 = glyph_class(at + u16(at + 10), right);
        const std::size_t class1_count = u16(at + 12);
        const std::size_t class2_count = u16(at + 14);
        if (class1 >= class1_count || class2 >= class2_count) return false;
        const std::size_t record = value_size(format1) + value_size(format2);
        // Rows are left classes, columns right classes: classes 2 and 3 with 5 columns and 2-byte
        // records give 16 + 13 * 2 = 42.
        const std::size_t r = at + 16 + (class1 * class2_count + class2) * record;
        value = has_advance ? static_cast<std::int16_t>(u16(r + advance)) : 0;
        // A zero cell is also a match, so later subtables of the same lookup are not tried.
        return true;
    }
    return false;
}

int gpos_kerning::pair(std::uint32_t left, std::uint32_t right) const
{
    int total = 0;
    for (const std::vector<std::size_t>& lookup : m_lookups)
        for (std::size_t at : lookup) {
            int value = 0;
            // Within a lookup the first subtable that has the pair applies.
            if (pair_in_subtable(at, left, right, value)) {
                // Different lookups add up: -50 from one and 10 from another give -40.
                total += value;
                break;
            }
        }
    return total;
}

} // namespace engine::ui

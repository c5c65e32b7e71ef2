// Pair kerning from a font's OpenType GPOS table (the lookups of its "kern" feature), which
// FreeType's FT_Get_Kerning does not read: the game font kerns its Cyrillic pairs only there.
// Every read is bounds-checked, so a damaged table gives no kerning rather than a crash.
// DOES NOT shape text (no ligatures, marks or contextual positioning).
#pragma once
#include <cstdint>
#include <vector>

namespace engine::ui {

class gpos_kerning {
public:
    gpos_kerning() = default;
    // `table` is the whole GPOS table as stored in the font file.
    explicit gpos_kerning(std::vector<std::uint8_t> table);

    // Whether the table has any pair lookups of the "kern" feature.
    bool empty() const { return m_lookups.empty(); }
    // The x advance adjustment between two glyphs in font units; 0 when no lookup has the pair.
    int pair(std::uint32_t left, std::uint32_t right) const;

private:
    std::uint16_t u16(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
    // Coverage index of a glyph, or -1.
    int coverage_index(std::size_t coverage, std::uint32_t glyph) const;
    std::uint16_t glyph_class(std::size_t class_def, std::uint32_t glyph) const;
    // Whether the pair subtable at `at` holds the pair; its adjustment in `value`.
    bool pair_in_subtable(std::size_t at, std::uint32_t left, std::uint32_t right, int& value) const;

    std::vector<std::uint8_t> m_table;
    std::vector<std::vector<std::size_t>> m_lookups; // per lookup, its pair subtables' offsets
};

} // namespace engine::ui

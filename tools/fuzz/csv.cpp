// The localisation CSV: split into rows, loaded as the table, every text looked up and re-cased.
#include "core/csv_reader.hpp"
#include "core/localization.hpp"

#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto rows = endfall::CSVReader::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        endfall::localization::apply_rows(rows, "english");
    } catch (const std::runtime_error&) {
    }
    for (const auto& row : rows)
        for (const auto& [key, text] : row) {
            (void)endfall::to_upper_case(text);
            (void)endfall::to_lower_case(key);
            (void)endfall::localization::text(key);
        }
    return 0;
}

// The parts of the binding that do not depend on a record type: number texts, paths, errors, documents.
#include "core/binding.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace endfall::data {
namespace {

// Supplies the non-template half of the binding: conversions between values and text, error
// reports that carry a field path, and the parsing and printing of whole documents. The value
// parsers return nothing on malformed text and leave the throwing to their callers, who know the
// path. Document parsers throw parse_error themselves. The last group compares two XML documents
// by their element and attribute paths to find names that were read but not written back.
constexpr std::size_t quote_limit = 80; // a quoted value is cut here so a huge text cannot flood the log

std::string quote(std::string_view text)
{
    std::string quoted = "\"";
    quoted.append(text.substr(0, quote_limit));
    if (text.size() > quote_limit) quoted += "...";
    return quoted + "\"";
}

template <class F>
std::optional<F> parse_floating(std::string_view text)
{
    text = trim_xml_space(text);
    // from_chars takes no leading '+', so one is dropped here. It stays in front of a '-', so that
    // "+-5" is refused, and when it is the whole text.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    F value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, otherwise "1.5x" would pass as 1.5; a number out of range such as
    // "1e999" is refused through the error code.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class F>
std::string format_floating(F value)
{
    // The shortest form of a double takes far fewer than 64 characters, so the result's error code
    // is not looked at.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Lets pugixml print into a string. It holds a reference, so the string must outlive the writer,
// and it appends because the output arrives in pieces.
class string_writer final : public pugi::xml_writer {
public:
    explicit string_writer(std::string& out) : m_out(out) {}
    void write(const void* data, size_t size) override { m_out.append(static_cast<const char*>(data), size); }

private:
    std::string& m_out;
};

std::size_t line_of(std::string_view text, std::ptrdiff_t offset)
{
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

} // namespace

std::string field_path::text() const
{
    std::vector<const field_path*> steps;
    // The links lead from the value up to the root, so the steps are gathered innermost first and
    // then walked backwards.
    for (const field_path* step = this; step; step = step->parent) steps.push_back(step);
    std::string result;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (!result.empty()) result += '/';
        result.append((*step)->name);
        if ((*step)->index >= 0) {
            result += '[';
            result += std::to_string((*step)->index);
            result += ']';
        }
    }
    return result;
}

void throw_bad_value(const field_path& at, std::string_view text, std::string_view expected)
{
    throw parse_error("bad value at " + at.text() + ": " + quote(text) + " is not " + std::string(expected));
}

void throw_bad_json(const field_path& at, const json& value, std::string_view expected)
{
    // With the replace handler, invalid UTF-8 in the value is substituted; the default would throw
    // a JSON exception in place of this report.
    throw parse_error("bad value at " + at.text() + ": " +
                      quote(value.dump(-1, ' ', false, json::error_handler_t::replace)) + " is not " +
                      std::string(expected));
}

void throw_too_deep(const field_path& at)
{
    throw parse_error("records nested deeper than " + std::to_string(max_depth) + " levels at " + at.text());
}

void throw_write_too_deep(std::string_view record_name)
{
    // Not a parse_error, since the object in memory is at fault and not a file: handlers for
    // damaged input let it through.
    throw std::length_error("cannot write " + std::string(record_name) + ": records nested deeper than " +
                            std::to_string(max_depth) + " levels");
}

std::string format_float(float value)
{
    return format_floating(value);
}
std::string format_double(double value)
{
    return format_floating(value);
}
std::optional<float> parse_float(std::string_view text)
{
    return parse_floating<float>(text);
}
std::optional<double> parse_double(std::string_view text)
{
    return parse_floating<double>(text);
}

std::string_view trim_xml_space(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // The result is a view into the caller's text and is valid only as long as that is. For "  a b
    // " first is 2, the last non-blank is 4 and the length is 3.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<bool> parse_bool(std::string_view text)
{
    text = trim_xml_space(text);
    // The comparison is exact, so "True" is refused.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Checks the form by hand while copying the accepted characters to a plain text for from_chars: "
// +1,234.5e2 " becomes "1234.5e2" and yields 123450. Since a digit is required, "inf" and "nan"
// are refused here, unlike in parse_float.
std::optional<float> parse_invariant_float(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);

    std::string plain; // the number without group separators, for from_chars
    std::size_t i = 0;
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool any_digit = false;
    if (digit(i)) {
        // Commas are dropped wherever they stand after the first digit, without checking groups of
        // three, so "1,5" reads as 15. A leading comma is refused.
        while (digit(i) || (i < text.size() && text[i] == ',')) {
            if (text[i] != ',') plain += text[i];
            ++i;
        }
        any_digit = true;
    }
    // Digits may be missing on one side of the point, as in ".5" or "5.", but not on both: "."
    // alone fails the digit check below.
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        while (digit(i)) {
            plain += text[i++];
            any_digit = true;
        }
    }
    if (!any_digit) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        if (!digit(i)) return std::nullopt;
        while (digit(i)) plain += text[i++];
    }
    // Whatever is left over, such as a second point or an inner blank, makes the text malformed.
    if (i != text.size()) return std::nullopt;
    float value{};
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc{} || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::string format_vec2(glm::vec2 value)
{
    return format_float(value.x) + ";" + format_float(value.y);
}

std::optional<glm::vec2> parse_vec2(std::string_view text)
{
    std::string compact;
    // Spaces vanish inside numbers too, so "1 000;2" gives 1000 and 2. Tabs and line breaks stay,
    // and are trimmed only at the ends of each part.
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact), [](char c) { return c != ' '; });
    const auto separator = compact.find(';');
    if (separator == std::string::npos) return std::nullopt;
    const std::string_view rest = std::string_view(compact).substr(separator + 1);
    const auto x = parse_invariant_float(std::string_view(compact).substr(0, separator));
    // A third part is ignored: "1;2;3" gives y = 2. With no further ';' the whole rest is taken,
    // and an empty one, as in "1;", is refused.
    const auto y = parse_invariant_float(rest.substr(0, rest.find(';')));
    if (!x || !y) return std::nullopt;
    return glm::vec2(*x, *y);
}

json float_to_json(float value)
{
    if (!std::isfinite(value)) return static_cast<double>(value); // JSON has no such numbers: written as null
    // Widening 0.1f directly would print as 0.10000000149011612; going through the shortest text
    // "0.1" gives the double that prints as 0.1.
    const std::string shortest = format_float(value);
    const double nearest = std::strtod(shortest.c_str(), nullptr);
    // Rounding twice (text to double to float) can miss by one step near a tie; then the exact value goes out.
    return static_cast<float>(nearest) == value ? nearest : static_cast<double>(value);
}

std::optional<float> float_from_json(const json& value)
{
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Below the midpoint between the largest float and 2^128 a number rounds to a finite float.
    constexpr double float_limit = 0x1.ffffffp+127;
    // At the limit or above, a finite number would round to infinity as a float. Infinity and NaN,
    // which a value built in code can hold, skip this test and are kept.
    if (std::isfinite(number) && std::abs(number) >= float_limit) return std::nullopt;
    return static_cast<float>(number);
}

pugi::xml_node parse_document(pugi::xml_document& document, std::string_view text, const char* expected_root)
{
    // A string that is all blanks is kept as it stands instead of being dropped as layout.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // load_buffer copies the text, so the caller may drop it afterwards. The returned node belongs
    // to the document, which must therefore outlive it.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options);
    if (!result)
        throw parse_error(std::string("malformed XML at line ") + std::to_string(line_of(text, result.offset)) + ": " +
                          result.description());
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != expected_root)
        throw parse_error(std::string("expected the document element ") + expected_root + ", found " +
                          quote(root.name()));
    return root;
}

std::string save_document(const pugi::xml_document& document, bool optimized)
{
    std::string out;
    string_writer writer(out);
    // format_raw leaves out indentation and line breaks, so the two-space indent counts only in
    // the other form.
    document.save(writer, "  ", optimized ? pugi::format_raw : pugi::format_default, pugi::encoding_utf8);
    return out;
}

namespace {

// Paths carry no index, so repeated siblings share one entry. The "/@" keeps an attribute apart
// from a child element of the same name, as no XML name starts with '@'.
void collect_paths(pugi::xml_node node, const std::string& path, std::unordered_set<std::string>& paths)
{
    paths.insert(path);
    for (pugi::xml_attribute attribute : node.attributes()) paths.insert(path + "/@" + attribute.name());
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) collect_paths(child, path + "/" + child.name(), paths);
}

// Stops at the first unknown step, so an ignored subtree of any depth costs one report and no stack.
void report_unknown(pugi::xml_node node, const std::string& path, const std::unordered_set<std::string>& known,
                    std::unordered_set<std::string>& reported, std::vector<std::string>& missing)
{
    if (!known.contains(path)) {
        // The set filters repeats while the vector keeps document order, which an unordered set
        // would lose.
        if (reported.insert(path).second) missing.push_back(path);
        return;
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string attribute_path = path + "/@" + attribute.name();
        if (!known.contains(attribute_path) && reported.insert(attribute_path).second)
            missing.push_back(attribute_path);
    }
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            report_unknown(child, path + "/" + child.name(), known, reported, missing);
}

} // namespace

std::vector<std::string> names_missing_from(const pugi::xml_document& input, const pugi::xml_document& output)
{
    std::unordered_set<std::string> known;
    const pugi::xml_node written = output.document_element();
    // The written document must be collected in full before the comparison. If it holds "a" and
    // "a/c", an input with attribute b on "a" reports "a/@b".
    collect_paths(written, written.name(), known);
    std::unordered_set<std::string> reported;
    std::vector<std::string> missing;
    const pugi::xml_node read = input.document_element();
    report_unknown(read, read.name(), known, reported, missing);
    return missing;
}

json parse_json(std::string_view text)
{
    // Objects and lists alternate, so a record nested max_depth deep is at most twice as deep in JSON.
    constexpr int json_depth = 2 * max_depth + 2;
    try {
        // Throwing from the callback stops the parse as soon as the depth passes 130 (2 * 64 + 2),
        // before the rest is built. Returning true keeps the value; false would discard it.
        return json::parse(text.begin(), text.end(), [](int depth, json::parse_event_t, json&) {
            if (depth > json_depth)
                throw parse_error("JSON nested deeper than " + std::to_string(json_depth) + " levels");
            return true;
        });
    } catch (const json::exception& error) {
        // The library's own exceptions are translated, so callers handle parse_error alone for bad
        // XML and bad JSON alike.
        throw parse_error(std::string("malformed JSON: ") + error.what());
    }
}

} // namespace endfall::data

// The declarative binding of every data file: a record lists each of its fields once, and that one list
// reads and writes the record as XML (pugixml) and as JSON (nlohmann). See docs/data-files.md.
// DOES NOT open files or resources (loader and serializer do).
//
// Sections: [limits and paths] [text forms of values] [scalar kinds] [fields] [records] [documents]
#pragma once
#include "core/parse_error.hpp"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace endfall::data {

// [limits and paths] ------------------------------------------------------------------------------

// Records nested deeper than this are refused on reading (and never written), so a hostile file
// cannot exhaust the stack through a recursive record such as a tree node.
inline constexpr int max_depth = 64;

using json = nlohmann::ordered_json;

// Where a value sits ("scenarios/scenario[1]/difficulty[0]/points/lifetime_min"); the steps live on
// the reader's stack and become text only when an error is reported.
struct field_path {
    const field_path* parent = nullptr;
    std::string_view name;
    std::ptrdiff_t index = -1;

    std::string text() const;
};

[[noreturn]] void throw_bad_value(const field_path& at, std::string_view text, std::string_view expected);
[[noreturn]] void throw_bad_json(const field_path& at, const json& value, std::string_view expected);
[[noreturn]] void throw_too_deep(const field_path& at);
[[noreturn]] void throw_write_too_deep(std::string_view record_name);

// [text forms of values] --------------------------------------------------------------------------

// Shortest text that reads back as the same value; never locale-dependent.
std::string format_float(float value);
std::string format_double(double value);

// Strict forms used by the data files: surrounding XML white space and a leading '+' allowed,
// '.' as decimal point, optional exponent, "inf"/"nan"; nothing else. Absent when malformed.
std::optional<float> parse_float(std::string_view text);
std::optional<double> parse_double(std::string_view text);
std::optional<bool> parse_bool(std::string_view text);
std::string_view trim_xml_space(std::string_view text);

// The invariant number form of hand-written texts (positions, tuning): blanks around it, a sign,
// digits with ',' as group separator and '.' as decimal point, an optional exponent.
std::optional<float> parse_invariant_float(std::string_view text);

// A position as text: x and y joined by ";". Reading removes spaces, splits at ';' and parses the
// first two parts as invariant floats.
std::string format_vec2(glm::vec2 value);
std::optional<glm::vec2> parse_vec2(std::string_view text);

template <std::integral I>
std::optional<I> parse_integer(std::string_view text)
{
    text = trim_xml_space(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    I value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// JSON carries a float as the double nearest its shortest text, so 0.1f is written 0.1.
json float_to_json(float value);
std::optional<float> float_from_json(const json& value);

// [scalar kinds] ----------------------------------------------------------------------------------

// An enumeration is written by name when a function `enum_names(E)` is found next to it, returning
// an array of (value, name) pairs.
template <class E>
concept named_enum = std::is_enum_v<E> && requires(E e)
{
    {enum_names(e)};
};

// How a scalar kind is written as text (XML) and as JSON. Undefined kinds are refused at compile time.
template <class V>
struct scalar {
    static constexpr bool defined = false;
};

template <class V>
requires std::integral<V> &&(!std::same_as<V, bool>)struct scalar<V> {
    static constexpr bool defined = true;
    static std::string expected()
    {
        std::string text = "an integer from ";
        text += std::to_string(std::numeric_limits<V>::min());
        text += " to ";
        text += std::to_string(std::numeric_limits<V>::max());
        return text;
    }
    static std::string to_text(V value) { return std::to_string(value); }
    static std::optional<V> from_text(std::string_view text) { return parse_integer<V>(text); }
    static json to_json(V value) { return value; }
    static std::optional<V> from_json(const json& value)
    {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) return std::nullopt;
            return static_cast<V>(number);
        }
        if (!value.is_number_integer()) return std::nullopt;
        const auto number = value.get<std::int64_t>();
        if (!std::in_range<V>(number)) return std::nullopt;
        return static_cast<V>(number);
    }
};

template <>
struct scalar<float> {
    static constexpr bool defined = true;
    static std::string expected() { return "a number"; }
    static std::string to_text(float value) { return format_float(value); }
    static std::optional<float> from_text(std::string_view text) { return parse_float(text); }
    static json to_json(float value) { return float_to_json(value); }
    static std::optional<float> from_json(const json& value) { return float_from_json(value); }
};

template <>
struct scalar<double> {
    static constexpr bool defined = true;
    static std::string expected() { return "a number"; }
    static std::string to_text(double value) { return format_double(value); }
    static std::optional<double> from_text(std::string_view text) { return parse_double(text); }
    static json to_json(double value) { return value; }
    static std::optional<double> from_json(const json& value)
    {
        if (!value.is_number()) return std::nullopt;
        return value.get<double>();
    }
};

template <>
struct scalar<bool> {
    static constexpr bool defined = true;
    static std::string expected() { return "true or false"; }
    static std::string to_text(bool value) { return value ? "true" : "false"; }
    static std::optional<bool> from_text(std::string_view text) { return parse_bool(text); }
    static json to_json(bool value) { return value; }
    static std::optional<bool> from_json(const json& value)
    {
        if (!value.is_boolean()) return std::nullopt;
        return value.get<bool>();
    }
};

template <>
struct scalar<std::string> {
    static constexpr bool defined = true;
    static std::string expected() { return "a string"; }
    static std::string to_text(const std::string& value) { return value; }
    static std::optional<std::string> from_text(std::string_view text) { return std::string(text); }
    static json to_json(const std::string& value) { return value; }
    static std::optional<std::string> from_json(const json& value)
    {
        if (!value.is_string()) return std::nullopt;
        return value.get<std::string>();
    }
};

template <>
struct scalar<glm::vec2> {
    static constexpr bool defined = true;
    static std::string expected() { return "a position x;y"; }
    static std::string to_text(glm::vec2 value) { return format_vec2(value); }
    static std::optional<glm::vec2> from_text(std::string_view text) { return parse_vec2(text); }
    static json to_json(glm::vec2 value) { return json{{"x", float_to_json(value.x)}, {"y", float_to_json(value.y)}}; }
    static std::optional<glm::vec2> from_json(const json& value)
    {
        if (!value.is_object() || !value.contains("x") || !value.contains("y")) return std::nullopt;
        const auto x = float_from_json(value["x"]);
        const auto y = float_from_json(value["y"]);
        if (!x || !y) return std::nullopt;
        return glm::vec2(*x, *y);
    }
};

template <named_enum E>
struct scalar<E> {
    static constexpr bool defined = true;
    static std::string expected()
    {
        std::string names = "one of";
        for (const auto& [value, name] : enum_names(E{})) {
            names += ' ';
            names += name;
        }
        return names;
    }
    static std::string to_text(E value)
    {
        for (const auto& [candidate, name] : enum_names(E{}))
            if (candidate == value) return std::string(name);
        // Only code sets enumerations; an unnamed value is a programming error, refused before any file is touched.
        throw std::invalid_argument("enumeration value " + std::to_string(static_cast<long long>(value)) +
                                    " has no name");
    }
    static std::optional<E> from_text(std::string_view text)
    {
        text = trim_xml_space(text);
        for (const auto& [value, name] : enum_names(E{}))
            if (name == text) return value;
        return std::nullopt;
    }
    static json to_json(E value) { return to_text(value); }
    static std::optional<E> from_json(const json& value)
    {
        if (!value.is_string()) return std::nullopt;
        return from_text(value.get_ref<const std::string&>());
    }
};

template <class V>
concept scalar_kind = scalar<V>::defined;

// [fields] ----------------------------------------------------------------------------------------

template <class T>
class record;

// A record type: it has `static const data::record<T>& binding();` listing its fields.
template <class T>
concept bound_record = requires
{
    {
        T::binding()
        } -> std::same_as<const record<T>&>;
};

// `item` is what an optional holds, or the type itself when it is not optional.
template <class V>
struct optional_traits : std::false_type {
    using item = V;
};
template <class V>
struct optional_traits<std::optional<V>> : std::true_type {
    using item = V;
};

template <class V>
struct list_traits : std::false_type {
};
template <class V>
struct list_traits<std::vector<V>> : std::true_type {
    using item = V;
};

// A value that fills one element (or one attribute when scalar): a scalar or a record.
template <class V>
concept single_kind = scalar_kind<V> || bound_record<V>;

template <class M>
concept field_kind = single_kind<M> ||(optional_traits<M>::value&& single_kind<typename optional_traits<M>::item>) ||
                     (list_traits<M>::value && single_kind<typename list_traits<M>::item>);

template <class M>
concept attribute_kind = scalar_kind<M> ||(optional_traits<M>::value&& scalar_kind<typename optional_traits<M>::item>);

template <bound_record T>
void write_record(pugi::xml_node node, const T& object, int depth);
template <bound_record T>
void read_record(T& object, pugi::xml_node node, const field_path& at, int depth);
template <bound_record T>
json record_to_json(const T& object, int depth);
template <bound_record T>
void record_from_json(T& object, const json& value, const field_path& at, int depth);

template <single_kind V>
void write_single(pugi::xml_node element, const V& value, int depth)
{
    if constexpr (bound_record<V>)
        write_record(element, value, depth + 1);
    else
        element.text().set(scalar<V>::to_text(value).c_str());
}

template <single_kind V>
void read_single(V& value, pugi::xml_node element, const field_path& at, int depth)
{
    if constexpr (bound_record<V>) {
        read_record(value, element, at, depth + 1);
    } else {
        const char* text = element.text().get();
        auto parsed = scalar<V>::from_text(text);
        if (!parsed) throw_bad_value(at, text, scalar<V>::expected());
        value = std::move(*parsed);
    }
}

template <single_kind V>
json single_to_json(const V& value, int depth)
{
    if constexpr (bound_record<V>)
        return record_to_json(value, depth + 1);
    else
        return scalar<V>::to_json(value);
}

template <single_kind V>
void single_from_json(V& value, const json& source, const field_path& at, int depth)
{
    if constexpr (bound_record<V>) {
        record_from_json(value, source, at, depth + 1);
    } else {
        auto parsed = scalar<V>::from_json(source);
        if (!parsed) throw_bad_json(at, source, scalar<V>::expected());
        value = std::move(*parsed);
    }
}

// One field of record T, type-erased so that a record can hold fields of every kind in one list.
template <class T>
class field_base {
public:
    field_base(const char* name, const char* xml_name, bool attribute)
        : m_name(name), m_xml_name(xml_name), m_attribute(attribute)
    {
    }
    virtual ~field_base() = default;

    const char* name() const { return m_name; }
    const char* xml_name() const { return m_xml_name; }
    bool is_attribute() const { return m_attribute; }
    virtual bool is_list() const = 0;

    virtual void write_xml(const T& object, pugi::xml_node node, int depth) const = 0;
    virtual void read_attribute(T& object, pugi::xml_attribute attribute, const field_path& at) const = 0;
    // One child element; a list field appends an item, any other field takes the value.
    virtual void read_element(T& object, pugi::xml_node element, const field_path& parent, int depth) const = 0;
    virtual void clear(T& object) const = 0;
    virtual void write_json(const T& object, json& out, int depth) const = 0;
    virtual void read_json(T& object, const json& value, const field_path& at, int depth) const = 0;

private:
    const char* m_name;
    const char* m_xml_name;
    bool m_attribute;
};

// What `element` and `attribute` return: the declaration of one field, turned into a field of the
// record that lists it (which may derive from the class that declares the member).
template <class C, field_kind M>
struct field_spec {
    const char* name;
    const char* xml_name;
    M C::*member;
    bool attribute;
};

template <class T, class C, class M>
class member_field final : public field_base<T> {
public:
    explicit member_field(const field_spec<C, M>& declared)
        : field_base<T>(declared.name, declared.xml_name, declared.attribute), m_member(declared.member)
    {
    }

    bool is_list() const override { return list_traits<M>::value; }

    void write_xml(const T& object, pugi::xml_node node, int depth) const override
    {
        const M& value = object.*m_member;
        if constexpr (list_traits<M>::value) {
            for (const auto& item : value) write_single(node.append_child(this->xml_name()), item, depth);
        } else if constexpr (optional_traits<M>::value) {
            if (value) write_one(*value, node, depth);
        } else {
            write_one(value, node, depth);
        }
    }

    void read_attribute(T& object, pugi::xml_attribute attribute, const field_path& at) const override
    {
        if constexpr (attribute_kind<M>) {
            M& value = object.*m_member;
            using V = typename optional_traits<M>::item;
            auto parsed = scalar<V>::from_text(attribute.value());
            if (!parsed) throw_bad_value(at, attribute.value(), scalar<V>::expected());
            value = std::move(*parsed);
        }
    }

    void read_element(T& object, pugi::xml_node element, const field_path& parent, int depth) const override
    {
        M& value = object.*m_member;
        if constexpr (list_traits<M>::value) {
            const field_path at{&parent, this->xml_name(), static_cast<std::ptrdiff_t>(value.size())};
            read_single(value.emplace_back(), element, at, depth);
        } else {
            const field_path at{&parent, this->xml_name()};
            if constexpr (optional_traits<M>::value) {
                if (!value) value.emplace();
                read_single(*value, element, at, depth);
            } else {
                read_single(value, element, at, depth);
            }
        }
    }

    void clear(T& object) const override
    {
        if constexpr (list_traits<M>::value) (object.*m_member).clear();
    }

    void write_json(const T& object, json& out, int depth) const override
    {
        const M& value = object.*m_member;
        if constexpr (list_traits<M>::value) {
            json items = json::array();
            for (const auto& item : value) items.push_back(single_to_json(item, depth));
            out[this->name()] = std::move(items);
        } else if constexpr (optional_traits<M>::value) {
            if (value) out[this->name()] = single_to_json(*value, depth);
        } else {
            out[this->name()] = single_to_json(value, depth);
        }
    }

    void read_json(T& object, const json& source, const field_path& at, int depth) const override
    {
        M& value = object.*m_member;
        if constexpr (list_traits<M>::value) {
            if (!source.is_array()) throw_bad_json(at, source, "a list");
            value.clear();
            for (const json& item : source) {
                const field_path item_at{at.parent, at.name, static_cast<std::ptrdiff_t>(value.size())};
                single_from_json(value.emplace_back(), item, item_at, depth);
            }
        } else if constexpr (optional_traits<M>::value) {
            if (source.is_null()) {
                value.reset();
                return;
            }
            if (!value) value.emplace();
            single_from_json(*value, source, at, depth);
        } else {
            single_from_json(value, source, at, depth);
        }
    }

private:
    template <class V>
    void write_one(const V& value, pugi::xml_node node, int depth) const
    {
        if constexpr (scalar_kind<V>) {
            if (this->is_attribute()) {
                node.append_attribute(this->xml_name()).set_value(scalar<V>::to_text(value).c_str());
                return;
            }
        }
        write_single(node.append_child(this->xml_name()), value, depth);
    }

    M C::*m_member;
};

// A field written as a child element; the XML name defaults to the field's name.
template <class C, field_kind M>
field_spec<C, M> element(const char* name, M C::*member)
{
    return {name, name, member, false};
}
template <class C, field_kind M>
field_spec<C, M> element(const char* name, const char* xml_name, M C::*member)
{
    return {name, xml_name, member, false};
}

// A field written as an attribute of the record's element: scalars and optional scalars only.
template <class C, attribute_kind M>
field_spec<C, M> attribute(const char* name, M C::*member)
{
    return {name, name, member, true};
}
template <class C, attribute_kind M>
field_spec<C, M> attribute(const char* name, const char* xml_name, M C::*member)
{
    return {name, xml_name, member, true};
}

// [records] ---------------------------------------------------------------------------------------

// The field list of record T, in field order; `name` is the document element when T is a whole file.
template <class T>
class record {
public:
    template <class... C, class... M>
    requires(std::is_base_of_v<C, T>&&...) explicit record(const char* name, field_spec<C, M>... fields) : m_name(name)
    {
        (add(std::make_unique<member_field<T, C, M>>(fields)), ...);
    }

    const char* name() const { return m_name; }
    const std::vector<std::unique_ptr<field_base<T>>>& fields() const { return m_fields; }

    const field_base<T>* find_element(std::string_view xml_name) const { return find(m_elements, xml_name); }
    const field_base<T>* find_attribute(std::string_view xml_name) const { return find(m_attributes, xml_name); }
    const field_base<T>* find_json(std::string_view name) const { return find(m_json, name); }

private:
    using index = std::unordered_map<std::string_view, const field_base<T>*>;

    void add(std::unique_ptr<field_base<T>> field)
    {
        index& by_xml = field->is_attribute() ? m_attributes : m_elements;
        // Two fields under one name would silently steal each other's values: refuse the declaration.
        if (!by_xml.emplace(field->xml_name(), field.get()).second ||
            !m_json.emplace(field->name(), field.get()).second)
            throw std::logic_error(std::string("record ") + m_name + " declares the name " + field->xml_name() +
                                   " twice");
        m_fields.push_back(std::move(field));
    }

    static const field_base<T>* find(const index& from, std::string_view name)
    {
        const auto found = from.find(name);
        return found == from.end() ? nullptr : found->second;
    }

    const char* m_name;
    std::vector<std::unique_ptr<field_base<T>>> m_fields;
    index m_elements;
    index m_attributes;
    index m_json;
};

template <bound_record T>
void write_record(pugi::xml_node node, const T& object, int depth)
{
    if (depth > max_depth) throw_write_too_deep(T::binding().name());
    for (const auto& field : T::binding().fields()) field->write_xml(object, node, depth);
}

template <bound_record T>
void read_record(T& object, pugi::xml_node node, const field_path& at, int depth)
{
    if (depth > max_depth) throw_too_deep(at);
    const record<T>& binding = T::binding();
    for (const auto& field : binding.fields()) field->clear(object);
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (const field_base<T>* field = binding.find_attribute(attribute.name())) {
            const field_path attribute_at{&at, field->xml_name()};
            field->read_attribute(object, attribute, attribute_at);
        }
    }
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (const field_base<T>* field = binding.find_element(child.name()))
            field->read_element(object, child, at, depth);
    }
}

template <bound_record T>
json record_to_json(const T& object, int depth)
{
    if (depth > max_depth) throw_write_too_deep(T::binding().name());
    json out = json::object();
    for (const auto& field : T::binding().fields()) field->write_json(object, out, depth);
    return out;
}

template <bound_record T>
void record_from_json(T& object, const json& value, const field_path& at, int depth)
{
    if (depth > max_depth) throw_too_deep(at);
    if (!value.is_object()) throw_bad_json(at, value, "an object");
    const record<T>& binding = T::binding();
    for (const auto& field : binding.fields()) field->clear(object);
    for (const auto& [key, item] : value.items()) {
        if (const field_base<T>* field = binding.find_json(key)) {
            const field_path item_at{&at, field->name()};
            field->read_json(object, item, item_at, depth);
        }
    }
}

// [documents] -------------------------------------------------------------------------------------

// Parses XML text; throws parse_error (with the line) when it is not well-formed or when its
// document element is not `expected_root`. Returns the document element.
pugi::xml_node parse_document(pugi::xml_document& document, std::string_view text, const char* expected_root);
// Indented with a declaration, or (optimized) on one line.
std::string save_document(const pugi::xml_document& document, bool optimized);
// Parses JSON text with a bounded depth; throws parse_error.
json parse_json(std::string_view text);

template <bound_record T>
std::string to_xml_text(const T& object, bool optimized)
{
    pugi::xml_document document;
    write_record(document.append_child(T::binding().name()), object, 1);
    return save_document(document, optimized);
}

template <bound_record T>
T from_xml_text(std::string_view text)
{
    pugi::xml_document document;
    const pugi::xml_node root = parse_document(document, text, T::binding().name());
    T object{};
    read_record(object, root, field_path{nullptr, T::binding().name()}, 1);
    return object;
}

// The paths ("scenarios/scenario/dificulty", "node/@postion") of elements and attributes of `input`
// that are missing from `output`, each once, in document order.
std::vector<std::string> names_missing_from(const pugi::xml_document& input, const pugi::xml_document& output);

// What T's binding would silently ignore in this XML text: misspelt or stray elements and attributes
// of hand-written content. Throws parse_error like from_xml_text.
template <bound_record T>
std::vector<std::string> unknown_names(std::string_view text)
{
    const T object = from_xml_text<T>(text);
    pugi::xml_document input;
    parse_document(input, text, T::binding().name());
    pugi::xml_document output;
    write_record(output.append_child(T::binding().name()), object, 1);
    return names_missing_from(input, output);
}

template <bound_record T>
std::string to_json_text(const T& object, bool optimized)
{
    return record_to_json(object, 1).dump(optimized ? -1 : 4, ' ', false, json::error_handler_t::replace);
}

template <bound_record T>
T from_json_text(std::string_view text)
{
    T object{};
    record_from_json(object, parse_json(text), field_path{nullptr, T::binding().name()}, 1);
    return object;
}

} // namespace endfall::data

// The record binding: every kind round-trips exactly through XML and JSON, omitted fields keep their
// defaults, lists are flat and always exist, and malformed values name where they are.
#include "core/binding.hpp"
#include "core/serializer.hpp"
#include "core/vector2_helper.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

using namespace endfall;

// Each of the three values has an entry in enum_names; the write test casts 7 to this type to get
// a value with no entry.
enum class colour { red = 0, green = 1, blue = 2 };

// The argument only selects the overload, its value is unused. The function stands in the
// namespace of its enumeration, so argument-dependent lookup can find it from templates defined
// earlier. The order of the pairs shows up in messages: a bad tint is reported with "one of red
// green blue".
constexpr std::array<std::pair<colour, std::string_view>, 3> enum_names(colour)
{
    return {{{colour::red, "red"}, {colour::green, "green"}, {colour::blue, "blue"}}};
}

// Both defaults differ from zero, so a field that was left out of a document can be told from one
// that was read as 0. One field is bound as an attribute and one as an element, which gives nested
// and listed records both forms.
struct leaf {
    std::int32_t id = 7;
    float weight = 0.5f;
    static const data::record<leaf>& binding();
};

// The record is a function-local static: it is built on the first call, once even with several
// threads, and later calls return the same object.
const data::record<leaf>& leaf::binding()
{
    static const data::record<leaf> r("leaf", data::attribute("id", &leaf::id), data::element("weight", &leaf::weight));
    return r;
}

// A base part shows that a record may list fields its base class declares.
struct base_part {
    // The type of &sample::base_value is a pointer to a member of base_part, not of sample, so
    // binding it only compiles if the record accepts members of a base class.
    std::int32_t base_value = 11;
};

// One field for each kind of value the binding handles. The defaults are mostly distinctive values
// rather than zeros, because the reading test compares omitted fields against them; changing a
// default here means changing the expectations there.
struct sample : base_part {
    std::int32_t count = 3;
    // Too large for 32 bits (an unsigned 32-bit integer ends at 4294967295), so a conversion
    // through a narrower type would change the value.
    std::int64_t population = 7591987856;
    float ratio = 0.25f;
    double precise = 0.1;
    bool enabled = true;
    std::string title = "untitled";
    std::optional<std::string> note;
    std::optional<std::int32_t> limit;
    colour tint = colour::green;
    glm::vec2 where{1.5f, 2.0f};
    leaf child;
    std::optional<leaf> spare;
    std::vector<leaf> m_leaves;
    // Starts with an item on purpose: a reader that appends to the constructed list, or leaves it
    // alone when the document has no tag, gives itself away by this text.
    std::vector<std::string> tags{"from constructor"};
    std::vector<float> samples;
    std::string key = "k";
    colour kind = colour::red;
    // The same type as where, but bound as an attribute, so both ways of writing a vector are
    // covered.
    glm::vec2 position{0, 0};

    static const data::record<sample>& binding();
};

const data::record<sample>& sample::binding()
{
    // The order of the elements here is the order in which they are written. The attributes come
    // last in this list yet still end up in the opening tag. For m_leaves and tags the second name
    // is the one each item carries in XML, while JSON uses the first; samples has a single name
    // for both.
    static const data::record<sample> r(
        "sample", data::element("base_value", &sample::base_value), data::element("count", &sample::count),
        data::element("population", &sample::population), data::element("ratio", &sample::ratio),
        data::element("precise", &sample::precise), data::element("enabled", &sample::enabled),
        data::element("title", &sample::title), data::element("note", &sample::note),
        data::element("limit", &sample::limit), data::element("tint", &sample::tint),
        data::element("where", &sample::where), data::element("child", &sample::child),
        data::element("spare", &sample::spare), data::element("m_leaves", "leaf", &sample::m_leaves),
        data::element("tags", "tag", &sample::tags), data::element("samples", &sample::samples),
        data::attribute("key", &sample::key), data::attribute("kind", &sample::kind),
        data::attribute("position", &sample::position));
    return r;
}

// A recursive record, like a tree node.
struct chain {
    // A vector of the type being defined is allowed as a member since C++17, provided the type is
    // complete before the vector is used.
    std::vector<chain> m_children;
    std::string name;
    static const data::record<chain>& binding();
};

// The outermost element is called chain, but every level below it is called node, since the item
// name comes from the parent's list and not from the record's own name.
const data::record<chain>& chain::binding()
{
    static const data::record<chain> r("chain", data::element("m_children", "node", &chain::m_children),
                                       data::attribute("name", &chain::name));
    return r;
}

// Compares representations because == is too lax here: 0.0f == -0.0f is true although the sign was
// lost. It is also too strict for NaN, which differs from itself.
bool same_bits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
// The overload for double keeps 64-bit values from being narrowed to float before the comparison,
// which would hide differences in the low bits.
bool same_bits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Floating-point fields go through same_bits, the rest through ==. The ASSERT lines leave only
// this function when they fail, so the calling test carries on with its next form. A field added
// to sample has to be added here too, or its round trip goes unchecked.
void expect_same(const sample& a, const sample& b)
{
    EXPECT_EQ(a.base_value, b.base_value);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.population, b.population);
    EXPECT_TRUE(same_bits(a.ratio, b.ratio)) << a.ratio << " vs " << b.ratio;
    EXPECT_TRUE(same_bits(a.precise, b.precise)) << a.precise << " vs " << b.precise;
    EXPECT_EQ(a.enabled, b.enabled);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.limit, b.limit);
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_TRUE(same_bits(a.where.x, b.where.x) && same_bits(a.where.y, b.where.y));
    EXPECT_EQ(a.child.id, b.child.id);
    EXPECT_TRUE(same_bits(a.child.weight, b.child.weight));
    // Fatal, because the next step dereferences b.spare on the strength of a.spare alone.
    ASSERT_EQ(a.spare.has_value(), b.spare.has_value());
    if (a.spare) {
        EXPECT_EQ(a.spare->id, b.spare->id);
    }
    // Fatal as well: the loop indexes b.m_leaves by the size of a.m_leaves and would run past the
    // end of a shorter list.
    ASSERT_EQ(a.m_leaves.size(), b.m_leaves.size());
    for (size_t i = 0; i < a.m_leaves.size(); ++i) {
        EXPECT_EQ(a.m_leaves[i].id, b.m_leaves[i].id);
        EXPECT_TRUE(same_bits(a.m_leaves[i].weight, b.m_leaves[i].weight));
    }
    EXPECT_EQ(a.tags, b.tags);
    ASSERT_EQ(a.samples.size(), b.samples.size());
    for (size_t i = 0; i < a.samples.size(); ++i) EXPECT_TRUE(same_bits(a.samples[i], b.samples[i])) << i;
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_TRUE(same_bits(a.position.x, b.position.x) && same_bits(a.position.y, b.position.y));
}

// Sets every field to something other than its default, so a field that is silently dropped on the
// way out or in comes back different. The values sit at the edges of their types or contain
// characters with a meaning in XML or JSON.
sample awkward_sample()
{
    sample s;
    s.base_value = -1;
    // The lowest value has no positive counterpart in 32 bits, so a parser that reads the digits
    // first and negates afterwards would overflow.
    s.count = std::numeric_limits<std::int32_t>::min();
    s.population = std::numeric_limits<std::int64_t>::max();
    s.ratio = 1.0f / 3.0f;
    s.precise = 2.0 / 3.0;
    s.enabled = false;
    // Outer blanks, markup characters, both kinds of quote, a tab and a line break: the text must
    // be escaped on writing and must not be trimmed on reading.
    s.title = "  <b>&\"quoted\" 'x'</b>\ttab\nline  ";
    // Blank but present. It has to come back as three spaces, neither as an empty string nor as an
    // absent optional.
    s.note = "   ";
    // A present zero, which must stay distinct from an optional without a value.
    s.limit = 0;
    s.tint = colour::blue;
    // Negative zero loses its sign in careless formatting, and the smallest denormal becomes 0 if
    // denormals are flushed; same_bits notices both.
    s.where = {-0.0f, std::numeric_limits<float>::denorm_min()};
    // 16777217 is 2^24 + 1, halfway between two neighbouring floats, so the field itself holds
    // 16777216, at the edge where floats stop representing every integer.
    s.child = {42, 16777217.0f};
    s.spare = leaf{9, -2.5f};
    s.m_leaves = {{1, 0.1f}, {2, std::numeric_limits<float>::max()}, {3, -std::numeric_limits<float>::min()}};
    // The empty first tag must still count as an item, so three tags come back and not two. The
    // last one holds a comma and a semicolon, which must not split it.
    s.tags = {"", "Привет", "a,b;c"};
    s.samples = {0.3f, 1e-10f, 123456.789f};
    // An XML parser turns a literal tab or line break inside an attribute into a space, so these
    // two survive only if they are written as character references.
    s.key = "key with \"quotes\" & <angles>\ttab\nline";
    s.kind = colour::blue;
    s.position = {3.5f, -2.0f};
    return s;
}

// One way of writing a sample together with the reader for it. Plain function pointers are enough,
// since the lambdas in the table capture nothing.
struct form {
    const char* name;
    std::string (*write)(const sample&);
    sample (*read)(std::string_view);
};

// The lambdas fix the flag that selects the optimized layout. Both layouts of a format share one
// reader, so indentation must not leak into the values.
const form forms[] = {
    {"xml indented", [](const sample& s) { return serializer::to_string_xml(s, false); },
     &serializer::from_string_xml<sample>},
    {"xml optimized", [](const sample& s) { return serializer::to_string_xml(s, true); },
     &serializer::from_string_xml<sample>},
    {"json indented", [](const sample& s) { return serializer::to_string_json(s, false); },
     &serializer::from_string_json<sample>},
    {"json optimized", [](const sample& s) { return serializer::to_string_json(s, true); },
     &serializer::from_string_json<sample>},
};

// Runs each form twice: on the awkward values, and on an untouched sample, where both optionals
// are absent and two of the lists are empty.
TEST(binding, every_kind_round_trips_exactly_in_every_form)
{
    for (const form& f : forms) {
        SCOPED_TRACE(f.name);
        const sample original = awkward_sample();
        const std::string text = f.write(original);
        expect_same(f.read(text), original);
        expect_same(f.read(f.write(sample{})), [] {
            sample defaults;
            return defaults;
        }());
    }
}

// XML writes nothing for an empty list, so the text cannot say whether tags was empty or left out.
// Reading therefore has to yield an empty list in both cases, not the "from constructor" item.
TEST(binding, empty_lists_read_back_empty_not_as_constructor_defaults)
{
    for (const form& f : forms) {
        SCOPED_TRACE(f.name);
        sample s;
        s.tags.clear();
        const sample back = f.read(f.write(s));
        EXPECT_TRUE(back.tags.empty());
        EXPECT_TRUE(back.m_leaves.empty());
    }
}

TEST(binding, xml_form_is_flat_with_attributes_and_nothing_for_absent_values)
{
    // The aggregate takes the children first and the name second: root has the children a and b,
    // and b has the child c.
    chain root{{chain{{}, "a"}, chain{{chain{{}, "c"}}, "b"}}, "root"};
    EXPECT_EQ(serializer::to_string_xml(root, true), "<?xml version=\"1.0\"?><chain name=\"root\"><node "
                                                     "name=\"a\"/><node name=\"b\"><node name=\"c\"/></node></chain>");

    sample s;
    s.tags = {"x", "y"};
    s.m_leaves = {{5, 1.0f}};
    const std::string text = serializer::to_string_xml(s, true);
    // The attributes follow the order of their declaration, and the closing bracket in the
    // expected text proves that there are no others.
    EXPECT_NE(text.find("<sample key=\"k\" kind=\"red\" position=\"0;0\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<tag>x</tag><tag>y</tag>"), std::string::npos) << text;
    EXPECT_NE(text.find("<leaf id=\"5\"><weight>1</weight></leaf>"), std::string::npos) << text;
    EXPECT_NE(text.find("<population>7591987856</population>"), std::string::npos) << text;
    EXPECT_NE(text.find("<enabled>true</enabled>"), std::string::npos) << text;
    EXPECT_NE(text.find("<where>1.5;2</where>"), std::string::npos) << text;
    // The search text has no closing bracket, so it would also catch an empty element such as
    // <note/>.
    EXPECT_EQ(text.find("<note"), std::string::npos) << "an absent optional writes nothing";
    EXPECT_EQ(text.find("<spare"), std::string::npos);
    EXPECT_EQ(text.find("<samples"), std::string::npos) << "an empty list writes nothing";
    // Field order is declaration order.
    EXPECT_LT(text.find("<base_value>"), text.find("<count>"));
    // Both search texts end in a blank because the id attribute follows the name. The leaf found
    // is the first item of m_leaves, which is declared after child.
    EXPECT_LT(text.find("<child "), text.find("<leaf "));
}

TEST(binding, reading_keeps_defaults_ignores_unknowns_and_accepts_any_order)
{
    // The two tags are separated by other elements and still form one list, in document order. The
    // count inside mystery must not reach sample's own count. Blanks around a number are dropped,
    // blanks in a string are kept, "0" is read as false, and a leading plus sign is accepted.
    const sample s = serializer::from_string_xml<sample>("<sample unknown=\"1\" kind=\"blue\">\n"
                                                         "  <tag> spaced </tag>\n"
                                                         "  <mystery><count>99</count></mystery>\n"
                                                         "  <count> 12 </count>\n"
                                                         "  <child><weight>2</weight></child>\n"
                                                         "  <tag>second</tag>\n"
                                                         "  <enabled>0</enabled>\n"
                                                         "  <ratio>+1e-3</ratio>\n"
                                                         "</sample>");
    EXPECT_EQ(s.count, 12);
    EXPECT_EQ(s.kind, colour::blue);
    EXPECT_EQ(s.tags, (std::vector<std::string>{" spaced ", "second"}));
    EXPECT_EQ(s.child.id, 7) << "a nested record keeps the defaults of what it omits";
    EXPECT_EQ(s.child.weight, 2.0f);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.ratio, 0.001f);
    EXPECT_EQ(s.population, 7591987856);
    EXPECT_EQ(s.title, "untitled");
    EXPECT_EQ(s.key, "k");
    EXPECT_EQ(s.where, glm::vec2(1.5f, 2.0f));
    EXPECT_FALSE(s.note.has_value());
    EXPECT_TRUE(s.m_leaves.empty());
}

TEST(binding, unknown_names_finds_what_reading_would_ignore)
{
    // Paths come in order of first appearance, with @ before an attribute. List items carry no
    // index, so wieght is reported once although two leaves contain it. An unknown element is
    // reported without its contents: mystery is listed, deep is not.
    EXPECT_EQ(
        data::unknown_names<sample>(
            "<sample kidn=\"red\" key=\"k\"><count>1</count><cuont>2</cuont><leaf id=\"1\"><wieght>1</wieght></leaf>"
            "<leaf><wieght/></leaf><note>n</note><mystery><deep/></mystery><tag>t</tag></sample>"),
        (std::vector<std::string>{"sample/@kidn", "sample/cuont", "sample/leaf/wieght", "sample/mystery"}));
    EXPECT_TRUE(data::unknown_names<sample>(serializer::to_string_xml(awkward_sample())).empty());
    EXPECT_TRUE(data::unknown_names<sample>("<sample/>").empty());
    // The check also reads the values, so it throws on a malformed known field instead of
    // returning a list of names.
    EXPECT_THROW(data::unknown_names<sample>("<sample><count>x</count></sample>"), parse_error);
}

// The third part, 9, is dropped without an error, whereas a single part is refused, as the "1.5"
// case among the malformed values shows.
TEST(binding, vec2_text_tolerates_spaces_and_extra_parts)
{
    const sample s =
        serializer::from_string_xml<sample>(R"(<sample position="3.5; -2"><where> 1 ; 2 ; 9 </where></sample>)");
    EXPECT_EQ(s.position, glm::vec2(3.5f, -2.0f));
    EXPECT_EQ(s.where, glm::vec2(1.0f, 2.0f));
}

TEST(binding, malformed_values_name_the_field_and_quote_the_text)
{
    // The expected path and the expected quotation are searched for separately in the message, so
    // the wording between them is free to change.
    struct bad_case {
        const char* xml;
        const char* where;
        const char* quoted;
    };
    // 3000000000 is above the 32-bit maximum 2147483647, and 1e60 is above the largest float,
    // about 3.4e38: both are errors rather than clamped values. List indices start at 0 and count
    // items without content too, so the bad weight in the second leaf is at leaf[1]. In these
    // paths an attribute has no @.
    const bad_case cases[] = {
        {"<sample><count>abc</count></sample>", "at sample/count:", "\"abc\""},
        {"<sample><count>3000000000</count></sample>", "at sample/count:", "\"3000000000\""},
        {"<sample><count>1.5</count></sample>", "at sample/count:", "\"1.5\""},
        {"<sample><count></count></sample>", "at sample/count:", "\"\""},
        {"<sample><population>12e3</population></sample>", "at sample/population:", "\"12e3\""},
        {"<sample><ratio>1,5</ratio></sample>", "at sample/ratio:", "\"1,5\""},
        {"<sample><ratio>1e60</ratio></sample>", "at sample/ratio:", "\"1e60\""},
        {"<sample><precise>0x10</precise></sample>", "at sample/precise:", "\"0x10\""},
        {"<sample><enabled>yes</enabled></sample>", "at sample/enabled:", "\"yes\""},
        {"<sample><tint>purple</tint></sample>", "at sample/tint:", "one of red green blue"},
        {"<sample><where>1.5</where></sample>", "at sample/where:", "\"1.5\""},
        {"<sample kind=\"Red\"/>", "at sample/kind:", "\"Red\""},
        {"<sample position=\"a;b\"/>", "at sample/position:", "\"a;b\""},
        {"<sample><leaf/><leaf><weight>heavy</weight></leaf></sample>", "at sample/leaf[1]/weight:", "\"heavy\""},
        {"<sample><leaf id=\"x\"/></sample>", "at sample/leaf[0]/id:", "\"x\""},
        {"<sample><spare><weight>?</weight></spare></sample>", "at sample/spare/weight:", "\"?\""},
        {"<sample><limit>--1</limit></sample>", "at sample/limit:", "\"--1\""},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            serializer::from_string_xml<sample>(c.xml);
            // Reached only when the text was accepted. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const parse_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            EXPECT_NE(message.find(c.quoted), std::string::npos) << message;
        }
    }
}

TEST(binding, malformed_json_values_name_the_field)
{
    struct bad_case {
        const char* json;
        const char* where;
    };
    // JSON values are typed, so the string "3" is not taken for a number. 2147483648 is one more
    // than a 32-bit integer can hold. The path names a list item by its field, m_leaves[1], where
    // the XML path uses the item name leaf.
    const bad_case cases[] = {
        {R"({"count": "3"})", "at sample/count:"},
        {R"({"count": 2147483648})", "at sample/count:"},
        {R"({"count": 1.5})", "at sample/count:"},
        {R"({"ratio": 1e300})", "at sample/ratio:"},
        {R"({"tint": "purple"})", "at sample/tint:"},
        {R"({"where": {"x": 1}})", "at sample/where:"},
        {R"({"m_leaves": {"id": 1}})", "at sample/m_leaves:"},
        {R"({"m_leaves": [{}, {"weight": true}]})", "at sample/m_leaves[1]/weight:"},
        {R"({"child": []})", "at sample/child:"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            serializer::from_string_json<sample>(c.json);
            ADD_FAILURE() << "no error";
        } catch (const parse_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

TEST(binding, broken_documents_are_parse_errors)
{
    const std::pair<const char*, const char*> xml_cases[] = {
        {"<sample><count>1</count>", "malformed XML at line 1"},
        {"\n\n<sample><count>1</cont></sample>", "malformed XML at line 3"},
        {"", "malformed XML"},
        {"<other/>", "expected the document element sample, found \"other\""},
    };
    for (const auto& [text, expected] : xml_cases) {
        SCOPED_TRACE(text);
        try {
            serializer::from_string_xml<sample>(text);
            ADD_FAILURE() << "no error";
        } catch (const parse_error& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
    // Text that breaks off and a well-formed document of the wrong shape, here an array instead of
    // an object, end in the same error type.
    EXPECT_THROW(serializer::from_string_json<sample>("{\"count\": "), parse_error);
    EXPECT_THROW(serializer::from_string_json<sample>("[1]"), parse_error);
}

// The depth includes the outermost element, so both loops start at 1: depth 3 gives chain, node,
// node and their closing tags.
std::string nested_chain_xml(int depth)
{
    std::string text = "<chain>";
    for (int i = 1; i < depth; ++i) text += "<node>";
    for (int i = 1; i < depth; ++i) text += "</node>";
    return text + "</chain>";
}

// Counts like nested_chain_xml: depth 1 is just {}, and each further level wraps it in an object
// with a one-item list.
std::string nested_chain_json(int depth)
{
    std::string text;
    for (int i = 1; i < depth; ++i) text += R"({"m_children": [)";
    text += "{}";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text;
}

TEST(binding, nesting_deeper_than_the_limit_is_refused)
{
    // A document of exactly max_depth levels must still be read; one level more is refused below.
    const chain deepest = serializer::from_string_xml<chain>(nested_chain_xml(data::max_depth));
    int depth = 1;
    // Walks down the first children and starts from 1 for the root, so the result can be compared
    // with max_depth directly.
    for (const chain* c = &deepest; !c->m_children.empty(); c = &c->m_children[0]) ++depth;
    EXPECT_EQ(depth, data::max_depth);
    EXPECT_NO_THROW(serializer::from_string_json<chain>(nested_chain_json(data::max_depth)));

    EXPECT_THROW(serializer::from_string_xml<chain>(nested_chain_xml(data::max_depth + 1)), parse_error);
    EXPECT_THROW(serializer::from_string_json<chain>(nested_chain_json(data::max_depth + 1)), parse_error);
    // Far beyond the limit, the refusal must come before the recursion uses up the stack.
    EXPECT_THROW(serializer::from_string_xml<chain>(nested_chain_xml(100000)), parse_error);
    EXPECT_THROW(serializer::from_string_json<chain>(nested_chain_json(100000)), parse_error);

    chain too_deep;
    chain* tip = &too_deep;
    // Appends max_depth records below the root, which makes max_depth + 1 levels. The pointer
    // stays valid because each list gets a single item and is not touched again.
    for (int i = 0; i < data::max_depth; ++i) tip = &tip->m_children.emplace_back();
    // Writing obeys the same limit as reading, but reports it as std::length_error, since no text
    // is being parsed.
    EXPECT_THROW(serializer::to_string_xml(too_deep), std::length_error);
    EXPECT_THROW(serializer::to_string_json(too_deep), std::length_error);
}

TEST(binding, a_name_declared_twice_is_refused)
{
    // The field names weight and w differ, but both fields would be called weight in XML.
    EXPECT_THROW(
        data::record<leaf>("leaf", data::element("weight", &leaf::weight), data::element("w", "weight", &leaf::weight)),
        std::logic_error);
    // The reverse case: in XML an id attribute and an element named other could coexist, but in
    // JSON both fields would be the key id of one object.
    EXPECT_THROW(
        data::record<leaf>("leaf", data::attribute("id", &leaf::id), data::element("id", "other", &leaf::weight)),
        std::logic_error);
}

TEST(binding, enumeration_without_a_name_cannot_be_written)
{
    sample s;
    // The cast is well defined, because a scoped enumeration can hold any int. Writing must throw
    // rather than put the bare number 7 in the document.
    s.tint = static_cast<colour>(7);
    EXPECT_THROW(serializer::to_string_xml(s), std::invalid_argument);
}

TEST(number_text, floats_are_written_with_the_shortest_text)
{
    // Shortest means the fewest digits that still read back as the same float: 123456.789f needs
    // only 123456.79. The exponent form is used where it is shorter, as in 1e+07, and negative
    // zero keeps its sign.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.333f, "0.333"},
        {10000000.0f, "1e+07"},
        {1.5e-7f, "1.5e-07"},
        {123456.789f, "123456.79"},
        {0.0f, "0"},
        {-0.0f, "-0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(data::format_float(value), text);
    EXPECT_EQ(data::format_double(0.1), "0.1");
    EXPECT_EQ(data::format_double(7591987856.0), "7591987856");
}

TEST(number_text, random_floats_read_back_bit_for_bit_as_text_and_as_json)
{
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 generator(20261224);
    for (int i = 0; i < 200000; ++i) {
        // Any 32-bit pattern can come up, so denormals and extreme exponents are covered too; NaN
        // and the infinities are skipped on the next line.
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
        if (!std::isfinite(value)) continue;
        const auto back = data::parse_float(data::format_float(value));
        ASSERT_TRUE(back && same_bits(*back, value)) << data::format_float(value);
        // Goes through dumped text and a fresh parse, so the digits that would stand in a document
        // are tested and not just the value in memory.
        const auto from_json = data::float_from_json(data::json::parse(data::float_to_json(value).dump()));
        ASSERT_TRUE(from_json && same_bits(*from_json, value)) << data::float_to_json(value).dump();
    }
    // Widening 0.1f to double directly would print 0.10000000149011612; the conversion has to keep
    // the short text.
    EXPECT_EQ(data::float_to_json(0.1f).dump(), "0.1");
}

TEST(number_text, invariant_floats_accept_group_separators_and_blanks)
{
    // Commas between digits are group separators, so "1,000.5" is 1000.5. Digits may be missing on
    // one side of the point, but not on both, and ",5" is refused below.
    const std::pair<const char*, float> good[] = {
        {"1.5", 1.5f},     {" -2 ", -2.0f}, {"+3", 3.0f}, {"1,000.5", 1000.5f}, {"1e3", 1000.0f},
        {"2.5E-1", 0.25f}, {".5", 0.5f},    {"5.", 5.0f}, {"\t7\n", 7.0f},
    };
    for (const auto& [text, value] : good) {
        const auto parsed = data::parse_invariant_float(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
    for (const char* text : {"", " ", "abc", "1.5x", ",5", "1e", "--1", "+-1", "1.2.3", "0x10", "1 5", "nan", "."})
        EXPECT_FALSE(data::parse_invariant_float(text)) << text;
}

// The semicolon separates the parts while a comma only groups digits, so "1,000;2e1" is (1000,
// 20). On failure the message quotes the whole text, even if only one part is bad, as in "1.5;2x".
TEST(number_text, positions_as_text)
{
    EXPECT_EQ(Vector2Helper::ToString({1.5f, 2.0f}), "1.5;2");
    EXPECT_EQ(Vector2Helper::ToString({-0.1f, 1e7f}), "-0.1;1e+07");
    EXPECT_EQ(Vector2Helper::FromString({9, 9}, "1.5 ; 2"), glm::vec2(1.5f, 2.0f)) << "the vector passed in is ignored";
    EXPECT_EQ(Vector2Helper::FromString({}, "3.5;-2;7"), glm::vec2(3.5f, -2.0f));
    EXPECT_EQ(Vector2Helper::FromString({}, "1,000;2e1"), glm::vec2(1000.0f, 20.0f));
    for (const char* bad : {"", "1.5", "1.5;", ";2", "a;b", "1.5;2x"}) {
        try {
            Vector2Helper::FromString({}, bad);
            ADD_FAILURE() << bad;
        } catch (const parse_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(bad) + "\""), std::string::npos)
                << error.what();
        }
    }
}

} // namespace

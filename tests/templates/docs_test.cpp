// docs/templates.md against the reader: its example builds as written, and it describes every
// component and field that the game's subsystems register.
#include "engine/res/resources.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/template_reader.hpp"
#include "app/game_types.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine::scene;

namespace {

// Reads the template guide, which both tests compare with the code. One test cuts the first XML
// example out of the text, builds it in a world and plays its button animation; the other looks up
// the name of each registered component and field. The path is taken from the resources root, so
// the docs folder must lie beside it. A file that cannot be opened gives an empty string, which
// both tests report.
std::string templates_doc()
{
    std::ifstream in(engine::res::root() / ".." / "docs" / "templates.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string first_xml_block(const std::string& doc)
{
    // The 7 is the length of the opening fence with its line break. With that fence at 100 and the
    // closing one at 250, the block starts at 107 and is 143 characters long.
    const std::size_t begin = doc.find("```xml\n");
    if (begin == std::string::npos) return {};
    const std::size_t end = doc.find("```", begin + 7);
    return doc.substr(begin + 7, end - begin - 7);
}

struct templates_doc_test : testing::Test {
    void SetUp() override { endfall::register_game_types(); }
};

TEST_F(templates_doc_test, example_window_builds_as_written)
{
    const std::string xml = first_xml_block(templates_doc());
    ASSERT_FALSE(xml.empty()) << "docs/templates.md has no ```xml example";
    world w;
    object& root = w.create("Canvas");
    object& example = read_template(w, xml, "docs/templates.md", &root);
    EXPECT_EQ(example.name(), "example");
    object* ok = example.find_path("Window/Ok");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(example.find_path("Window/Ok/Label"), nullptr);
    ASSERT_NE(example.find_path("Window/Title"), nullptr);
    EXPECT_FLOAT_EQ(example.find("Window")->local_scale().x, 0.001f);
    auto* a = ok->get_component<animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->has_trigger("down"));
    EXPECT_TRUE(a->has_trigger("up"));
    // A tick of no length runs the new objects once before the trigger, so the 0.2 seconds below
    // are counted from the press.
    w.tick(0.0f);
    a->set_trigger("down");
    w.tick(0.2f);
    EXPECT_FLOAT_EQ(ok->local_scale().x, 0.92f);
}

TEST_F(templates_doc_test, every_registered_component_and_field_is_described)
{
    const std::string doc = templates_doc();
    ASSERT_FALSE(doc.empty());
    component_registry game_types; // only the game's, not the types of other tests
    endfall::register_game_types(game_types);
    for (const type_info* type : game_types.registered_types()) {
        // The backquotes are part of the search, so a name inside a longer word does not count. A
        // mention anywhere in the guide is enough.
        EXPECT_NE(doc.find("`" + type->name + "`"), std::string::npos)
            << "docs/templates.md does not describe the component " << type->name;
        for (const field_info& f : type->fields) {
            if (!f.parse) continue; // data read from child elements
            EXPECT_NE(doc.find("`" + f.name + "`"), std::string::npos)
                << "docs/templates.md does not describe the field " << f.name << " of " << type->name;
        }
    }
}

} // namespace

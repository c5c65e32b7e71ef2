// The localisation table: lookups, language switches, row order, broken tables, case conversion,
// and the shipped table holding every key the game looks up.
#include "app/content_check.hpp"
#include "audio/generated_clips.hpp"
#include "core/localization.hpp"
#include "engine/device/files.hpp"
#include "engine/res/resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using endfall::localization;
using language = endfall::localization::language_name;

namespace {

// The localisation state and the resource root are shared by the whole test program, so this
// fixture clears the first on both sides of a test and lends the second a temporary folder. A test
// writes a table, then calls set_language, which reads it.
class table : public testing::Test {
protected:
    void SetUp() override
    {
        localization::reset();
        m_root = std::filesystem::path(testing::TempDir()) / "endfall_localization_test";
        std::filesystem::create_directories(m_root / "localization");
    }
    void TearDown() override
    {
        localization::reset();
        // The shipped table test sets no root of its own, so the root goes back to the
        // environment's folder here, before the temporary one is deleted.
        engine::res::set_root(std::getenv("ENDFALL_RESOURCES"));
        std::filesystem::remove_all(m_root);
    }
    // Replaces the whole file and points the resources at it. The new rows count from the next
    // set_language call.
    void write_table(const std::string& text)
    {
        engine::device::write_file_atomic(m_root / "localization" / "data.csv", text);
        engine::res::set_root(m_root);
    }
    // Lists the keys in the dictionary's own order, which is what the order tests compare. It
    // dereferences the dictionary, so a set_language call must come first; one that threw will do.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        for (const auto& [key, text] : *localization::dictionary()) out.push_back(key);
        return out;
    }
    std::filesystem::path m_root;
};

} // namespace

TEST_F(table, nothing_before_a_language_is_set)
{
    // No dictionary at all, which differs from the empty one left by a failed reload. A lookup
    // must cope with both.
    EXPECT_EQ(localization::dictionary(), nullptr);
    EXPECT_EQ(localization::localize("BEST_RESULT_IS"), "");
    EXPECT_EQ(localization::language(), language::russian);
}

TEST_F(table, columns_by_name_duplicates_keep_their_place_and_order_follows_the_file)
{
    // The id stands second and an unused column last, so reading by position would fail. The
    // quotes keep the comma of A inside its cell; split there, the rest would slide into the notes
    // column.
    write_table("russian,id,english,notes\n"
                "Бэ,B,Be,x\n"
                "А,A,\"a, with a comma\",y\n"
                "Бэ2,B,Be again,z\n");
    localization::set_language(language::english);
    EXPECT_EQ(localization::localize("A"), "a, with a comma");
    EXPECT_EQ(localization::localize("B"), "Be again") << "the later row wins";
    EXPECT_EQ(keys(), (std::vector<std::string>{"B", "A"})) << "at the earlier row's place";
    EXPECT_EQ(localization::localize("C"), "") << "no fallback to the key";

    // The merge of the two B rows does not depend on the language: the text is from the third row,
    // the place from the first.
    localization::set_language(language::russian);
    EXPECT_EQ(localization::language(), language::russian);
    EXPECT_EQ(localization::localize("B"), "Бэ2");
    EXPECT_EQ(keys(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(table, order_after_a_switch_is_the_file_order_again)
{
    write_table("id,english,russian\nX,x,икс\nY,y,игрек\n");
    localization::set_language(language::english);
    // The same keys in reverse. Had the switch only overwritten texts in the old dictionary, X
    // would still come first.
    write_table("id,english,russian\nY,y,игрек\nX,x,икс\n");
    localization::set_language(1);
    EXPECT_EQ(keys(), (std::vector<std::string>{"Y", "X"}));
}

TEST_F(table, other_language_values_change_nothing)
{
    write_table("id,english,russian\nX,x,икс\n");
    localization::set_language(language::english);
    // Numbers that are no language are ignored: they neither throw nor clear the texts already
    // loaded.
    for (int value : {2, -1, 100}) {
        localization::set_language(value);
        EXPECT_EQ(localization::language(), language::english);
        EXPECT_EQ(localization::localize("X"), "x");
    }
}

TEST_F(table, broken_tables_fail_the_reload)
{
    write_table("id,english\nX,x\n");
    try {
        localization::set_language(language::russian);
        // Without this a call that throws nothing would pass unnoticed, since the checks on the
        // error sit in the handler.
        FAIL() << "a table without the russian column was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("russian"), std::string::npos) << error.what();
    }
    // The english cell of X is not used in place of the missing russian one.
    EXPECT_EQ(localization::localize("X"), "");

    // The root still points at the folder, so a missing file is told apart from a bad table by its
    // exception type.
    std::filesystem::remove(m_root / "localization" / "data.csv");
    EXPECT_THROW(localization::set_language(language::english), engine::res::missing_resource);
}

TEST_F(table, an_empty_or_cut_table_is_said_with_its_file_and_line)
{
    struct row {
        const char* label;
        const char* text;
        const char* error;   // what the reload throws, or nullptr when the texts are usable
        const char* warning; // what the log says of a row left out, or nullptr
        std::vector<std::string> keys;
    };
    const row rows[] = {
        {"empty file", "", "localization/data.csv: no texts", nullptr, {}},
        {"the column names alone", "id,english,russian\n", "localization/data.csv: no texts", nullptr, {}},
        {"blank lines only", "id,english,russian\n\n,,\n", "localization/data.csv: no texts", nullptr, {}},
        // Cut mid-row: the rows before the cut stay, the cut one is named by its line.
        {"cut mid-row",
         "id,english,russian\nA,a,а\n\nB,b",
         nullptr,
         "warning: localization/data.csv:4: the row of B has no \"russian\" cell; the text is left out",
         {"A"}},
        {"no row has the column",
         "id,english\nA,a\nB,b\n",
         "localization/data.csv:2: the row of A has no \"russian\" cell",
         nullptr,
         {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        write_table(r.text);
        // Made anew for each row and before the reload, so the counts below cover that reload
        // alone.
        test_clips::captured_log log;
        try {
            localization::set_language(language::russian);
            EXPECT_EQ(r.error, nullptr) << "the table was accepted";
        } catch (const std::runtime_error& error) {
            // Must stop the test here, because the next line would hand a null pointer to rfind.
            ASSERT_NE(r.error, nullptr) << error.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the message may go on after it.
            EXPECT_EQ(std::string(error.what()).rfind(r.error, 0), 0u) << error.what();
        }
        // Holds after a throw too. The last row follows one that loaded A, so its empty list also
        // shows that a failed reload drops the earlier texts.
        EXPECT_EQ(keys(), r.keys);
        if (r.warning)
            EXPECT_EQ(log.count(r.warning), 1u) << log.text();
        else
            EXPECT_EQ(log.count("warning:"), 0u) << log.text();
    }
}

TEST(case_conversion, latin_cyrillic_and_others)
{
    struct row {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // The signs × and ÷ lie among the accented Latin letters, 32 apart like a letter pair, so a
    // plain offset would turn one into the other. Ё and ё are 80 apart, not 32 like the other
    // Russian letters here.
    const row rows[] = {
        {"Kill Speed", "KILL SPEED", "kill speed"}, {"Скорость убийства", "СКОРОСТЬ УБИЙСТВА", "скорость убийства"},
        {"ёлка Ёж", "ЁЛКА ЁЖ", "ёлка ёж"},          {"Café ÆØ", "CAFÉ ÆØ", "café æø"},
        {"× ÷ 42 €", "× ÷ 42 €", "× ÷ 42 €"},       {"", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(endfall::to_upper_case(r.text), r.upper) << r.text;
        EXPECT_EQ(endfall::to_lower_case(r.text), r.lower) << r.text;
    }
    // The byte opens a two-byte sequence, but the view ends after it, so the conversion must not
    // read on.
    EXPECT_EQ(endfall::to_upper_case(std::string_view("\xD0", 1)), "\xD0") << "a cut sequence passes unchanged";
}

TEST(shipped_table, every_key_the_game_looks_up)
{
    // The content check's list, and the keys composed from the catalogue and the ranks.
    std::vector<std::string> required(endfall::code_text_keys().begin(), endfall::code_text_keys().end());
    // Six keys for each scenario: name, description, intro and the first news of levels 0 to 2, as
    // in NEWS_PAST_L0_1.
    for (const char* id : {"NOWADAYS", "MYSTIC", "FUTURE", "PAST"}) {
        required.push_back(id);
        required.push_back(std::string("SCENARIO_DESC_") + id);
        required.push_back(std::string("INTRO_") + id);
        for (int level = 0; level <= 2; ++level)
            required.push_back("NEWS_" + std::string(id) + "_L" + std::to_string(level) + "_1");
    }
    for (int rank = 1; rank <= 11; ++rank) {
        required.push_back("RANK_" + std::to_string(rank));
        required.push_back("RANK_" + std::to_string(rank) + "_DESC");
    }
    // Both languages are loaded in turn, since a cell can be empty in one column and filled in the
    // other.
    for (auto which : {language::english, language::russian}) {
        localization::set_language(which);
        for (const auto& key : required) EXPECT_FALSE(localization::text(key).empty()) << key;
        int achievements = 0;
        // Walks the whole dictionary, so an empty text fails even under a key outside the required
        // list. The trailing underscore keeps the plain ACHIEVEMENTS key out of the count.
        for (const auto& [key, text] : *localization::dictionary()) {
            EXPECT_FALSE(text.empty()) << key;
            if (key.find("ACHIEVEMENT_") != std::string::npos) ++achievements;
        }
        EXPECT_GE(achievements, 4);
        EXPECT_NE(localization::text("HUMANITY_SAVED").find("{0}"), std::string::npos);
    }
    localization::set_language(language::russian);
    EXPECT_EQ(localization::localize("ACHIEVEMENTS"), "Достижения");
    // No fixture cleans up after this test, so it clears the shared state itself.
    localization::reset();
}

// The text binding, on a real world with a UI text.
#include "core/localized_text_helper.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/template_reader.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/graphic.hpp"

TEST_F(table, bound_texts_follow_the_language_in_the_next_frame)
{
    write_table("id,english,russian\nTITLE,Kill Speed,Скорость Убийства\n");
    localization::set_language(language::english);
    engine::ui::register_components(engine::scene::registry());
    endfall::register_localization_components(engine::scene::registry());
    engine::scene::world w;
    struct row {
        endfall::localized_text_helper::text_case text_case;
        const char* english;
        const char* russian;
    };
    using c = endfall::localized_text_helper::text_case;
    const row rows[] = {
        {c::NORMAL, "Kill Speed", "Скорость Убийства"},
        {c::UPPER, "KILL SPEED", "СКОРОСТЬ УБИЙСТВА"},
        {c::LOWER, "kill speed", "скорость убийства"},
    };
    std::vector<engine::ui::text*> texts;
    for (const auto& r : rows) {
        auto& o = w.create("Label");
        // The address is used after more objects and components are created, so components must
        // stay where they are in memory.
        texts.push_back(&o.add_component<engine::ui::text>());
        auto& helper = o.add_component<endfall::localized_text_helper>();
        helper.m_localization_id = "TITLE";
        helper.m_case = r.text_case;
    }
    auto& missing = w.create("Missing");
    auto& missing_text = missing.add_component<engine::ui::text>();
    // Starts non-empty, so the empty value checked later proves that the helper wrote it.
    missing_text.value = "template text";
    missing.add_component<endfall::localized_text_helper>().m_localization_id = "NO_SUCH_KEY";
    // A helper with no text beside it must get through the ticks without harm.
    w.create("No text").add_component<endfall::localized_text_helper>().m_localization_id = "TITLE";

    w.tick(0.016f);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->value, rows[i].english);
    EXPECT_EQ(missing_text.value, "") << "a missing key shows empty";

    // The binding owns the value: a language change overwrites what code wrote in between.
    texts[0]->value = "written by code";
    localization::set_language(language::russian);
    w.tick(0.016f);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->value, rows[i].russian);

    // A template binds its texts by key and case.
    auto& bound = engine::scene::read_template(
        w,
        R"(<object name="Title"><text text="placeholder"/><localized_text_helper m_localization_id="TITLE" m_case="UPPER"/></object>)",
        "test", nullptr);
    // The language was set before this object existed, so a new helper must fill its text on its
    // first tick without waiting for a change.
    w.tick(0.016f);
    EXPECT_EQ(bound.get_component<engine::ui::text>()->value, "СКОРОСТЬ УБИЙСТВА");
    // An unknown case name is refused while the template is read; it does not fall back to NORMAL.
    EXPECT_THROW(engine::scene::read_template(
                     w, R"(<object name="Bad"><localized_text_helper m_case="TITLE_CASE"/></object>)", "bad", nullptr),
                 engine::scene::template_error);
    w.destroy_all();
    w.end_frame();
}

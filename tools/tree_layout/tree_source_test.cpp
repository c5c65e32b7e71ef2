// The tree sources: layout, texts and the mistakes a content author makes.
#include "tree_layout/tree_source.hpp"

#include <gtest/gtest.h>

namespace {

using endfall::serialize::tree_node;
using endfall::serialize::tree_node_type;

const char* const small_tree = R"(# a comment
scenario past
sheet sprites/nodes/past
news sprites/news/past

root T4_ROOT - 0
  = The end | Конец
  disaster T4B1_A rat 0.5
    = A, with a comma | А, с запятой
    title Rats | Крысы
    disaster T4B1_B rat 1
      = B | Б
      disaster T4B1_D - 2
        = D | Г
        achievement Dee | Гэ
      disaster T4B1_E - 2
        = E | Д
    disaster T4B1_C rat 1
      = C | В
  escape T4E_ESCAPE ark
    = Away | Прочь
    escape T4E_X shield 0.2
      = X | Икс
)";

// Follows one parsed source through build_tree and collect_rows, so a parser error can show up
// here as a wrong position or row.
TEST(tree_layout, leaves_are_evenly_spaced_and_parents_centred)
{
    const auto source = tree_layout::parse_tree_source(small_tree, "small.tree");
    ASSERT_EQ(source.root.children.size(), 2u);
    EXPECT_EQ(source.root.children[0].description.english, "A, with a comma");
    EXPECT_EQ(source.root.children[0].description.russian, "А, с запятой");
    // The two spacings differ, so mixing up the axes would show. The price depends on depth alone,
    // which lets the test see the depth that was passed: 3 * 1.5 = 4.5 for T4B1_D.
    const auto tree =
        tree_layout::build_tree(source, {6, 5}, [](const std::string&, int depth) { return depth * 1.5f; });
    const tree_node& root = tree.m_roots.at(0);
    EXPECT_EQ(root.m_allowed, 2) << "the root allows every branch";
    const tree_node& a = root.m_children[0];
    const tree_node& b = a.m_children[0];
    const tree_node& c = a.m_children[1];
    EXPECT_EQ(a.m_position, glm::vec2(0, 0)) << "the head sits at x = 0, one level below the root";
    // Leaves D, E, C at 0, 6, 12; B over D and E at 3; the head over B and C at 7.5, then moved to 0.
    EXPECT_EQ(b.m_children[0].m_position, glm::vec2(-7.5f, -10));
    // E is at 6 before the shift, and 6 - 7.5 = -1.5.
    EXPECT_EQ(b.m_children[1].m_position, glm::vec2(-1.5f, -10));
    EXPECT_EQ(b.m_position, glm::vec2(-4.5f, -5)) << "centred over its children";
    // C is a leaf one level higher than D and E but still takes the next place in the same row of
    // slots: 12 - 7.5 = 4.5.
    EXPECT_EQ(c.m_position, glm::vec2(4.5f, -5)) << "the next leaf, one spacing on";
    EXPECT_EQ(a.m_allowed, 1);
    EXPECT_EQ(b.m_sprite_texture_name, "sprites/nodes/past");
    EXPECT_EQ(b.m_news_rect_name, "rat");
    // The strength after "-" has to survive the absent icon, which the kill speed of 2 below
    // confirms.
    EXPECT_TRUE(b.m_children[0].m_sprite_rect_name.empty()) << "'-' is no icon";
    EXPECT_FLOAT_EQ(b.m_children[0].m_kill_speed, 2);
    EXPECT_FLOAT_EQ(b.m_children[0].m_price, 4.5f);
    EXPECT_EQ(root.m_children[1].m_type, tree_node_type::escape);
    ASSERT_EQ(tree.m_branch_infos.size(), 1u) << "the escape node is no branch";
    EXPECT_EQ(tree.m_branch_infos[0].m_title_localization_id, "TITLE_T4B1_A");

    std::vector<tree_layout::text_row> texts, achievements;
    tree_layout::collect_rows(source, texts, achievements);
    // Stops the test before the indexing below can run past the end. Row 0 is the root's own text,
    // so the first branch starts at row 1.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1].id, "T4B1_A");
    EXPECT_EQ(texts[2].id, "TITLE_T4B1_A") << "a title follows its node";
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].id, "ACHIEVEMENT_T4B1_D");
    EXPECT_EQ(achievements[0].text.russian, "Гэ");
}

// The tree is valid before the tail is added, so the error must come from the tail.
TEST(tree_layout, mistakes_name_their_line)
{
    // `says` is only part of the message, starting with file and line, so the rest of the wording
    // may change freely.
    struct row {
        const char* tail; // appended to the small tree
        const char* says;
    };
    // The last open node is T4E_X at indentation 4. A tail line at 6 is therefore its text, one at
    // 4 closes it and belongs to T4E_ESCAPE, and one at 8 is too deep. Parsing stops at the first
    // mistake, so a tail should hold just the one it is meant to show. Missing texts and titles
    // are reported at the node's line, even when found after the last line.
    const row rows[] = {
        {"        disaster T4B1_F\n", "small.tree:24: a child is indented two spaces more"},
        {"  disaster t4b1_low\n", "small.tree:24: \"t4b1_low\" is not a key"},
        {"  disaster T4B2_A Rat\n", "small.tree:24: \"Rat\" is not an icon name"},
        {"  disaster T4B2_A rat fast\n", "small.tree:24: \"fast\" is not a strength"},
        {"      = Only English\n", "small.tree:24: a text is \"English | Russian\""},
        {"      = Both | \n", "small.tree:24: a text needs both"},
        {"      = Again | Снова\n", "small.tree:24: \"=\" given twice for T4E_X"},
        {"      = Say \"hi\" | Привет\n", "small.tree:24: a text may not hold a double quote"},
        {"  disaster T4B2_A\n    = Ѐ | Ѐ\n", "small.tree:25: Ѐ, Ѝ, ѐ and ѝ are not in the game's font"},
        {"root T4_OTHER\n", "small.tree:24: a tree has one root"},
        {"\tdisaster T4B2_A\n", "small.tree:24: tabs are not allowed"},
        {"flavour strawberry\n", "small.tree:24: \"flavour\" is not a line this file knows"},
        {"  disaster T4B1_B\n    = Again | Снова\n", "small.tree:24: T4B1_B is already the key of line 11"},
        {"  disaster T4B2_A rat 1\n", "small.tree:24: T4B2_A has no text"},
        {"  precondition T4R_A rat 1\n    = A | А\n", "small.tree:24: T4R_A heads a branch and needs its \"title\""},
        {"    escape T4E_Y\n      = Y | Й\n      title Y | Й\n", "small.tree:24: T4E_Y heads no branch"},
        {"    achievement Late | Поздно\n", "small.tree:24: the texts of T4E_ESCAPE come before its options"},
        {"         achievement Odd | Нечет\n", "small.tree:24: a text is indented two spaces more than its node"},
        {"    escape T4E_Y\n      = Y | Й\n    escape T4E_Z\n      = Z | З\n    escape T4E_W\n      = W | В\n"
         "    escape T4E_V\n      = V | Вэ\n",
         "small.tree:30: a node has two to four options; T4E_ESCAPE has four already"},
    };
    for (const row& r : rows) {
        try {
            tree_layout::parse_tree_source(std::string(small_tree) + r.tail, "small.tree");
            // Records the failure and goes on, so one run shows all the rows that fail.
            ADD_FAILURE() << "accepted: " << r.tail;
        } catch (const tree_layout::source_error& error) {
            EXPECT_NE(std::string(error.what()).find(r.says), std::string::npos) << error.what();
        }
    }
    // The root line is well formed, so reading gets to the end and the header check throws.
    EXPECT_THROW(tree_layout::parse_tree_source("root T_ROOT\n", "bare.tree"), tree_layout::source_error)
        << "the header is required";
}

TEST(tree_layout, cells_with_commas_are_quoted)
{
    EXPECT_EQ(tree_layout::csv_cell("plain", "x"), "plain");
    EXPECT_EQ(tree_layout::csv_cell("one, two", "x"), "\"one, two\"");
    // The literal holds a single backslash, which is refused, not escaped.
    EXPECT_THROW(tree_layout::csv_cell("back\\slash", "x"), tree_layout::source_error);
}

} // namespace

namespace {

// Runs make_table on an old table, then on its own result, then on that result with a hand-written
// row added.
TEST(tree_layout, the_table_keeps_hand_written_rows_and_replaces_its_own)
{
    // YES, NO and WINDOW_TITLE are hand-written and stand between the tool's rows, to show that
    // their order is kept. T4B1_A has an outdated text; the other three rows have no match in
    // `rows` and are known only by the form of their keys.
    const std::string current = "id,english,russian\n"
                                "YES,Yes,Да\n"
                                "T4B1_A,Old text,Старый текст\n"
                                "T4B1_GONE,A node no source has,Узел\n"
                                "NEWS_PAST_L0_9,Stale news,Старость\n"
                                "NO,No,Нет\n"
                                "ACHIEVEMENT_T4B1_GONE,Gone,Нет его\n"
                                "WINDOW_TITLE,\"Added last, by hand\",Окно\n";
    const std::vector<tree_layout::text_row> rows = {
        {"T4B1_A", {"A, with a comma", "А"}},
        {"ACHIEVEMENT_T4B1_A", {"Ay", "Эй"}},
        {"NEWS_PAST_L0_1", {"Calm", "Тихо"}},
    };
    const auto made = tree_layout::make_table(rows, current, "data.csv");
    // The three stale rows are gone, and the new ones follow in the order of `rows`. Only the text
    // with a comma gets quotes.
    EXPECT_EQ(made.text, "id,english,russian\n"
                         "YES,Yes,Да\n"
                         "NO,No,Нет\n"
                         "WINDOW_TITLE,\"Added last, by hand\",Окно\n"
                         "T4B1_A,\"A, with a comma\",А\n"
                         "ACHIEVEMENT_T4B1_A,Ay,Эй\n"
                         "NEWS_PAST_L0_1,Calm,Тихо\n");
    EXPECT_NE(made.current_generated, made.generated_lines) << "stale and changed rows make the table out of date";

    // Feeding the result back must change nothing: the tool's rows found in the table now equal
    // the generated ones, line for line.
    const auto again = tree_layout::make_table(rows, made.text, "data.csv");
    EXPECT_EQ(again.current_generated, again.generated_lines);
    EXPECT_EQ(again.text, made.text);
    // LATE comes after the tool's rows here. It is sorted out by its key and not by its place, so
    // the two lists still agree.
    const auto hand_added = tree_layout::make_table(rows, made.text + "LATE,Late,Поздно\n", "data.csv");
    EXPECT_EQ(hand_added.current_generated, hand_added.generated_lines)
        << "a hand row appended at the end is no change of ours";

    // Even two identical rows count as a key given twice.
    EXPECT_THROW(tree_layout::make_table({rows[0], rows[0]}, current, "data.csv"), tree_layout::source_error);
    // The first column has to be named "id"; "key" is refused.
    EXPECT_THROW(tree_layout::make_table(rows, "key,text\n", "data.csv"), tree_layout::source_error);
}

} // namespace

// Replays the template fuzzer's corpus: the seed windows and every input that once broke the reader.
#include "engine/res/resources.hpp"
#include "template_fuzz.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(template_corpus, every_input_ends_in_a_tree_or_a_template_error)
{
    const char* data = std::getenv("ENDFALL_TEST_DATA");
    ASSERT_NE(data, nullptr) << "ENDFALL_TEST_DATA is not set (ctest sets it)";
    const std::filesystem::path corpus = std::filesystem::path(data) / "template_corpus";
    const std::filesystem::path original = engine::res::root();
    engine::res::set_root(corpus); // includes in the corpus name each other
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "ui")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(scene_test::check_template_bytes(text.str()), "");
        ++files;
    }
    engine::res::set_root(original);
    EXPECT_GT(files, 3);
}

} // namespace

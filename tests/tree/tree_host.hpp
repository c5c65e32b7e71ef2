// The tree screen's test fixture: the tree_scene of tree_scene.hpp for every scenario of the real
// catalogue, or for one whose tree a test writes (under a resource root of its own that links
// every other resource to the real one).
#pragma once
#include "core/serializer.hpp"
#include "support/linked_resources.hpp"
#include "tree/tree_scene.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tree_host {

class host : public testing::Test, public tree_scene {
protected:
    explicit host(glm::ivec2 screen = {1080, 1920}) : tree_scene(screen) {}

    // Puts `tree` under scenarios/<name>/tree of a resource root of this test.
    void use_custom_tree(const std::string& name, const endfall::serialize::evolving_tree& tree)
    {
        if (!m_custom_root.empty()) fs::remove_all(m_custom_root);
        m_custom_root = fs::path(testing::TempDir()) / ("endfall_tree_host_" + name);
        test_support::link_resources(m_real_root, m_custom_root, fs::path("scenarios") / name);
        std::FILE* out = std::fopen((m_custom_root / "scenarios" / name / "tree.xml").c_str(), "w");
        const std::string text = endfall::serializer::to_string(tree);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        engine::res::set_root(m_custom_root);
    }
};

} // namespace tree_host

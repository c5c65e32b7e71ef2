// A resource root of a test's own in which every resource links to the real one, so that the test
// can put a file of its own (a tree, a scenario) in place of one without copying the rest.
#pragma once
#include <filesystem>

namespace test_support {

// Makes `root` (emptied first) with an empty `directory` under it, for the test's files; every
// other entry of the real root and of the folders above `directory` links to the real one.
inline void link_resources(const std::filesystem::path& real_root, const std::filesystem::path& root,
                           const std::filesystem::path& directory)
{
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root / directory);
    const auto link_all = [](const fs::path& from, const fs::path& to) {
        for (const auto& entry : fs::directory_iterator(from))
            if (!fs::exists(to / entry.path().filename()))
                fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
    };
    for (fs::path parent = directory.parent_path(); !parent.empty(); parent = parent.parent_path())
        link_all(real_root / parent, root / parent);
    link_all(real_root, root);
}

} // namespace test_support

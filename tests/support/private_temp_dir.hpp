// A temporary folder of the test program's own, handed to every test as testing::TempDir().
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace endfall_tests {

// Tests name their scratch folders after themselves ("endfall_flow_test"), and ctest runs many
// test programs at once, from several build trees on one machine: under the shared /tmp two of
// them would write and remove the same folder. Each program gets a fresh folder instead, removed
// at exit, and testing::TempDir() (which reads TEST_TMPDIR on every call) points into it.
class private_temp_dir {
public:
    private_temp_dir()
    {
        std::string pattern = testing::TempDir() + "endfall-tests-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return; // the shared folder still works; tests then run as before
        m_path = pattern;
        ::setenv("TEST_TMPDIR", (m_path + "/").c_str(), 1);
    }
    ~private_temp_dir()
    {
        if (m_path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    private_temp_dir(const private_temp_dir&) = delete;
    private_temp_dir& operator=(const private_temp_dir&) = delete;

private:
    std::string m_path;
};

} // namespace endfall_tests

// The template reader's fuzz check (template_fuzz.cpp), shared by the fuzzer and the corpus test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scene_test {

// Empty when `xml` read as a template and as a scene file ended in a tree or a template_error
// and left nothing behind; else what went wrong.
std::string check_template_bytes(std::string_view xml);

} // namespace scene_test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

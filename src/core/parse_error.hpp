// The one error of malformed data text (XML, JSON, numbers, positions): what() says where and quotes the text.
#pragma once
#include <stdexcept>

namespace endfall {

struct parse_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace endfall

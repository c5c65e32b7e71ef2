// Where development copies of resources are written.
#include "core/serializer.hpp"

namespace endfall {

std::filesystem::path serializer::resource_file(std::string_view file_name)
{
    if (!engine::res::is_valid_path(file_name))
        throw engine::res::missing_resource("invalid resource path: \"" + std::string(file_name) + "\"");
    return engine::res::root() / std::string(file_name);
}

} // namespace endfall

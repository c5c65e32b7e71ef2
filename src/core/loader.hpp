// What the game uses for every XML data file: a record from a resource or an absolute file, and a
// record saved as a file. Saving replaces the old file atomically, so a failed save loses nothing.
// DOES NOT collect records from scene objects (the scene has no serialisable components).
#pragma once
#include "core/serializer.hpp"

#include <string>

namespace endfall {

struct loader {
    // absolute_path: the file `file_name`; otherwise the XML text resource `file_name` (no extension).
    // Throws file_error / missing_resource when it cannot be read, parse_error when it is malformed.
    template <data::bound_record T>
    static T load_serializable(const std::string& file_name, bool absolute_path)
    {
        if (absolute_path) return serializer::from_file<T>(file_name);
        return serializer::from_text_asset<T>(file_name);
    }

    // Indented UTF-8 XML, written through a temporary file that replaces the old one only once it is
    // complete on disk; on failure the old file is untouched and file_error reaches the caller.
    template <data::bound_record T>
    static void save_serializable(const std::string& file_name, const T& object)
    {
        serializer::to_file(object, file_name, false);
    }
};

} // namespace endfall

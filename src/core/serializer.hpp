// Conversions between a bound record and XML or JSON text, files and resources. The game itself uses
// `loader`; this is the general utility. File writes are atomic: the old file survives any failure.
#pragma once
#include "core/binding.hpp"
#include "engine/device/files.hpp"
#include "engine/res/resources.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace endfall {

struct serializer {
    // `optimized`: on one line without indentation; otherwise indented.
    template <data::bound_record T>
    static std::string to_string_xml(const T& object, bool optimized = false)
    {
        return data::to_xml_text(object, optimized);
    }
    template <data::bound_record T>
    static T from_string_xml(std::string_view text)
    {
        return data::from_xml_text<T>(text);
    }

    template <data::bound_record T>
    static std::string to_string_json(const T& object, bool optimized = false)
    {
        return data::to_json_text(object, optimized);
    }
    template <data::bound_record T>
    static T from_string_json(std::string_view text)
    {
        return data::from_json_text<T>(text);
    }

    template <data::bound_record T>
    static std::string to_string(const T& object, bool optimized = false)
    {
        return to_string_xml(object, optimized);
    }
    template <data::bound_record T>
    static T from_string(std::string_view text)
    {
        return from_string_xml<T>(text);
    }

    // Replaces the file atomically (temporary file, fsync, rename): throws file_error and leaves the
    // old file as it was when anything fails.
    template <data::bound_record T>
    static void to_file(const T& object, const std::filesystem::path& file_name, bool optimized = false)
    {
        engine::device::write_file_atomic(file_name, to_string(object, optimized));
    }
    // Throws file_error when the file cannot be read and parse_error (naming the file) when it is malformed.
    template <data::bound_record T>
    static T from_file(const std::filesystem::path& file_name)
    {
        return parse_named<T>(engine::device::read_file(file_name), file_name.string());
    }

    // The development copy of a resource under the resources root; `file_name` includes its extension.
    template <data::bound_record T>
    static void to_resource(const T& object, std::string_view file_name, bool optimized = false)
    {
        to_file(object, resource_file(file_name), optimized);
    }
    template <data::bound_record T>
    static T from_resource(std::string_view file_name)
    {
        return from_file<T>(resource_file(file_name));
    }

    // The XML text resource of that name (no extension), as the game ships it.
    template <data::bound_record T>
    static T from_text_asset(std::string_view name_without_extension)
    {
        return parse_named<T>(engine::res::read(name_without_extension, {".xml"}), std::string(name_without_extension));
    }

    // from_string, with the file or resource name in front of a parse error.
    template <data::bound_record T>
    static T parse_named(std::string_view text, const std::string& name)
    {
        try {
            return from_string<T>(text);
        } catch (const parse_error& error) {
            throw parse_error(name + ": " + error.what());
        }
    }

    // Refuses paths that would leave the resources folder.
    static std::filesystem::path resource_file(std::string_view file_name);
};

} // namespace endfall

// The maker's links from the resource "links".
#include "app/links.hpp"

#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"

#include <nlohmann/json.hpp>

namespace endfall {

namespace {

// Parses a JSON resource into a struct of strings on the first request, then hands out that same
// object.
links read_links()
{
    links found;
    try {
        const nlohmann::json document = nlohmann::json::parse(engine::res::read("links", {".json"}));
        const auto text = [&](const char* key) {
            const auto at = document.find(key);
            // An absent key or a non-string value gives an empty string, not an exception, so the
            // other links survive.
            return at != document.end() && at->is_string() ? at->get<std::string>() : std::string();
        };
        // Filled by position: keep this order equal to the member order, since swapped strings
        // would still compile.
        found = {text("facebook_app"), text("facebook_page"), text("instagram_app"), text("instagram_page"),
                 text("mail"),         text("store"),         text("store_review")};
    } catch (const std::exception& error) {
        engine::log::warning(std::string("the maker's links cannot be read: ") + error.what());
    }
    return found;
}

} // namespace

const links& maker_links()
{
    static const links read = read_links();
    return read;
}

} // namespace endfall

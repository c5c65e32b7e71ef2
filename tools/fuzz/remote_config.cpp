// A remote-config document as the fetch worker sees it: parsed, checked against the defaults, and
// the lock message made plain. The checking lives inside remote_config.cpp, which is compiled here.
#include "services/remote_config.cpp"
#include "services/remote_lock.hpp"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace endfall;
    const remote_config::values defaults{{"locked", false}, {"crash", false}, {"lock_message", std::string()}};
    const std::string body(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json document = nlohmann::json::parse(body);
        if (document.is_object())
            for (auto& [key, value] : accept(document, defaults))
                if (const auto* text = std::get_if<std::string>(&value))
                    (void)plain_text(*text, max_lock_message_characters);
    } catch (const std::exception&) { // what the worker catches: parse errors and number overflows
    }
    (void)plain_text(body, max_lock_message_characters);
    return 0;
}

// Sets environment variables for one test and puts the old values back afterwards.
#pragma once
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Changes go through set(), which first notes what a variable held, and the destructor plays those
// notes back, so leaving the scope early restores them too.
class scoped_environment {
public:
    scoped_environment() = default;
    scoped_environment(const scoped_environment&) = delete;
    scoped_environment& operator=(const scoped_environment&) = delete;
    ~scoped_environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // An absent value unsets the variable.
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first call for a name saves it: after "a" and then "b", the value from before
        // "a" must return.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied because setenv may invalidate getenv's pointer.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

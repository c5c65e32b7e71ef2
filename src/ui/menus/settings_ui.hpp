// The settings window (sounds, music, battery saver, language; each change saved at once) and the
// language choice it opens.
#pragma once
#include "core/localization.hpp"
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

#include <functional>
#include <memory>

namespace endfall {

class endfall_application;

// English or Russian answers and closes; Close and the backdrop close without an answer.
class language_ui : public base_ui, public escape_closable {
public:
    explicit language_ui(std::function<void(localization::language_name)> on_answer);
    void close_by_escape() override { destroy(); }

private:
    void answer(localization::language_name name);
    std::function<void(localization::language_name)> m_on_answer;
};

class settings_ui : public base_ui, public escape_closable {
public:
    explicit settings_ui(endfall_application& app);
    ~settings_ui() override;
    void close_by_escape() override { destroy(); }
    bool changed() const { return true; }

private:
    endfall_application& m_app;
    std::unique_ptr<language_ui> m_language;
};

} // namespace endfall
